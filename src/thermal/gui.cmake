# Window sources of this folder (they go into korvex_gui, not korvex_core).
set(GUI_SOURCES
  dlg_choice_oil.cpp
  form_resource.cpp
)
