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
  OUT_REGEX "Расчет не выполнен:\n  Не задано число оборотов червяка \\(NVed\\)")
korvex_strength_test(missing_speed_json 1 "strength;no_speed.korvex_dat;--module-dir;.;--json"
  OUT_REGEX "\"strength\": null,\n  \"completed\": false" ERR_REGEX "NVed")
# Worm accuracy 10: no load factor, the run is refused.
korvex_strength_test(coarse_worm 1 "strength;coarse_worm.korvex_dat;--module-dir;.;--variables"
  ERR_REGEX "степеней точности червяка до 9-й")
# No geometry, no strength.
korvex_strength_test(geometry_incomplete 1 "strength;no-such-file.korvex_dat;--module-dir;."
  OUT_REGEX "исходные данные геометрического расчета неполны: число зубьев колеса Z2 = 0")
# Host run: the geometry writes the result file, the strength run rewrites the initial data
# into it (the subject section is written anew and so moves to the end).
korvex_strength_test(result_file_host 0
  "strength;reference.korvex_dat;--module-dir;.;--json;--result-file;${KORVEX_TEST_TMP}/strength-host.tas;--host"
  FILE ${KORVEX_TEST_TMP}/strength-host.tas
  FILE_REGEX "^\\[CalcData\\]\r\n.*\\[IniStrengthData\\]\r\nMater_Group=1\r\nMater_Gears=[^\r]+\r\nSigma_Hd=200\\.000\r\nSigma_Fd=70\\.000\r\nHRCHB=450\r\nTh=500\\.000\r\nNVed=1500\\.000\r\n.*\\[SubjectCalc\\]\r\nS1=[^\r]+\r\n$")
korvex_strength_test(usage_no_file 2 "strength" ERR_REGEX "Использование: korvex-calc strength DATAFILE")
