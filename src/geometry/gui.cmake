# Window sources of this folder (they go into korvex_gui, not korvex_core).
set(GUI_SOURCES
  form_geom.cpp
  form_variant_calc.cpp
  dlg_input_q.cpp
  dlg_input_len_worm.cpp
)
