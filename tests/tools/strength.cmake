# korvex-calc strength, run by CTest on the strength fixtures as a user runs it.
set(strength_fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/strength)
function(korvex_strength_test name exit_status args)
  korvex_cli_test(strength_ ${strength_fixtures} ${name} ${exit_status} "${args}" ${ARGN})
endfunction()

# The reference pair with 500 N*m at 1500 rev/min, HB 450; the file's Th = 500.0004 reaches the
# calculation as the 3-decimal field shows it (Ft2 = 5000 exactly).
korvex_strength_test(reference_listing 0 "strength;reference.korvex_dat;--module-dir;." EXPECTED reference.listing.txt)
korvex_strength_test(reference_json 0 "strength;reference.korvex_dat;--module-dir;.;--json" EXPECTED reference.json)
korvex_strength_test(reference_variables 0 "strength;reference.korvex_dat;--module-dir;.;--variables"
  EXPECTED reference.variables.txt)
# The calculate button would stay disabled: the missing input is named.
korvex_strength_test(missing_speed 1 "strength;no_speed.korvex_dat;--module-dir;."
  ERR_REGEX "^korvex-calc: Не задано число оборотов червяка \\(поле 2\\)")
# A stop: "completed" false with the reason in the document, the inputs that led to it, and no
# verdicts or forces; the reason also on standard error. --check does not turn a stop into 3.
korvex_strength_test(missing_speed_json 1 "strength;no_speed.korvex_dat;--module-dir;.;--json;--check"
  OUT_REGEX "\"completed\": false,\n  \"reason\": \\[\"Не задано число оборотов червяка \\(поле 2\\)[^\"]*\"\\],.*\"strengthInputs\": {\n    \"Th\": 500,\n    \"NVed\": 0,.*\"strength\": null,\n  \"verdicts\": {},\n  \"forces\": {},"
  ERR_REGEX "поле 2")
# Worm accuracy 10: no load factor, the run is refused.
korvex_strength_test(coarse_worm 1 "strength;coarse_worm.korvex_dat;--module-dir;.;--variables"
  ERR_REGEX "степеней точности червяка до 9-й")
# No geometry, no strength.
korvex_strength_test(geometry_incomplete 1 "strength;${calc_fixtures}/empty.korvex_dat;--module-dir;."
  ERR_REGEX "исходные данные геометрического расчета неполны: число зубьев колеса Z2 = 0")
# Host run: the geometry writes the result file, the strength run rewrites the initial data
# into it (the subject section is written anew and so moves to the end).
korvex_strength_test(result_file_host 0
  "strength;reference.korvex_dat;--module-dir;.;--json;--result-file;${KORVEX_TEST_TMP}/strength-host.tas;--host"
  FILE ${KORVEX_TEST_TMP}/strength-host.tas
  FILE_REGEX "^\\[CalcData\\]\r\n.*\\[IniStrengthData\\]\r\nMater_Group=1\r\nMater_Gears=[^\r]+\r\nSigma_Hd=200\\.000\r\nSigma_Fd=70\\.000\r\nHRCHB=450\r\nTh=500\\.000\r\nNVed=1500\\.000\r\n.*\\[SubjectCalc\\]\r\nS1=[^\r]+\r\n$")
korvex_strength_test(usage_no_file 2 "strength" ERR_REGEX "Использование: korvex-calc strength DATAFILE")

# --check: the reference pair meets the bending condition (safety ratio 2.582) but not the contact
# one (0.789), so a completed run exits with 3; the same pair with four times the allowable stresses meets
# both and exits with 0. Without --check the status stays 0 (reference_listing above).
korvex_strength_test(check_not_met 3 "strength;reference.korvex_dat;--module-dir;.;--check"
  OUT_REGEX "Условие контактной прочности не выполнено\n  Условие прочности по напряжениям изгиба выполнено\n  Увеличьте межосевое расстояние или модуль")
korvex_strength_test(check_met 0
  "strength;reference.korvex_dat;--module-dir;.;--check;--json;--set;IniStrengthData.Sigma_Hd=800;--set;IniStrengthData.Sigma_Fd=280"
  OUT_REGEX "\"verdicts\": {\n    \"ContactStrength\": true,\n    \"BendingStrength\": true\n  },")
# A parameter study on one file: the design load varied through --set (read as the file's reader
# reads it, a comma accepted); Ft2 = 2*Th/d2 with d2 = 200 mm.
foreach(case "400|400.000|4000.000" "600|600.000|6000.000" "750,5|750.500|7505.000")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 load)
  list(GET case 1 shown)
  list(GET case 2 force)
  string(REPLACE "," "_" tag "${load}")
  string(REPLACE "." "\\." shown "${shown}")
  string(REPLACE "." "\\." force "${force}")
  korvex_strength_test(set_load_${tag} 0 "strength;reference.korvex_dat;--module-dir;.;--set;IniStrengthData.Th=${load}"
    OUT_REGEX "Th = ${shown} Н·м.*Ft2 = ${force} Н")
endforeach()
# --set reaches the geometry too, names compare without letter case, the last value of a key
# wins, and the fields' limits apply as they do to the file's values.
korvex_strength_test(set_geometry 0
  "strength;reference.korvex_dat;--module-dir;.;--set;inidata.z2=50;--set;IniData.Z2=41"
  OUT_REGEX "Z2 = 41\n.*D2 = 205\\.000 мм")
korvex_strength_test(set_limits 1 "strength;reference.korvex_dat;--module-dir;.;--set;IniData.Z1=-2"
  ERR_REGEX "число витков червяка Z1 = -2")
korvex_strength_test(set_unknown_key 2 "strength;reference.korvex_dat;--set;IniData.Zz=1"
  ERR_REGEX "ключа IniData\\.Zz в файле исходных данных нет")
korvex_strength_test(set_not_a_number 2 "strength;reference.korvex_dat;--set;IniStrengthData.Th=abc"
  ERR_REGEX "значение IniStrengthData\\.Th \"abc\" не является числом")
korvex_strength_test(set_not_an_integer 2 "strength;reference.korvex_dat;--set;IniStrengthData.HRCHB=45.5"
  ERR_REGEX "HRCHB \"45\\.5\" не является целым числом")
korvex_strength_test(set_unknown_name 2 "strength;reference.korvex_dat;--set;IniData.TypeMach=tmFREZ"
  ERR_REGEX "не из допустимых значений: tmToch, tmFrez, tmShlif")
korvex_strength_test(set_malformed 2 "strength;reference.korvex_dat;--set;Th=500"
  ERR_REGEX "нужен вид РАЗДЕЛ\\.КЛЮЧ=ЗНАЧЕНИЕ")
