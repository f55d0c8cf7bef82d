// The picker library built by the project (material.so in the build's module folder), loaded
// by the module's material button as it is in use: the material text there and back with the
// user's choice or Cancel; and a whole host run in which the user picks a cast iron in the
// strength window, which then shows and computes group 3 and hands the host its material text,
// once with the module's windows in this program and once through KorvexW.so loaded as a host
// loads it.

#include <dlfcn.h>
#include <limits.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <map>

#include "data/calc_state.h"
#include "entry/ui/module_run.h"
#include "materials/material.h"
#include "qtest_host_play.h"
#include "session/calc_session.h"
#include "strength/ui/form_strength.h"
#include "support/codepage.h"

using namespace korvex;
using korvex::testing::CloseAllModals;
using korvex::testing::EnterReferencePair;
using korvex::testing::Find;
using korvex::testing::MainWith;
using korvex::testing::Named;
using korvex::testing::Section;
using korvex::testing::WhenModal;

namespace {

/// The shipped catalogue's row of a designation (and casting method) in the picker's grid.
int RowOf(QTableView* grid, const QString& name, const QString& casting = {}) {
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    if (grid->model()->index(r, 0).data().toString() == name &&
        (casting.isEmpty() || grid->model()->index(r, 1).data().toString() == casting))
      return r;
  return -1;
}

/// What the user saw in the picker and did there.
struct PickerVisit {
  bool seen = false;
  QString openedOn;  ///< designation of the row selected when the dialog opened
  QString fieldHd, fieldFd;
};

/// Waits for the picker, notes its state, selects `name` and presses OK (or Cancel when
/// `name` is empty).
void AnswerPicker(PickerVisit& v, const QString& name, bool* timedOut) {
  WhenModal(
      Named("dlgChoiceMaterial"),
      [&v, name](QWidget* d) {
        v.seen = true;
        auto* grid = Find<QTableView>(d, "grdMaterials");
        v.openedOn = grid->currentIndex().siblingAtColumn(0).data().toString();
        if (name.isEmpty()) {
          Find<QPushButton>(d, "btnCancel")->click();
          return;
        }
        const int row = RowOf(grid, name);
        if (row < 0) {
          CloseAllModals();
          return;
        }
        grid->setCurrentIndex(grid->model()->index(row, 0));
        v.fieldHd = Find<QLineEdit>(d, "edtSigmaHd")->text();
        v.fieldFd = Find<QLineEdit>(d, "edtSigmaFd")->text();
        Find<QPushButton>(d, "btnOk")->click();
      },
      timedOut);
}

// The reference pair slides at Vs = 4.004761 m/s; HB 450 is 47 HRC. СЧ18 there:
// [σ]H = 175 - 35*Vs = 34.833, [σ]F = 0.12*353 = 42.36 MPa.
const char* const kCastIronText =
    "СЧ18#_#_#450#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#0.000#42.360#0.000#0.000#"
    "0.000#34.833#0.000#0.000#0.000#3#_#_#0#_#_#";

}  // namespace

class MaterialLibraryTest : public QObject {
  Q_OBJECT
  bool timedOut = false;
  QStringList steps;

  /// What a host run with a cast iron picked in the strength window showed.
  struct HostPlay {
    PickerVisit v;
    QString group, material, sigmaHd;
    std::map<std::string, std::string> report;
  };

  /// A user who opens the geometry of the data file's pair, calculates it, opens the strength
  /// window, picks СЧ18 in the picker, runs the check, closes its report and leaves the module.
  void PlayCastIronPick(HostPlay& p) {
    WhenModal(
        Named("MainForm"),
        [&](QWidget* main) {
          WhenModal(
              Named("FormGeom"),
              [&](QWidget* geom) {
                steps << "geometry";
                if (!EnterReferencePair(geom)) return;
                WhenModal(
                    Named("dlgInputLenWorm"), [](QWidget* len) { Find<QPushButton>(len, "btnOk")->click(); },
                    &timedOut);
                Find<QToolButton>(geom, "siCalc")->click();
                WhenModal(
                    MainWith("btnStrCalc"),
                    [&](QWidget* again) {
                      WhenModal(
                          Named("FormStrength"),
                          [&](QWidget* w) {
                            steps << "strength";
                            AnswerPicker(p.v, "СЧ18", &timedOut);
                            Find<QToolButton>(w, "sbMaterial_1_Answer")->click();
                            p.group = Find<QLineEdit>(w, "edtGroupMaterial")->text();
                            p.material = Find<QLineEdit>(w, "edtMaterial")->text();
                            p.sigmaHd = Find<QLineEdit>(w, "edtSigmaHd")->text();
                            WhenModal(
                                Named("frSCalcReport"),
                                [&](QWidget* rep) {
                                  steps << "strength report";
                                  // The window's report values, where the window is this
                                  // program's own (not inside a loaded module).
                                  auto* form = qobject_cast<TFormStrength*>(w);
                                  for (const char* name :
                                       {"Sigma_Hd", "Sigma_Fd", "Sigma_H", "KHSave", "KFSave"})
                                    if (auto val = form ? form->frReportGetValue(name) : std::nullopt)
                                      p.report[name] = ReportValueText(*val);
                                  Find<QPushButton>(rep, "btnCancel")->click();
                                },
                                &timedOut);
                            Find<QToolButton>(w, "siCalc")->click();
                            WhenModal(
                                MainWith("btnTimeCalc"),
                                [&](QWidget* last) {
                                  steps << "exit";
                                  Find<QAction>(last, "miExit")->trigger();
                                },
                                &timedOut);
                            Find<QToolButton>(w, "siGoMain")->click();
                          },
                          &timedOut);
                      Find<QPushButton>(again, "btnStrCalc")->click();
                    },
                    &timedOut);
                Find<QToolButton>(geom, "siGoMain")->click();
              },
              &timedOut);
          // The data file holds the pair's variant: the geometry window opens at once.
          Find<QPushButton>(main, "btnGeomCalc")->click();
        },
        &timedOut);
  }

  /// The host's data file: the reference pair with the strength data of the worked example.
  static QString HostFile(const char* name) {
    const QString file = QString(KORVEX_TEST_TMP) + "/" + name;
    QFile::remove(file);
    if (!QFile::copy(QString(KORVEX_FIXTURES_DIR) + "/strength/reference.korvex_dat", file)) return {};
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
  }

  static QStringList StrengthSection(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Section(QString::fromStdString(Cp1251ToUtf8(f.readAll().toStdString())).split("\r\n"),
                   "IniStrengthData");
  }

 private slots:
  void init() {
    timedOut = false;
    steps.clear();
    TheCalcState().Material = MaterialExchange{};
  }

  void theMaterialTextThereAndBack() {
    CalcState st;
    st.DllDir = std::string(KORVEX_BIN_DIR) + "/";
    st.Dw1 = 50;
    st.Vw = 11.309932474020213;
    RunMode mode;
    CalcSession session(st, mode);
    const MaterialExchange& ex = st.Material;
    StrengthFields fields;
    fields.GroupMaterial = 1;
    fields.Material = "БрА9Ж3Л";
    fields.SigmaHd = 200;
    fields.SigmaFd = 70;
    fields.HRCHB = 450;
    fields.NVed = 1500;
    PickerVisit v;
    AnswerPicker(v, "СЧ18", &timedOut);
    const PickResult r = session.PickStrengthMaterial(fields);
    QVERIFY(!timedOut);
    QVERIFY(v.seen);
    QCOMPARE(v.openedOn, QString("БрА9Ж3Л"));
    QCOMPARE(v.fieldHd, QString("34.833"));
    QCOMPARE(v.fieldFd, QString("42.36"));
    QCOMPARE(r.code(), 1);
    QVERIFY(ex.PickerUsed);
    QCOMPARE(ex.PickedText, std::string(kCastIronText));
    QCOMPARE(fields.Material, std::string("СЧ18"));
    QCOMPARE(fields.GroupMaterial, 3.0);
    QCOMPARE(fields.SigmaHd, 34.833);
    QCOMPARE(fields.SigmaFd, 42.36);
    QCOMPARE(ex.Flag, uint8_t(1));

    // Cancel: no flag, nothing changes; the dialog opens on the material now in the fields.
    fields.Material = "СЧ18";
    PickerVisit again;
    AnswerPicker(again, {}, &timedOut);
    const PickResult cancelled = session.PickStrengthMaterial(fields);
    QVERIFY(!timedOut);
    QVERIFY(again.seen);
    QCOMPARE(again.openedOn, QString("СЧ18"));
    QCOMPARE(cancelled.code(), 0);
    QCOMPARE(ex.Flag, uint8_t(0));
    QCOMPARE(fields.GroupMaterial, 3.0);
    QCOMPARE(ex.PickedText, std::string(kCastIronText));
  }

  void hostRunPicksACastIron() {
    CalcState& st = TheCalcState();
    st.DllDir = std::string(KORVEX_BIN_DIR) + "/";  // the module's folder, with material.so
    const QString file = HostFile("material_host.korvex_dat");
    QVERIFY(!file.isEmpty());
    HostPlay p;
    PlayCastIronPick(p);
    const ModuleRunResult r = RunModule(st, 0, file.toStdString());

    QVERIFY2(!timedOut, qPrintable(steps.join(", ")));
    QCOMPARE(steps, (QStringList{"geometry", "strength", "strength report", "exit"}));
    QVERIFY(p.v.seen);
    QCOMPARE(p.v.openedOn, QString("БрО10Ф1"));  // the data file's material
    QCOMPARE(p.group, QString("3"));
    QCOMPARE(p.material, QString("СЧ18"));
    QCOMPARE(p.sigmaHd, QString("34.833"));
    // Group 3 in the check: ZSigma 410 gives Sigma_H = 273.525 (380 of groups 1-2 would give
    // 253.511), so KHSave = 34.833/273.525 and KFSave = 42.36/27.106.
    QCOMPARE(QString::fromStdString(p.report["Sigma_Hd"]), QString("34.833"));
    QCOMPARE(QString::fromStdString(p.report["Sigma_Fd"]), QString("42.360"));
    QCOMPARE(QString::fromStdString(p.report["Sigma_H"]), QString("273.525"));
    QCOMPARE(QString::fromStdString(p.report["KHSave"]), QString("0.127"));
    QCOMPARE(QString::fromStdString(p.report["KFSave"]), QString("1.563"));
    QCOMPARE(st.Mater_Group, 3);
    QCOMPARE(st.CalcStage, 2);
    QVERIFY(r.ResultsReady);

    // What the host receives: the picked text, group 3 in position 24.
    QCOMPARE(MaterialTextForHost(st), std::string(kCastIronText));
    const QStringList strength = StrengthSection(file);
    QVERIFY2(strength.contains("Mater_Group=3") && strength.contains("Mater_Gears=СЧ18") &&
                 strength.contains("Sigma_Hd=34.833") && strength.contains("Sigma_Fd=42.360"),
             qPrintable(strength.join('|')));
  }

  // The same as a host does it: KorvexW.so loaded with dlopen finds material.so beside itself.
  void hostThroughTheLoadedModule() {
    void* lib = dlopen((std::string(KORVEX_BIN_DIR) + "/KorvexW.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(lib, dlerror());
    using HostRunFn = bool (*)(uintptr_t, char*, const char**);
    auto hostRun = reinterpret_cast<HostRunFn>(dlsym(lib, "PelvanRun_KorvexCalc"));
    QVERIFY(hostRun);
    const QString file = HostFile("material_dlopen.korvex_dat");
    QVERIFY(!file.isEmpty());
    qputenv("TEMP", QByteArray(KORVEX_TEST_TMP));
    HostPlay p;
    PlayCastIronPick(p);
    char buf[PATH_MAX];
    std::strcpy(buf, file.toLocal8Bit().constData());
    const char* material = nullptr;
    const bool ok = hostRun(0, buf, &material);

    QVERIFY2(!timedOut, qPrintable(steps.join(", ")));
    QCOMPARE(steps, (QStringList{"geometry", "strength", "strength report", "exit"}));
    QVERIFY(ok);
    QCOMPARE(p.group, QString("3"));
    QCOMPARE(p.material, QString("СЧ18"));
    QVERIFY(material);
    QCOMPARE(std::string(material), Utf8ToCp1251(kCastIronText));
    QVERIFY2(StrengthSection(file).contains("Mater_Group=3"), qPrintable(StrengthSection(file).join('|')));
  }
};

QTEST_MAIN(MaterialLibraryTest)
#include "qtest_material_library.moc"
