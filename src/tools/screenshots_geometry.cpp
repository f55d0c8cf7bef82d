// The geometry window with its dialogs and the data-file reader, filled with the reference pair.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "data/calc_state.h"
#include "data/run_mode.h"
#include "data/ui/form_read_data.h"
#include "geometry/geometry_inputs.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/dlg_input_q.h"
#include "geometry/ui/form_geom.h"
#include "geometry/ui/form_variant_calc.h"
#include "support/codepage.h"
#include "support/dictionary.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"
#include "tools/screenshots.h"

namespace korvex {

namespace {

/// Writes v into a numeric field as the geometry window writes its fields.
void SetNum(TNumEdit* e, const FieldLimits& lim, double v) {
  const QString t = QString::fromStdString(FieldTextFor(lim, v));
  if (e->text() != t) e->setText(t);
  e->Value();
}

}  // namespace

void GrabGeometryWindows(const QString& where) {
  QDir().mkpath(where);
  const QString dir = QDir(where).absolutePath();
  CalcState st;
  st.DllDir = QDir(dir).absolutePath().toStdString() + "/";
  RunMode run;
  run.ResultFileName = st.DllDir + "grab_result.tas";

  TFormVariantCalc variant(st);
  SaveWindow(&variant, dir, "FormVariantCalc");
  variant.hide();

  // The reference pair: Z1 = 2, Z2 = 40, M = 5, q = 10, x = 0, calculated with the proposed
  // lengths so that page 2 shows its course of calculation.
  TFormGeom geom(st, run);
  GeomFields f = NewCalculationFields();
  f.Z1 = 2;
  f.Z2 = 40;
  f.ModuleText = "5.00";
  f.ModuleItem = ModuleItemFor(5);
  geom.SetFields(f);
  geom.LengthDialog = AcceptProposedLengths;
  SaveWindow(&geom, dir, "FormGeom_page1");
  geom.pcMain->setCurrentIndex(TFormGeom::kPage2);
  geom.btnCalcClick();
  SaveWindow(&geom, dir, "FormGeom_page2");
  // The sample data in the interface's language, so that the English pictures show English data.
  geom.memoSubjectCalc->setPlainText(TranslateQText("Червячная передача привода конвейера\nВариант 1"));
  geom.pcMain->setCurrentIndex(TFormGeom::kPageSubject);
  SaveWindow(&geom, dir, "FormGeom_subject");
  geom.hide();

  TdlgInputQ q;
  q.SetModule(5);
  SetNum(q.edtQ, kLimitsQ, 10);
  SaveWindow(&q, dir, "dlgInputQ");
  q.hide();

  TdlgInputLenWorm len;
  len.SetProposal({106, 105.5, 10000, 45, 0, 45.5});
  SaveWindow(&len, dir, "dlgInputLenWorm");
  len.hide();

  // A data file of the reference pair for the reader's preview.
  // It is opened from the picture folder under a bare name, so the picture shows no path of
  // the machine it was taken on.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir);
  const QString data = TranslateQText(QStringLiteral("Привод конвейера.korvex_dat"));
  {
    QFile out(data);
    if (out.open(QIODevice::WriteOnly)) {
      const std::string text =
          "[SubjectCalc]\r\nS1=" + TranslateText("Червячная передача привода конвейера") +
          "\r\n[IniData]\r\nVariantCalc=vcX\r\n"
          "Z1=2\r\nZ2=40\r\nM=5.00\r\nQ=10.000\r\nX=0.000\r\nTypeWorm=ZA\r\nTypeMach=tmToch\r\n"
          "Alfx=20.000000\r\nHa=1.000\r\nS=1.571\r\nC2=0.200\r\nRof1=0.300\r\n"
          "DegreeOfAccuracy_1=7-C\r\nDegreeOfAccuracy_2=7-C\r\n[IniStrengthData]\r\nMater_Group=1\r\n"
          "HRCHB=45\r\nTh=500.000\r\nNVed=1450.000\r\n[IniResourceData]\r\n"
          "Type_Cooling=thByArtificialCooling\r\nKpd_Op=0.990\r\nT0=20.000\r\n";
      const std::string bytes = Utf8ToCp1251(text);
      out.write(bytes.data(), qint64(bytes.size()));
    }
  }
  st.DllDir.clear();
  st.DataFileName = data.toStdString();
  TFormReadData reader(st);
  SaveWindow(&reader, dir, "FormReadData");
  reader.dbgBase->selectRow(2);
  SaveWindow(&reader, dir, "FormReadData_selected");
  reader.hide();
  QFile::remove(data);
  QDir::setCurrent(previous);
  QFile::remove(QString::fromStdString(run.ResultFileName));
}

}  // namespace korvex
