#pragma once
// The wheel-rim material as the module exchanges it with the external picker and the host: the
// values its material text carries, and the exchange that a pick fills and reads back. One
// exchange lives in the module's state (CalcState::Material) from load to unload; the session's
// material step is the one code that fills it. The text form is built and read in
// materials/material.h.

#include <cstdint>
#include <string>

namespace korvex {

/// The values a material text carries (the other positions are fixed).
struct MaterialValues {
  std::string Name;                                                        ///< material designation
  int Group = 0;                                                           ///< material group 1..3
  double SigmaHd = 0;                                                      ///< allowable contact stress, MPa
  double SigmaFd = 0;                                                      ///< allowable bending stress, MPa
  int Hardness = 0;                                                        ///< hardness value of position 4
  double Extra11 = 0, Extra14 = 0, Extra21 = 0, Extra22 = 0, Extra23 = 0;  ///< carried, not interpreted
};

/// What the strength window and the picker exchange: the values of the text plus the call's
/// own data and what the host is handed back.
struct MaterialExchange : MaterialValues {
  double PickVs = 0;        ///< sliding speed handed to the picker, m/s
  uint8_t Mode = 0;         ///< mode handed to the picker
  uint8_t Flag = 0;         ///< result flag written by the picker (1 = a material was chosen)
  std::string PickedText;   ///< the material text last returned by the picker and accepted
  bool PickerUsed = false;  ///< set once a pick was accepted; never cleared while loaded
};

}  // namespace korvex
