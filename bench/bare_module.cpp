// The yardstick of the host benchmark: a bare Qt module with the module's entry point that shows
// one dialog of 20 labelled fields and returns when it closes. It has no dictionary, no state,
// no data file and no result file: what a host call costs with nothing of this module in it.
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>

extern "C" __attribute__((visibility("default"))) bool PelvanRun_KorvexCalc(uintptr_t, char*, const char**) {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char arg0[] = "BareModule";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
  }
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("MainForm"));  // the name the benchmark watches for
  dialog.setWindowTitle(QStringLiteral("Bare module"));
  auto* form = new QFormLayout(&dialog);
  for (int i = 1; i <= 20; ++i) {
    auto* edit = new QLineEdit(QString::number(i * 1.25), &dialog);
    form->addRow(QStringLiteral("Поле %1, мм").arg(i), edit);
  }
  dialog.exec();
  return true;
}
