# korvex-calc thermal, run by CTest on the thermal fixtures as a user runs it. The module folder
# is the build's output folder, which holds the oil catalogue gear_b17.DBF built from
# catalogues/oils.csv. The figures of first.* and fan.* agree with
# tests/thermal/reference_thermal.py --cli (worked out apart from the program).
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
  ERR_REGEX "масло марки \"И-99\" в каталоге масел не найдено; марки каталога: И-20А, И-30А, .*, И-Т-Д-220, .*ТАп-15В")
# The grade compares without regard to letter case (Cyrillic and Latin) and surrounding blanks.
korvex_thermal_test(oil_letter_case 0
  "thermal;fan.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--variables;--oil; тап-15в "
  OUT_REGEX "\nMark_Oil=ТАп-15В\nVt50=108\\.6\nVt100=16\\.0\n")
# No catalogue in the module folder: the file error is reported, no oil is defined, and the
# calculation refuses to run without viscosities.
korvex_thermal_test(no_catalogue 1 "thermal;first.korvex_dat;--module-dir;.;--json"
  OUT_REGEX "\"completed\": false,\n  \"reason\": \\[\"[^\"]*Vt50[^\"]*\"\\],.*\"thermalInputs\": {\n    \"Type_Cooling\": \"thWithoutArtificialCooling\",.*\"thermal\": null,\n  \"verdicts\": {\n    \"ContactStrength\": true,\n    \"BendingStrength\": true\n  },"
  ERR_REGEX "I/O error 103.*Vt50")
# A material group outside 1..3 (only a data file can bring one) refuses the thermal run.
korvex_thermal_test(group_4 1 "thermal;group4.korvex_dat;--module-dir;${KORVEX_OUT_DIR}"
  ERR_REGEX "^korvex-calc: Группа материала венца колеса 4 не предусмотрена")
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
  OUT_REGEX "\"Ssv\": 0\\.391,\n    \"Kt\": 13\\.1,\n    \"DVent\": 140,\n    \"SVent\": 0\\.117,")
# --check: the first pair meets the contact condition and the oil temperature (86.8 °C); with an
# allowable bending stress of 10 MPa (sigma_F = 13.235 MPa) it does not meet the bending
# condition, so a completed run exits with 3.
korvex_thermal_test(check_not_met 3 "thermal;first.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--check;--set;IniStrengthData.Sigma_Fd=10"
  OUT_REGEX "Температура масла не превышает предельную\n  Прогиб червяка не превышает допускаемый\n  Увеличьте модуль")
# The oil temperature over its limit: the fan's pair without its fan and with a smaller housing
# surface (and a rim material strong enough in bending); the conclusion says what to change.
korvex_thermal_test(oil_too_hot 3
  "thermal;fan.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--check;--set;IniResourceData.Type_Cooling=thWithoutArtificialCooling;--set;IniResourceData.Ssv=0.6;--set;IniStrengthData.Sigma_Fd=400"
  OUT_REGEX "Заключение\n----------\n  Условие контактной прочности выполнено\n  Условие прочности по напряжениям изгиба выполнено\n  Температура масла превышает предельную\n  Прогиб червяка не превышает допускаемый\n  Установите вентилятор на валу червяка или увеличьте площадь поверхности охлаждения корпуса\\.\n$")
# The oil catalogue listed with both viscosities, in the catalogue's order.
korvex_calc_test(oils_listing 0 "oils;--module-dir;${KORVEX_OUT_DIR}"
  OUT_REGEX "Марка масла +ν50, мм²/с +ν100, мм²/с +Примечание\n  И-20А +21\\.3 +5\\.22 +ГОСТ 20799-88\n.*  И-Т-Д-220 +125\\.6 +18\\.13 ")
korvex_calc_test(oils_json 0 "oils;--module-dir;${KORVEX_OUT_DIR};--json"
  OUT_REGEX "\"format\": \"korvex-calc/3\",\n  \"command\": \"oils\",.*{\"Mark_Oil\": \"И-Т-Д-220\", \"Vt50\": 125\\.6, \"Vt100\": 18\\.13, \"Note\": \"ГОСТ 17479\\.4-87\"}.*\"units\": {\n    \"oils\": {\n      \"Vt50\": \"mm²/s\",")
korvex_calc_test(oils_no_catalogue 1 "oils;--module-dir;." ERR_REGEX "каталог масел .*: I/O error 103")
# The worm-shaft stiffness: with the proposed span (the wheel's outer diameter, 348 mm) the first
# pair's worm deflects 0.0122 mm against 0.04 mm; a span of 1000 mm (f grows with l^3: 0.289 mm)
# fails the check, and --check exits 3.
korvex_thermal_test(worm_too_slender 3 "thermal;first.korvex_dat;--module-dir;${KORVEX_OUT_DIR};--check;--json;--set;IniResourceData.WormSpan=1000"
  OUT_REGEX "\"WormSpan\": 1000,\n    \"WormDeflection\": 0\\.28[0-9]+,\n    \"WormDeflectionLimit\": 0\\.04\n.*\"OilTemperature\": true,\n    \"WormStiffness\": false\n")
