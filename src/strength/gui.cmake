# Window sources of this folder (they go into korvex_gui, not korvex_core).
set(GUI_SOURCES
  form_strength.cpp
)
