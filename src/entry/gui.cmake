# Window sources of this folder (they go into korvex_gui, not korvex_core).
set(GUI_SOURCES
  translate_window.cpp
  form_main.cpp
  module_run.cpp
)
# The exported entry points, compiled into KorvexW.so itself.
set(EXPORT_SOURCES
  exports.cpp
)
