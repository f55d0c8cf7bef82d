# Window sources of this folder (they go into korvex_gui, not korvex_core).
set(GUI_SOURCES
  report_engine.cpp
  calc_window.cpp
  form_report.cpp
  geometry_sheet.cpp
  report_screenshots.cpp
)
