// FormDesign.png: the design window after the search of its example request.

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "data/calc_state.h"
#include "search/ui/form_design.h"
#include "support/ui/tnumedit.h"
#include "tools/screenshots.h"

namespace korvex {

void GrabDesignWindow(const QString& dir, const QString& moduleDir) {
  CalcState st;  // a state of its own: the window reads its folder and starting values only
  st.DllDir = moduleDir.toStdString();
  TFormDesign design(st);
  // 500 N*m on the wheel, worm at 1500 rev/min, ratio 20, a tin bronze of group 1 with 200 and
  // 70 MPa, 45 HRC, ZA, 7-C, no fan.
  design.cbLoad->setCurrentIndex(0);
  design.edtLoad->setText(QStringLiteral("500"));
  design.edtNved->setText(QStringLiteral("1500"));
  design.edtRatio->setText(QStringLiteral("20"));
  design.edtMaterial->setText(QString::fromUtf8("БрО10Ф1"));
  design.edtGroupMaterial->setText(QStringLiteral("1"));
  design.edtSigmaHd->setText(QStringLiteral("200"));
  design.edtSigmaFd->setText(QStringLiteral("70"));
  design.edtHRCHB->setText(QStringLiteral("45"));
  design.cbTypeWorm->setCurrentIndex(0);
  design.show();
  design.btnSearch->click();
  SaveWindow(&design, dir, QStringLiteral("FormDesign"));
  design.hide();
}

}  // namespace korvex
