# korvex-calc materials and the --material option, run by CTest as a user runs them. The module
# folder is the build's output folder, which holds materials.dbf built from
# catalogues/materials.csv. The reference pair of the strength fixtures slides at
# Vs = pi*50*1500/(6e4*cos 11.30993°) = 4.004761 m/s with a worm of HB 450 (47 HRC).
set(ref ${PROJECT_SOURCE_DIR}/tests/fixtures/strength/reference.korvex_dat)
function(korvex_material_test name exit_status args)
  korvex_cli_test(materials_ ${PROJECT_SOURCE_DIR}/tests/fixtures/strength ${name} ${exit_status} "${args}" ${ARGN})
endfunction()

korvex_material_test(listing 0 "materials;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "\nБрО10Ф1       в кокиль             1      275      200           12\\.0\n.*\nСЧ18          в песок              3      180      353            2\\.0\n")
korvex_material_test(json 0 "materials;--json;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "^{\n  \"format\": \"korvex-calc/3\",\n  \"command\": \"materials\",\n  \"completed\": true,\n  \"reason\": \\[\\],\n  \"materials\": \\[\n    {\"Name\": \"БрО10Н1Ф1\", \"Casting\": \"центробежное\", \"Group\": 1, \"SigmaB\": 285, \"SigmaT\": 165, \"VsMax\": 25},\n.*{\"Name\": \"СЧ20\", \"Casting\": \"в песок\", \"Group\": 3, \"SigmaB\": 200, \"SigmaT\": 392, \"VsMax\": 2}\n  \\],\n  \"units\": {\n    \"materials\": {\n      \"SigmaB\": \"MPa\",")
korvex_material_test(no_catalogue 1 "materials;--module-dir;." ERR_REGEX "materials\\.dbf не найден")
# A table that is no table gives a message, not a crash.
set(damaged ${KORVEX_TEST_TMP}/materials-damaged)
file(MAKE_DIRECTORY ${damaged})
file(WRITE ${damaged}/materials.dbf "not a dBase table")
korvex_material_test(damaged_catalogue 1 "materials;--json;--module-dir;${damaged}" ERR_REGEX "Каталог материалов .*materials\\.dbf")

# Tin bronze, chill-cast: [σ]H = 1.66*Vs^-0.352 * 0.9 * 275 = 1.018594*0.9*275 = 252.102,
# [σ]F = 0.25*200 + 0.08*275 = 72; Sigma_H 253.511 and Sigma_F 27.106 as with any material of
# group 1, so KHSave = 252.102/253.511 = 0.994 and KFSave = 72/27.106 = 2.656.
korvex_material_test(tin_bronze 0 "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--material;БрО10Ф1;--casting;В КОКИЛЬ"
  OUT_REGEX "Группа материала ...+ = 1\n.*\\[σ\\]H = 252\\.102 МПа\n.*\\[σ\\]F = 72\\.000 МПа\n.*Mater_Group = 1\n.*Sigma_Hd = 252\\.102 МПа\n.*KHSave = 0\\.994\n.*KFSave = 2\\.656\n")
# Tin-free bronze: [σ]H = 300 - 25*4.004761 = 199.881, [σ]F = 0.25*230 + 0.08*490 = 96.7; the
# group reaches the JSON and the host's material text.
korvex_material_test(tin_free_bronze_json 0 "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--json;--material;БрА9Ж3Л;--casting;в кокиль"
  OUT_REGEX "\"material\": {\n    \"Name\": \"БрА9Ж3Л\",\n    \"Casting\": \"в кокиль\",\n    \"Group\": 2,\n.*\"Sigma_Hd\": 199\\.881,\n    \"Sigma_Fd\": 96\\.7,\n.*\"findings\": \\[\\],\n    \"text\": \"БрА9Ж3Л#_#_#450#.*#96\\.700#0\\.000#0\\.000#0\\.000#199\\.881#0\\.000#0\\.000#0\\.000#2#_#_#0#_#_#\"")
# Cast iron above its sliding speed: [σ]H = 175 - 35*4.004761 = 34.833, [σ]F = 0.12*353 = 42.36,
# the finding in words, ZSigma 410 of group 3 in the check: Sigma_H = 273.525, so KHSave =
# 34.833/273.525 = 0.127 and KFSave = 42.36/27.106 = 1.563, as the strength window gives them
# after the same pick (tests/materials/qtest_material_library.cpp).
korvex_material_test(cast_iron 0 "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--material;сч18"
  OUT_REGEX "Внимание: Скорость скольжения 4\\.005 м/с больше допустимой для материала венца \\(2 м/с\\)\n.*Mater_Group = 3\n.*Sigma_Hd = 34\\.833 МПа\n.*Sigma_Fd = 42\\.360 МПа\n.*ZSigma = 410\\.000\n.*Sigma_H = 273\\.525 МПа\n.*KHSave = 0\\.127\n.*KFSave = 1\\.563\n")
# The host run writes the picked group and stresses into the result file.
korvex_material_test(cast_iron_host 0
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--variables;--material;СЧ18;--result-file;${KORVEX_TEST_TMP}/material-host.tas;--host"
  FILE ${KORVEX_TEST_TMP}/material-host.tas
  FILE_REGEX "\\[IniStrengthData\\]\r\nMater_Group=3\r\nMater_Gears=[^\r]+\r\nSigma_Hd=34\\.833\r\nSigma_Fd=42\\.360\r\n")
# The thermal check computes with the picked group as well.
# The same material text as the picker hands the host after the pick in the window.
korvex_material_test(thermal_cast_iron 0 "thermal;${ref};--module-dir;${KORVEX_OUT_DIR};--json;--material;СЧ18"
  OUT_REGEX "\"material\": {\n    \"Name\": \"СЧ18\",\n    \"Casting\": \"в песок\",\n    \"Group\": 3,.*\"text\": \"СЧ18#_#_#450#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#0\\.000#42\\.360#0\\.000#0\\.000#0\\.000#34\\.833#0\\.000#0\\.000#0\\.000#3#_#_#0#_#_#\".*\"thermal\": {")
korvex_material_test(several_castings 2 "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--material;БрО10Ф1"
  ERR_REGEX "несколько способов отливки, укажите один из них: \"в кокиль\", \"в песок\" \\(--casting\\)")
korvex_material_test(unknown_casting 2 "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--material;БрО10Ф1;--casting;центробежное"
  ERR_REGEX "способа отливки \"центробежное\" у материала \"БрО10Ф1\" в каталоге нет")
korvex_material_test(unknown_material 2 "thermal;${ref};--module-dir;${KORVEX_OUT_DIR};--material;Сталь 45"
  ERR_REGEX "материал \"Сталь 45\" в каталоге материалов не найден")
korvex_material_test(casting_alone 2 "strength;${ref};--casting;в песок" ERR_REGEX "--casting задается вместе с --material")
korvex_material_test(no_catalogue_for_pick 1 "strength;${ref};--module-dir;.;--json;--material;СЧ18"
  OUT_REGEX "\"strength\": null,\n  \"material\": null," ERR_REGEX "materials\\.dbf не найден")
# A life of 10 000 h at the wheel's 1500/20 = 75 rev/min, constant load (mode 0): NHE = NFE =
# 60*75*10000 = 4.5e7, KHL = (1e7/4.5e7)^(1/8) = 0.829, KFL = (1e6/4.5e7)^(1/9) = 0.655, applied to
# the catalogue allowables (252.102*0.829 = 208.9: KHSave 0.824; 72*0.655 = 47.17: KFSave 1.740);
# the three steps 1:0.2;0.6:0.5;0.3:0.3 give NHE = 4.5e7*0.26723, NFE = 4.5e7*0.2050448;
# the same request without a life gives the figures of tin_bronze above.
korvex_material_test(life_factors 0
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--json;--material;БрО10Ф1;--casting;в кокиль;--set;IniStrengthData.LifeHours=10000"
  OUT_REGEX "\"KHSave\": 0\\.8239[0-9]*,.*\"KFSave\": 1\\.740[0-9]*,\n    \"Hrc\": 47,\n    \"Cv\": 1\\.0185[0-9]*,\n    \"NHE\": 4\\.5e\\+07,\n    \"NFE\": 4\\.5e\\+07,\n    \"KHL\": 0\\.8286[0-9]*,\n    \"KFL\": 0\\.6551[0-9]*\n  },.*\"verdicts\": {\n    \"ContactStrength\": false,\n    \"BendingStrength\": true,\n    \"SlidingSpeed\": true\n  },")
# Typed allowables: used as typed; the life figures are shown, not applied; no sliding-speed or
# peak verdict (the check needs the catalogue material), the peak stresses still given.
korvex_material_test(life_typed 0
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--set;IniStrengthData.LifeHours=10000;--set;IniStrengthData.PeakRatio=2"
  OUT_REGEX "KHSave = 0\\.789\n.*KFSave = 2\\.582\n  Допускаемые напряжения [.]+ = заданные, без коэффициентов долговечности\n.*KHL = 0\\.829\n.*KFL = 0\\.655\n.*SigmaHmax = 358\\.519 МПа\n.*SigmaFmax = 54\\.211 МПа\n  Проверка при пиковой нагрузке [.]+ = не выполнена: пределы.*Заключение\n----------\n  Условие контактной прочности не выполнено\n  Условие прочности по напряжениям изгиба выполнено\n  Увеличьте")
# --check exits 3 on each check made that fails: a tin-free bronze at 5.34 m/s (limit 5), a peak
# of 20 times the design torque (σFmax = 542 MPa against 0.8*230 = 184), a duty cycle in steps.
korvex_material_test(check_sliding_speed 3
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--check;--json;--material;БрА9Ж3Л;--casting;в кокиль;--set;IniStrengthData.NVed=2000;--set;IniStrengthData.Sigma_Hd=1"
  OUT_REGEX "\"SlidingSpeed\": false")
korvex_material_test(check_peak 3
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--check;--json;--material;БрА9Ж3Л;--casting;в кокиль;--set;IniStrengthData.PeakRatio=20;--set;IniStrengthData.HRCHB=50"
  OUT_REGEX "\"SigmaHmax\": [0-9.]+,\n    \"SigmaFmax\": 542\\.11[0-9]*\n  },.*\"verdicts\": {\n    \"ContactStrength\": [a-z]+,\n    \"BendingStrength\": true,\n    \"SlidingSpeed\": true,\n    \"PeakContact\": false,\n    \"PeakBending\": false\n  },")
korvex_material_test(duty_steps 0
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--json;--material;БрО10Ф1;--casting;в кокиль;--set;IniStrengthData.LifeHours=10000;--set;IniStrengthData.DutySteps=1:0.2\\;0.6:0.5\\;0.3:0.3"
  OUT_REGEX "\"NHE\": 12025350\\.[0-9]*,\n    \"NFE\": 9227013\\.[0-9]+,")
korvex_material_test(duty_mode_unsourced 1
  "strength;${ref};--module-dir;${KORVEX_OUT_DIR};--set;IniStrengthData.LifeHours=10000;--set;IniStrengthData.DutyMode=2"
  ERR_REGEX "Режим нагружения не принят: Коэффициенты типовых режимов")
