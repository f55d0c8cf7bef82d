# korvex-calc design, run by CTest as a user runs it, on the catalogues of the build's output
# folder (the centre distances, rollers and oils); a ratio of 1e9 has no pair and must not walk
# a billion wheels. The end-to-end check of a written data file
# against `korvex-calc thermal` is tests/tools/test_design_cli.cpp.
set(design_fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/design)
set(design_request "design;--torque;500;--speed;1500;--ratio;20;--group;1;--sigma-h;200;--sigma-f;70;--hardness;45")
function(korvex_design_test name exit_status args)
  korvex_cli_test(design_ ${design_fixtures} ${name} ${exit_status} "${args}" ${ARGN})
endfunction()

korvex_design_test(reference_listing 0 "${design_request};--top;5;--module-dir;${KORVEX_OUT_DIR}"
  EXPECTED reference.listing.txt)
korvex_design_test(write_datafile 0
  "${design_request};--top;1;--json;--module-dir;${KORVEX_OUT_DIR};--write-datafile;${KORVEX_TEST_TMP}/design-pick2.korvex_dat;--pick;2"
  OUT_REGEX "\"command\": \"design\",\n  \"completed\": true,\n  \"reason\": \\[\\],.*\"rank\": 1, \"Aw\": 160,.*\"datafile\": .*\"Th\": \"N·m\""
  FILE ${KORVEX_TEST_TMP}/design-pick2.korvex_dat
  FILE_REGEX "\\[IniData\\]\r\nVariantCalc=vcAw\r\nZ1=4\r\nZ2=82\r\nM=3\\.15\r\nQ=20\\.000\r\nAw=160\\.000\r\n.*\\[IniStrengthData\\]\r\nMater_Group=1\r\n.*Th=500\\.000\r\nNVed=1500\\.000\r\n\\[IniResourceData\\]\r\nType_Cooling=thWithoutArtificialCooling\r\n.*DVent=")
korvex_design_test(no_feasible_pair 1
  "design;--torque;200000;--speed;1500;--ratio;20;--group;1;--sigma-h;200;--sigma-f;70;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "подходят: 0\n"
  ERR_REGEX "ни одна стандартная пара не подходит; самые большие пары \\(Aw = 500 мм\\) остановлены: контактная прочность не обеспечена")
# The reason is in the document too, so that a script needs only standard output.
korvex_design_test(no_feasible_pair_json 1
  "design;--torque;200000;--speed;1500;--ratio;20;--group;1;--sigma-h;200;--sigma-f;70;--json;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "^{\n  \"format\": \"korvex-calc/3\",\n  \"command\": \"design\",\n  \"completed\": false,\n  \"reason\": \\[\"ни одна стандартная пара не подходит; самые большие пары \\(Aw = 500 мм\\) остановлены: контактная прочность не обеспечена \\([0-9]+ из [0-9]+\\)\"\\],\n.*\"feasible\": 0,.*\"candidates\": \\[\\],"
  ERR_REGEX "ни одна стандартная пара не подходит")
korvex_design_test(catalogue_missing_json 1 "${design_request};--json;--module-dir;."
  OUT_REGEX "^{\n  \"format\": \"korvex-calc/3\",\n  \"command\": \"design\",\n  \"completed\": false,\n  \"reason\": \\[\"Cannot open file \\./gear_aw\\.dbf\"\\],\n  \"units\": {}\n}\n$")
korvex_design_test(no_pair_in_the_series 1
  "design;--torque;500;--speed;1500;--ratio;1e9;--group;1;--sigma-h;200;--sigma-f;70;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "нет пар с коэффициентом смещения")
korvex_design_test(pick_beyond_the_list 1
  "${design_request};--module-dir;${KORVEX_OUT_DIR};--write-datafile;${KORVEX_TEST_TMP}/design-none.korvex_dat;--pick;100000"
  ERR_REGEX "пары номер 100000 нет")
korvex_design_test(catalogue_missing 1 "${design_request};--module-dir;."
  ERR_REGEX "Cannot open file \\./gear_aw\\.dbf")
# A catalogue material: its group and speed limit, its allowable stresses at each pair's speed.
korvex_design_test(catalogue_material 0
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--top;1;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "Материал венца [.]+ Mater_Gears = БрО10Ф1, в кокиль\n.*\n  1    160 +3\.15 +20\.0 +4 +83 +-0\.706 +20\.75 +1\.220 +2\.684 ")
korvex_design_test(catalogue_material_json 0
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--top;1;--json;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "\"Casting\": \"в кокиль\".*\"Sigma_Hd\": 238\.222, \"Sigma_Fd\": 72,")
korvex_design_test(usage_material_casting 2
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "несколько способов отливки.*--casting")
korvex_design_test(usage_material_and_group 2
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--group;1;--sigma-h;200;--sigma-f;70"
  ERR_REGEX "--material и --group, --sigma-h, --sigma-f вместе не задаются")
korvex_design_test(usage_torque_and_power 2
  "design;--torque;500;--power;4;--speed;1500;--ratio;20;--group;1;--sigma-h;200;--sigma-f;70"
  ERR_REGEX "--torque и --power вместе не задаются")
korvex_design_test(usage_neither_torque_nor_power 2
  "design;--speed;1500;--ratio;20;--group;1;--sigma-h;200;--sigma-f;70"
  ERR_REGEX "нужен один из параметров --torque и --power")
korvex_design_test(usage_no_speed 2 "design;--torque;500;--ratio;20;--group;1;--sigma-h;200;--sigma-f;70"
  ERR_REGEX "не задана частота вращения червяка --speed")
korvex_design_test(usage_group 2 "design;--torque;500;--speed;1500;--ratio;20;--group;4;--sigma-h;200;--sigma-f;70"
  ERR_REGEX "группа материала должна быть 1, 2 или 3")
korvex_design_test(usage_worm_type 2 "${design_request};--worm-type;ZX"
  ERR_REGEX "вид червяка \"ZX\" неизвестен")
korvex_design_test(usage_accuracy 2 "${design_request};--accuracy;13-Q"
  ERR_REGEX "обозначение точности \"13-Q\" не распознано")
# A required life: the catalogue material's allowables with KHL and KFL at each pair's wheel
# speed; with 10 000 h the best pair moves from Aw 140 to Aw 160. The typical modes I..V are
# not held (their factors for worm gears could not be sourced): a usage error names the steps.
korvex_design_test(life 0
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--top;1;--life;10000;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "\n  1    160 +3\.15 +20\.0 +4 +83 +-0\.706 +20\.75 +1\.016 +1\.766 ")
korvex_design_test(duty_steps 0
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--top;1;--life;10000;--duty;1:0.2\\;0.6:0.5\\;0.3:0.3;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "\n  1    160 +3\.15 +20\.0 +4 +83 +-0\.706 +20\.75 +1\.198 +2\.105 ")
korvex_design_test(duty_mode_unsourced 2
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--life;10000;--duty;2;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "задайте режим ступенями")
# A peak torque of 6 times the design torque: the peak bending stress of the slender pairs passes
# the limit of the tin bronze's group (0.8 of its yield point), and the best pair is another one.
korvex_design_test(peak 0
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--top;1;--peak;6;--json;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "\"PeakBending\": 26,.*\"rank\": 1, \"Aw\": 160, \"M\": 6.3, \"Q\": 10, \"Z1\": 2, \"Z2\": 41,")
korvex_design_test(peak_below_one 2
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--peak;0.5;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "отношение --peak должно быть не меньше 1")
korvex_design_test(peak_needs_catalogue_material 2
  "${design_request};--peak;2;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "--peak требует материала каталога --material")
korvex_design_test(duty_without_life 2
  "design;--torque;500;--speed;1500;--ratio;20;--material;БрО10Ф1;--casting;в кокиль;--duty;0;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "--duty задается вместе с --life")
