// material.so: the wheel-rim material picker that the strength window's material button loads
// by its full path from the module's folder and calls through its one export EXP_material.
//
//   const char* EXP_material(double vs, unsigned char mode, const char* text, unsigned char* flag)
//
//   vs    sliding speed in the mesh, m/s: the allowable stresses are worked out for it
//   mode  the module hands over 2 (a material for the strength check); this picker shows the
//         same dialog for every mode and keeps other values free for later use
//   text  the current material text (Windows-1251, 29 positions closed by "#"); its designation
//         selects the row the dialog opens on, its position 4 is the worm hardness (HRC up to
//         100, HB above), and its extras are handed back unchanged
//   flag  set to 1 on OK; Cancel (or closing the dialog) leaves it untouched
//
// Returns the material text of the chosen row on OK (designation, hardness, group in position
// 24, the two allowable stresses as the user left them), the text handed over otherwise: a
// text owned by this library, valid until its next call. The catalogue materials.dbf and the
// dictionary PelvanPlus.Dic are read from the folder this library lies in. Nothing escapes the
// call: an error is shown in a message box, and the call returns as after Cancel.

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <clocale>
#include <exception>
#include <string>

#include "data/catalogue_files.h"
#include "materials/material.h"
#include "materials/material_catalogue.h"
#include "materials/material_pick.h"
#include "materials/ui/dlg_choice_material.h"
#include "platform/export.h"
#include "platform/module_path.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/language.h"

namespace korvex {
namespace {

/// The picker's folder (with a trailing separator) and its dictionary, from load to unload.
struct PickerLifetime {
  std::string dir;
  PickerLifetime() {
    dir = ModuleDirectory(reinterpret_cast<const void*>(&LoadMaterialCatalogue));
    // As the module does: PelvanPlus.Dic beside the picker, else the language of KORVEX_LANG or
    // the locale.
    LoadInterfaceDictionary(dir, RequestedLanguage());
  }
  ~PickerLifetime() { ReleaseDictionary(); }
};
PickerLifetime g_picker;

/// The text returned by the last call.
std::string g_answer;

/// A caller that is not a Qt program gets an application, kept for the life of the process; the
/// caller's C locale is restored after it. False when windows cannot be shown on this thread.
bool EnsureApplication() {
  if (QCoreApplication::instance())
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
  static int argc = 1;
  static char arg0[] = "material";
  static char* argv[] = {arg0, nullptr};
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string saved = current ? current : "C";
  new QApplication(argc, argv);
  std::setlocale(LC_ALL, saved.c_str());
  return true;
}

const char* Pick(double vs, const char* text, unsigned char* flag) {
  g_answer = text ? text : "";
  if (!EnsureApplication()) return g_answer.c_str();
  const PickRequest request = ReadPickRequest(Cp1251ToUtf8(g_answer), vs);
  TdlgChoiceMaterial dlg(g_picker.dir + kMaterialCatalogueFile, request, QApplication::activeWindow());
  if (dlg.exec() != QDialog::Accepted) return g_answer.c_str();
  g_answer = Utf8ToCp1251(dlg.PickedText());
  if (flag) *flag = 1;
  return g_answer.c_str();
}

}  // namespace
}  // namespace korvex

KORVEX_EXPORT const char* KORVEX_CALL EXP_material(double vs, unsigned char mode, const char* text,
                                                   unsigned char* flag) {
  (void)mode;  // every mode shows the same dialog (see above)
  try {
    return korvex::Pick(vs, text, flag);
  } catch (const std::exception& e) {
    try {
      if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Ошибка"),
                              QString::fromUtf8(e.what()));
    } catch (...) {
    }
  } catch (...) {
  }
  return korvex::g_answer.c_str();
}
