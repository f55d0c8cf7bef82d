#include "entry/ui/form_main.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "data/calc_state.h"
#include "session/datafile.h"
#include "support/dictionary.h"
#include "support/errors.h"
#include "support/ui/file_dialog.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

/// A schematic worm pair in front view: the wheel with its teeth above, the worm with its
/// threads below, both on their shafts.
class TWormPairPicture : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {440, 280}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const double s = std::min(w / 440.0, h / 290.0);
    p.translate(w / 2, h / 2 + 4 * s);
    p.scale(s, s);

    const QColor steel(96, 112, 136), dark(40, 48, 72), bronze(176, 128, 64);
    // Wheel: rim with teeth, hub, shaft (centre above the worm axis by the centre distance).
    const QPointF wc(0, -38);
    const double rTip = 118, rRoot = 104, rRim = 90;
    const int teeth = 40;
    QPainterPath wheel;
    for (int i = 0; i < teeth; ++i) {
      const double a0 = 2 * M_PI * i / teeth, da = 2 * M_PI / teeth;
      auto at = [&](double a, double r) { return wc + QPointF(r * std::cos(a), r * std::sin(a)); };
      if (i == 0) wheel.moveTo(at(a0, rRoot));
      wheel.lineTo(at(a0 + 0.2 * da, rTip));
      wheel.lineTo(at(a0 + 0.5 * da, rTip));
      wheel.lineTo(at(a0 + 0.7 * da, rRoot));
      wheel.lineTo(at(a0 + da, rRoot));
    }
    wheel.closeSubpath();
    QRadialGradient rim(wc, rTip);
    rim.setColorAt(0.7, bronze.lighter(130));
    rim.setColorAt(1.0, bronze.darker(120));
    p.setPen(QPen(dark, 1.2));
    p.setBrush(rim);
    p.drawPath(wheel);
    p.setBrush(QColor(228, 224, 214));
    p.drawEllipse(wc, rRim, rRim);
    p.setBrush(bronze.lighter(115));
    p.drawEllipse(wc, 34.0, 34.0);
    for (int k = 0; k < 4; ++k) {  // lightening holes of the disc
      const double a = M_PI / 4 + k * M_PI / 2;
      p.setBrush(QColor(200, 196, 186));
      p.drawEllipse(wc + QPointF(62 * std::cos(a), 62 * std::sin(a)), 14.0, 14.0);
    }
    p.setBrush(steel);
    p.drawEllipse(wc, 14.0, 14.0);
    p.setPen(QPen(dark, 1, Qt::DashDotLine));
    p.drawLine(wc + QPointF(-130, 0), wc + QPointF(130, 0));
    p.drawLine(wc + QPointF(0, -130), wc + QPointF(0, 200));

    // Worm: shaft and threaded cylinder below the wheel, meshing with its teeth.
    const double wy = wc.y() + 128, rw = 26;
    QLinearGradient shaft(0, wy - 10, 0, wy + 10);
    shaft.setColorAt(0, steel.lighter(150));
    shaft.setColorAt(1, steel.darker(130));
    p.setPen(QPen(dark, 1.2));
    p.setBrush(shaft);
    p.drawRect(QRectF(-205, wy - 10, 410, 20));
    QLinearGradient body(0, wy - rw, 0, wy + rw);
    body.setColorAt(0, steel.lighter(170));
    body.setColorAt(0.5, steel);
    body.setColorAt(1, steel.darker(150));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(-120, wy - rw, 240, 2 * rw), 4, 4);
    // Threads as slanted crests (lead angle exaggerated for the picture).
    p.setPen(QPen(dark, 2.0));
    for (double x = -112; x <= 104; x += 18)
      p.drawLine(QPointF(x, wy + rw - 2), QPointF(x + 12, wy - rw + 2));
    p.setPen(QPen(dark, 1, Qt::DashDotLine));
    p.drawLine(QPointF(-215, wy), QPointF(215, wy));
  }
};

}  // namespace

void ShowErrorMessage(QWidget* parent, const QString& text, const QString& reason) {
  QMessageBox box(QMessageBox::Critical, TranslateQText(U("Ошибка")), TranslateQText(text), QMessageBox::Ok,
                  parent);
  box.setObjectName("ErrorMessage");
  // The system's reason, when there is one, as the box's further text: the message itself stays
  // the system's own.
  if (!reason.isEmpty()) box.setInformativeText(reason);
  box.exec();
}

TMainForm::TMainForm(CalcState& st, QWidget* parent) : QDialog(parent), st_(st) {
  BuildWindow();
  FormCreate();
}

void TMainForm::BuildWindow() {
  setObjectName("MainForm");
  setWindowTitle(U("Расчеты червячной цилиндрической передачи"));
  setProperty("HelpContext", kHelpContext);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  miData = MainMenu->addMenu(U("Исходные данные"));
  miData->setObjectName("miData");
  miNew = miData->addAction(U("Новый расчет"));
  miNew->setObjectName("miNew");
  miRead = miData->addAction(U("Чтение"));
  miRead->setObjectName("miRead");
  miRead->setShortcut(QKeySequence(Qt::Key_F3));
  miWrite = miData->addAction(U("Запись"));
  miWrite->setObjectName("miWrite");
  miWrite->setShortcut(QKeySequence(Qt::Key_F5));
  miData->addSeparator();
  miExit = miData->addAction(U("Выход"));
  miExit->setObjectName("miExit");
  miExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  // The design search stands in a menu of its own beside the initial data's.
  miDesignMenu = MainMenu->addMenu(U("Проектирование"));
  miDesignMenu->setObjectName("miDesignMenu");
  miDesign = miDesignMenu->addAction(U("Подбор параметров передачи..."));
  miDesign->setObjectName("miDesign");
  // The shortcuts work from anywhere in the window, also while the menu is closed.
  addActions({miNew, miRead, miWrite, miExit});
  for (QAction* a : {miNew, miRead, miWrite, miExit}) a->setShortcutContext(Qt::WindowShortcut);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setMinimumSize(471, 356);
  RxLabel1 = new QLabel(QStringLiteral("ZENDRO 5.2"), Panel1);
  RxLabel1->setObjectName("RxLabel1");
  QFont big(QStringLiteral("Times New Roman"));
  big.setStyleHint(QFont::Serif);
  big.setPixelSize(37);
  big.setBold(true);
  big.setItalic(true);
  RxLabel1->setFont(big);
  QPalette navy = RxLabel1->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  RxLabel1->setPalette(navy);
  RxLabel1->setAlignment(Qt::AlignCenter);
  imgWormPair = new TWormPairPicture(Panel1);
  imgWormPair->setObjectName("imgWormPair");
  auto* panelLay = new QVBoxLayout(Panel1);
  panelLay->setContentsMargins(6, 6, 6, 6);
  panelLay->addWidget(RxLabel1);
  panelLay->addWidget(imgWormPair, 1);

  auto makeButton = [this](const char* name, const char* text) {
    auto* b = new QPushButton(U(text), this);
    b->setObjectName(name);
    b->setMinimumSize(144, 37);
    b->setAutoDefault(false);
    return b;
  };
  btnGeomCalc = makeButton("btnGeomCalc", "Геометрический расчет");
  btnStrCalc = makeButton("btnStrCalc", "Расчет на прочность");
  btnTimeCalc = makeButton("btnTimeCalc", "Расчет теплостойкости");
  connect(btnGeomCalc, &QPushButton::clicked, this, [this] { btnGeomCalcClick(); });
  connect(btnStrCalc, &QPushButton::clicked, this, [this] { btnStrCalcClick(); });
  connect(btnTimeCalc, &QPushButton::clicked, this, [this] { btnTimeCalcClick(); });
  connect(miNew, &QAction::triggered, this, [this] { miNewClick(); });
  connect(miDesign, &QAction::triggered, this, [this] { miDesignClick(); });
  connect(miRead, &QAction::triggered, this, [this] { miReadClick(); });
  connect(miWrite, &QAction::triggered, this, [this] { miWriteClick(); });
  connect(miExit, &QAction::triggered, this, [this] { miExitClick(); });

  RxLabel2 = new QLabel(QStringLiteral("24.10.2003"), this);
  RxLabel2->setObjectName("RxLabel2");
  RxLabel2->setAlignment(Qt::AlignRight | Qt::AlignBottom);

  auto* right = new QVBoxLayout;
  right->setSpacing(8);
  right->addWidget(btnGeomCalc);
  right->addWidget(btnStrCalc);
  right->addWidget(btnTimeCalc);
  right->addStretch(1);
  right->addWidget(RxLabel2);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 6, 4);
  lay->setSpacing(6);
  lay->setMenuBar(MainMenu);
  lay->addWidget(Panel1, 1);
  lay->addLayout(right);

  // Not resizable: the client area of the design, grown only where this platform's fonts need
  // more room.
  lay->activate();
  const QSize hint = sizeHint();
  const int menuH = MainMenu->sizeHint().height();
  setFixedSize(std::max(hint.width(), kClientWidth), std::max(hint.height(), kClientHeight + menuH));
}

QFileDialog* TMainForm::EnsureSaveDialog() {
  // Made on the first "Запись": a file dialog builds a file-system model, its watchers and its
  // icons, which would otherwise double the time every host call waits for the main window.
  if (SaveDialog) return SaveDialog;
  // A file dialog is a window of its own, which the main window's translation does not reach.
  SaveDialog = new QFileDialog(this, TranslateQText(U("Запись исходных данных")));
  SaveDialog->setObjectName("SaveDialog");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  PrepareFileDialog(*SaveDialog);
  SaveDialog->setFileMode(QFileDialog::AnyFile);
  SaveDialog->setDefaultSuffix(QStringLiteral("korvex_dat"));
  SaveDialog->setNameFilter(TranslateQText(U("Файлы данных (*.korvex_dat)")));
  SaveDialog->selectFile(QStringLiteral("default.korvex_dat"));
  return SaveDialog;
}

void TMainForm::FormCreate() {
  session_.StartNewRun();  // vcX, variant pending, "default.korvex_dat", the reset
  miWrite->setEnabled(false);
  ResetCalcState();
}

void TMainForm::ResetCalcState() {
  korvex::ResetCalcState(st_);
  btnStrCalc->setEnabled(false);
  btnTimeCalc->setEnabled(false);
}

void TMainForm::Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (const WriteError& e) {
    ShowErrorMessage(this, QString::fromStdString(e.what()), QString::fromStdString(e.reason()));
  } catch (const std::exception& e) {
    ShowErrorMessage(this, QString::fromStdString(e.what()));
  } catch (...) {
    ShowErrorMessage(this, U("Непредвиденная ошибка"));
  }
}

void TMainForm::btnGeomCalcClick() {
  Guarded([this] {
    if (st_.VariantPending && Links.ShowVariantCalc) Links.ShowVariantCalc();
    btnTimeCalc->setEnabled(false);
    session_.ReopenGeometry();
    if (Links.ShowGeom) Links.ShowGeom();
  });
  st_.VariantPending = false;
  miWrite->setEnabled(true);
  btnStrCalc->setEnabled(session_.StrengthOpen());
}

void TMainForm::btnStrCalcClick() {
  Guarded([this] {
    if (Links.ShowStrength) Links.ShowStrength();
  });
  btnTimeCalc->setEnabled(session_.ThermalOpen());
}

void TMainForm::btnTimeCalcClick() {
  Guarded([this] {
    if (Links.ShowResource) Links.ShowResource();
  });
}

void TMainForm::miNewClick() {
  st_.VariantCalc = TVariantCalc::vcX;
  st_.VariantPending = true;
  Run.ResultsReady = false;
  Guarded([this] {
    if (Links.ShowVariantCalc) Links.ShowVariantCalc();
    if (Links.SetGeomNewCalculation) Links.SetGeomNewCalculation();
    ResetCalcState();
    if (Links.ShowGeom) Links.ShowGeom();
  });
  st_.VariantPending = false;
  miWrite->setEnabled(true);
  // A calculation completed in the window opened here leads on to the strength calculation
  // just as one opened by the geometry button does.
  btnStrCalc->setEnabled(session_.StrengthOpen());
}

void TMainForm::miDesignClick() {
  bool chosen = false;
  Guarded([this, &chosen] {
    if (!Links.ChooseDesign) return;
    const std::optional<DesignChoice> choice = Links.ChooseDesign();
    if (!choice) return;
    chosen = true;
    Run.ResultsReady = false;
    // The variant by centre distance, the strength and thermal data reset and the pair's own
    // entered (EnterDesignPair resets before it enters); the later buttons close as on a reset.
    const GeomFields fields = EnterDesignPair(st_, choice->inputs, choice->pair.point, choice->pair.material);
    btnStrCalc->setEnabled(false);
    btnTimeCalc->setEnabled(false);
    if (Links.SetGeomFields) Links.SetGeomFields(fields);
    session_.ReopenGeometry();
    if (Links.ShowGeom) Links.ShowGeom();
  });
  if (!chosen) return;
  st_.VariantPending = false;
  miWrite->setEnabled(true);
  btnStrCalc->setEnabled(session_.StrengthOpen());
}

void TMainForm::miReadClick() {
  Guarded([this] {
    if (!Links.ChooseDataFile) return;
    const std::optional<std::string> chosen = Links.ChooseDataFile();
    if (!chosen) return;
    // A file that does not exist or cannot be read whole is refused before the reset, so the
    // data on the screen stay; the message says why.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(*chosen), ec))
      throw std::runtime_error(TranslateText("Файл не найден: ") + *chosen);
    CheckDataFileReadable(*chosen);
    ResetCalcState();
    st_.DataFileName = *chosen;
    if (Links.ReadDataFile) Links.ReadDataFile(*chosen);
  });
}

void TMainForm::miWriteClick() {
  // Reached through the enabled menu item or the calculation windows' write buttons.
  Guarded([this] {
    EnsureSaveDialog();
    // The file's own folder, or for a bare name the folder last used (the module's folder only
    // where the user may write into it).
    const QFileInfo current(QString::fromStdString(st_.DataFileName));
    SaveDialog->setDirectory(current.isAbsolute() ? current.absolutePath() : UserFileFolder(st_.DllDir));
    SaveDialog->selectFile(current.fileName());
    TranslateWindow(SaveDialog);
    const QString file = ExecSaveDialog(*SaveDialog);
    if (file.isEmpty()) return;
    st_.DataFileName = file.toStdString();
    if (Links.WriteDataFile) Links.WriteDataFile(st_.DataFileName);
  });
}

void TMainForm::miExitClick() { reject(); }

void TMainForm::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  QDialog::showEvent(e);
}

void TMainForm::keyPressEvent(QKeyEvent* e) {
  // Escape does not close the main window: leaving the module is "Выход" or the close box.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace korvex
