# Window sources of this folder (they go into korvex_gui, not korvex_core).
set(GUI_SOURCES
  translate_window.cpp
)
# The exported entry points, compiled into KorvexW.so itself.
set(EXPORT_SOURCES
)
