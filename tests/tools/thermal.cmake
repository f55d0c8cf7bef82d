# korvex-calc thermal, run by CTest on the thermal fixtures as a user runs it. The module folder
# is the build's output folder, which holds the oil catalogue gear_b17.DBF built from
# catalogues/oils.csv. The figures of first.* and fan.* agree with
# tests/thermal/thermal_reference.py --cli (worked out apart from the program).
set(thermal_fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/thermal)
function(korvex_thermal_test name exit_status args)
  korvex_cli_test(thermal_ ${thermal_fixtures} ${name} ${exit_status} "${args}" ${ARGN})
endfunction()

# Thermal data never set up (DVent 0): the defaults, Ssv = 25*(0.2 m)^2, and the catalogue oil
# nearest the recommended 120 mm2/s (И-Т-Д-220 at 125.6); no fan.
korvex_thermal_test(first_json 0 "thermal;first.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--json"
  EXPECTED first.json)
korvex_thermal_test(first_variables 0
  "thermal;first.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--variables" EXPECTED first.variables.txt)
# Data set up before, with a fan: the coefficients of the file's oil come from the catalogue.
korvex_thermal_test(fan_listing 0 "thermal;fan.korvex_dat;--module-dir;${KORVEX_OUT_DIR}"
  EXPECTED fan.listing.txt)
# An oil taken from the catalogue as the oil dialog's OK takes it.
korvex_thermal_test(oil_option 0
  "thermal;fan.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--variables;--oil;ТАп-15В"
  OUT_REGEX "\nMark_Oil=ТАп-15В\nVt50=108\.6\nVt100=16\.0\n")
korvex_thermal_test(oil_unknown 2 "thermal;fan.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--oil;И-99"
  ERR_REGEX "масло марки \"И-99\" в каталоге масел не найдено")
# No catalogue in the module folder: the file error is reported, no oil is defined, and the
# calculation refuses to run without viscosities.
korvex_thermal_test(no_catalogue 1 "thermal;first.korvex_dat;--module-dir;.;--json"
  OUT_REGEX "\"thermal\": null,\n  \"completed\": false" ERR_REGEX "I/O error 103.*Vt50")
# A material group outside 1..3 (only a data file can bring one) refuses the thermal run.
korvex_thermal_test(group_4 1 "thermal;group4.korvex_dat;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "Расчет не выполнен:\n  Группа материала венца колеса 4 не предусмотрена")
# Host run: after the thermal calculation the result file holds the set-up thermal data.
korvex_thermal_test(result_file_host 0
  "thermal;first.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--json;--result-file;${KORVEX_TEST_TMP}/thermal-host.tas;--host"
  FILE ${KORVEX_TEST_TMP}/thermal-host.tas
  FILE_REGEX "^\\[CalcData\\]\r\n.*\\[IniResourceData\\]\r\nType_Cooling=thWithoutArtificialCooling\r\nGr=120\\.000\r\nKpd_Op=0\\.990\r\nMark_Oil=[^\r]+\r\nGm=6\\.000\r\nKt=13\\.100\r\nSsv=1\\.000\r\nT0=20\\.000\r\nVt50=125\\.600\r\nVt100=18\\.130\r\nrVt50=125\\.600\r\nrVt100=18\\.130\r\nDVent=224\\.000\r\nSVent=0\\.300\r\n")
korvex_thermal_test(usage_no_file 2 "thermal" ERR_REGEX "Использование: korvex-calc thermal DATAFILE")
# Aw = 125 mm: the default surface 25*(0.125 m)^2 = 0.390625 m2 is calculated as its 3-decimal
# field shows it, 0.391 (and the blown part 0.1171875 as 0.117).
korvex_thermal_test(surface_through_field 0
  "thermal;${PROJECT_SOURCE_DIR}/tests/fixtures/strength/reference.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--json"
  OUT_REGEX "\"Ssv\": 0\\.39100000000000001,\n        \"Kt\": 13\\.1,\n        \"DVent\": 140,\n        \"SVent\": 0\\.11700000000000001,")
