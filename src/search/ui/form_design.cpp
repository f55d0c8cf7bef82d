#include "search/ui/form_design.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/catalogue_files.h"
#include "data/gear_types.h"
#include "materials/material_catalogue.h"
#include "session/calc_session.h"
#include "strength/strength_calc.h"
#include "support/numtext.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Fixed(double v, int decimals) {
  return QString::fromStdString(TrimBlank(FormatFixed(20, decimals, v)));
}

/// Role holding the number a column sorts by.
constexpr int kSortRole = Qt::UserRole + 1;
/// Role of the rank column holding the pair's index in the answer.
constexpr int kIndexRole = Qt::UserRole + 2;

TNumEdit* MakeNum(QWidget* parent, const char* name, double min, double max, int decimals,
                  TNumEditValueType type = TNumEditValueType::vtNmFloat) {
  auto* e = new TNumEdit(parent);
  e->setObjectName(name);
  e->setDecimals(decimals);
  e->setMinValue(min);
  e->setMaxValue(max);
  e->setValueType(type);
  e->setFixedWidth(96);
  return e;
}

QStandardItem* NumberItem(double v, int decimals, const QString& mark = {}) {
  auto* item = new QStandardItem(Fixed(v, decimals) + mark);
  item->setData(v, kSortRole);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  item->setEditable(false);
  return item;
}

}  // namespace

TFormDesign::TFormDesign(CalcState& st, QWidget* parent) : QDialog(parent), st_(st) { BuildWindow(); }

double TFormDesign::ExpectedSlidingSpeed(double nved, double torque) {
  if (!(nved > 0) || !(torque > 0)) return 0;
  return 4.5e-4 * nved * std::cbrt(torque);
}

void TFormDesign::BuildWindow() {
  setObjectName("FormDesign");
  setWindowTitle(U("Подбор параметров передачи"));
  setProperty("HelpContext", kHelpContext);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* inputs = new QGroupBox(U("Исходные данные"), this);
  inputs->setObjectName("gbInputs");
  auto* grid = new QGridLayout(inputs);
  // Two blocks side by side: the load, speed, ratio and worm on the left, the rim material and
  // the worm's hardness on the right.
  int row = 0, block = 0;
  auto addRow = [&](QWidget* label, QWidget* field, QWidget* extra = nullptr) {
    const int c = block * 4;
    grid->addWidget(label, row, c);
    grid->addWidget(field, row, c + 1);
    if (extra) grid->addWidget(extra, row, c + 2);
    ++row;
  };
  auto nextBlock = [&] {
    block = 1;
    row = 0;
  };
  auto label = [&](const char* name, const char* text) {
    auto* l = new QLabel(U(text), inputs);
    l->setObjectName(name);
    return l;
  };

  cbLoad = new QComboBox(inputs);
  cbLoad->setObjectName("cbLoad");
  cbLoad->addItems({U("Расчетный момент на колесе, Н·м"), U("Мощность на колесе, кВт")});
  edtLoad = MakeNum(inputs, "edtLoad", 0.001, 1e7, 3);
  edtLoad->setValue(st_.Th > 0 ? st_.Th : 500);
  addRow(cbLoad, edtLoad);
  edtNved = MakeNum(inputs, "edtNved", 1, 100000, 3);
  edtNved->setValue(st_.NVed > 0 ? st_.NVed : 1500);
  addRow(label("lblNved", "Частота вращения червяка, об/мин"), edtNved);
  edtRatio = MakeNum(inputs, "edtRatio", 1, 1000, 3);
  edtRatio->setValue(st_.U > 0 ? st_.U : 20);
  addRow(label("lblRatio", "Передаточное число"), edtRatio);
  edtRatioTolerance = MakeNum(inputs, "edtRatioTolerance", 0, 50, 3);
  edtRatioTolerance->setValue(4);
  addRow(label("lblRatioTolerance", "Допуск передаточного числа, %"), edtRatioTolerance);
  const int firstBlockRows = row;
  nextBlock();

  edtMaterial = new QLineEdit(QString::fromStdString(st_.Mater_Gears), inputs);
  edtMaterial->setObjectName("edtMaterial");
  sbMaterial_Answer = new QToolButton(inputs);
  sbMaterial_Answer->setObjectName("sbMaterial_Answer");
  sbMaterial_Answer->setText(QStringLiteral("..."));
  sbMaterial_Answer->setToolTip(U("Выбор материала"));
  addRow(label("lblMaterial", "Материал венца колеса"), edtMaterial, sbMaterial_Answer);
  edtGroupMaterial = MakeNum(inputs, "edtGroupMaterial", 1, 3, 0, TNumEditValueType::vtNmInteger);
  edtGroupMaterial->setValue(st_.Mater_Group >= 1 && st_.Mater_Group <= 3 ? st_.Mater_Group : 1);
  addRow(label("lblGroupMaterial", "Группа материала"), edtGroupMaterial);
  edtSigmaHd = MakeNum(inputs, "edtSigmaHd", 1, 2000, 3);
  edtSigmaHd->setValue(st_.Sigma_Hd > 0 ? st_.Sigma_Hd : 200);
  addRow(label("lblSigmaHd", "Допускаемое контактное напряжение, МПа"), edtSigmaHd);
  edtSigmaFd = MakeNum(inputs, "edtSigmaFd", 1, 2000, 3);
  edtSigmaFd->setValue(st_.Sigma_Fd > 0 ? st_.Sigma_Fd : 70);
  addRow(label("lblSigmaFd", "Допускаемое напряжение изгиба, МПа"), edtSigmaFd);
  edtHRCHB = MakeNum(inputs, "edtHRCHB", 1, 700, 0, TNumEditValueType::vtNmInteger);
  edtHRCHB->setValue(st_.HRCHB > 0 ? st_.HRCHB : 45);
  addRow(label("lblHRCHB", "Твердость червяка, HRC или HB"), edtHRCHB);

  edtLife = MakeNum(inputs, "edtLife", 0, 1e7, 0);
  edtLife->setText(QString());
  edtLife->setToolTip(U("Пусто — срок службы не задан"));
  addRow(label("lblLife", "Срок службы, ч"), edtLife);
  edtDuty = new QLineEdit(inputs);
  edtDuty->setObjectName("edtDuty");
  edtDuty->setPlaceholderText(QStringLiteral("1:0.2;0.6:0.5;0.3:0.3"));
  edtDuty->setToolTip(U("Ступени нагружения Ti/T:ti/t; пусто — постоянная нагрузка"));
  addRow(label("lblDuty", "Режим нагружения"), edtDuty);
  edtPeak = MakeNum(inputs, "edtPeak", 0, 100, 2);
  edtPeak->setText(QString());
  edtPeak->setToolTip(U("Пусто — пиковая нагрузка не проверяется"));
  addRow(label("lblPeak", "Пиковый момент Tпик/T"), edtPeak);
  lblMaterialLaw = new QLabel(inputs);
  lblMaterialLaw->setObjectName("lblMaterialLaw");
  lblMaterialLaw->setWordWrap(true);
  // Up to four lines of the longest text; a wrapped label would otherwise get the height of one.
  lblMaterialLaw->setMinimumHeight(4 * lblMaterialLaw->fontMetrics().lineSpacing() + 4);
  lblMaterialLaw->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(lblMaterialLaw, row++, 4, 1, 4);

  const int secondBlockRows = row;
  block = 0;
  row = firstBlockRows;
  cbTypeWorm = new QComboBox(inputs);
  cbTypeWorm->setObjectName("cbTypeWorm");
  for (const WormTypeInfo& w : kWormTypes)
    cbTypeWorm->addItem(QString::fromUtf8(w.Item.data(), w.Item.size()));
  cbTypeWorm->setCurrentIndex(
      static_cast<int>(st_.TypeWorm) < cbTypeWorm->count() ? static_cast<int>(st_.TypeWorm) : 0);
  addRow(label("lblTypeWorm", "Вид червяка"), cbTypeWorm);
  EditGearStep = new QLineEdit(QStringLiteral("7-C"), inputs);
  EditGearStep->setObjectName("EditGearStep");
  addRow(label("lblGearStep", "Степень точности червяка и колеса"), EditGearStep);
  cbFan = new QCheckBox(U("С вентилятором на валу червяка"), inputs);
  cbFan->setObjectName("cbFan");
  grid->addWidget(cbFan, secondBlockRows, 4, 1, 3);
  grid->setColumnMinimumWidth(3, 24);
  grid->setColumnStretch(7, 1);

  btnSearch = new QPushButton(U("Подобрать"), this);
  btnSearch->setObjectName("btnSearch");
  btnSearch->setDefault(true);
  pbSearch = new QProgressBar(this);
  pbSearch->setObjectName("pbSearch");
  pbSearch->setVisible(false);
  lblSummary = new QLabel(this);
  lblSummary->setObjectName("lblSummary");
  lblSummary->setWordWrap(true);

  model_ = new QStandardItemModel(0, colCount, this);
  const char* const titles[colCount] = {"№", "Aw, мм",  "M, мм",    "Q",        "Z1",     "Z2",  "X",
                                        "U", "Vs, м/с", "Запас σH", "Запас σF", "tм, °C", "КПД", "Масло"};
  for (int c = 0; c < colCount; ++c) model_->setHeaderData(c, Qt::Horizontal, U(titles[c]));
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(kSortRole);
  grdPairs = new QTableView(this);
  grdPairs->setObjectName("grdPairs");
  grdPairs->setModel(sorted_);
  grdPairs->setSortingEnabled(true);
  grdPairs->sortByColumn(colRank, Qt::AscendingOrder);
  grdPairs->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPairs->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPairs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPairs->verticalHeader()->setVisible(false);
  grdPairs->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grdPairs->horizontalHeader()->setStretchLastSection(true);
  grdPairs->setMinimumSize(900, 260);

  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName("btnOk");
  btnOk->setEnabled(false);
  btnOk->setAutoDefault(false);
  btnCancel = new QPushButton(U("Отмена"), this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);

  grid->addWidget(btnSearch, secondBlockRows + 1, 4, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblSummary, 1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(inputs);
  lay->addWidget(grdPairs, 1);
  lay->addWidget(pbSearch);
  lay->addLayout(buttons);
  resize(sizeHint().expandedTo(QSize(1000, 640)));

  connect(btnSearch, &QPushButton::clicked, this, &TFormDesign::btnSearchClick);
  connect(sbMaterial_Answer, &QToolButton::clicked, this, &TFormDesign::sbMaterial_AnswerClick);
  // Typing into a material row takes the typed values as they stand.
  for (QLineEdit* e : {edtMaterial, static_cast<QLineEdit*>(edtGroupMaterial),
                       static_cast<QLineEdit*>(edtSigmaHd), static_cast<QLineEdit*>(edtSigmaFd)})
    connect(e, &QLineEdit::textEdited, this, [this] {
      catalogueRow_.reset();
      ShowMaterialLaw();
    });
  ShowMaterialLaw();
  connect(edtLife, &QLineEdit::textChanged, this, [this] { ShowMaterialLaw(); });
  connect(edtDuty, &QLineEdit::textChanged, this, [this] { ShowMaterialLaw(); });
  connect(edtPeak, &QLineEdit::textChanged, this, [this] { ShowMaterialLaw(); });
  connect(btnOk, &QPushButton::clicked, this, &TFormDesign::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grdPairs, &QTableView::doubleClicked, this, [this] {
    if (btnOk->isEnabled()) btnOkClick();
  });
  connect(grdPairs->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateOk(); });
}

void TFormDesign::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  QDialog::showEvent(e);
}

DesignInputs TFormDesign::Inputs() const {
  DesignInputs in;
  const double load = edtLoad->Value();
  if (cbLoad->currentIndex() == 1)
    in.power = load;
  else
    in.torque = load;
  in.speed = edtNved->Value();
  in.ratio = edtRatio->Value();
  in.ratioTolerance = edtRatioTolerance->Value();
  in.material.name = edtMaterial->text().toStdString();
  in.material.group = RoundHalfEven(edtGroupMaterial->Value());
  in.material.sigmaHd = edtSigmaHd->Value();
  in.material.sigmaFd = edtSigmaFd->Value();
  in.hardness = RoundHalfEven(edtHRCHB->Value());
  in.lifeHours = edtLife->Value();
  std::string dutyError;
  if (!ParseDutySteps(edtDuty->text().toStdString(), in.duty.Steps, dutyError)) in.duty.Steps.clear();
  // The peak limits are the catalogue row's (its yield and ultimate strengths): with typed stresses
  // the check is not made, and the line under the material says so.
  if (catalogueRow_) in.peakRatio = edtPeak->Value();
  if (catalogueRow_) {
    // As korvex-calc design --material: the row's group, name and limit, its allowables at each
    // pair's sliding speed.
    in.catalogue = catalogueRow_;
    in.material = {catalogueRow_->Group, 0, 0, catalogueRow_->VsMax, catalogueRow_->Name};
  }
  in.wormType = WormTypeOfItem(cbTypeWorm->currentIndex()).value_or(TTypeWorm::ZA);
  in.accuracy = EditGearStep->text().trimmed().toStdString();
  in.fan = cbFan->isChecked();
  in.top = 0;  // every feasible pair goes into the table
  return in;
}

void TFormDesign::btnSearchClick() {
  const DesignInputs in = Inputs();
  std::vector<std::string> problems;
  std::vector<DutyStep> steps;
  std::string dutyError;
  if (!ParseDutySteps(edtDuty->text().toStdString(), steps, dutyError)) problems.push_back(dutyError);
  for (std::string& p : DesignInputProblems(in)) problems.push_back(std::move(p));
  if (!problems.empty()) {
    QString text;
    for (const std::string& p : problems) text += TranslateQText(QString::fromStdString(p)) + "\n";
    QMessageBox box(QMessageBox::Warning, TranslateQText(windowTitle()), text.trimmed(), QMessageBox::Ok,
                    this);
    box.setObjectName("DesignInputMessage");
    box.exec();
    return;
  }
  btnSearch->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QElapsedTimer clock;
  clock.start();
  // The bar appears only when a search lasts longer than a blink.
  const DesignProgress progress = [this, &clock](size_t done, size_t total) {
    if (clock.elapsed() > 150) {
      pbSearch->setVisible(true);
      pbSearch->setRange(0, static_cast<int>(total));
      pbSearch->setValue(static_cast<int>(done));
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
  };
  const DesignContext ctx = PrepareDesignContext(in, st_.DllDir);
  answer_ = RunDesignSearch(ctx, progress);
  asked_ = in;
  QApplication::restoreOverrideCursor();
  pbSearch->setVisible(false);
  btnSearch->setEnabled(true);
  ShowAnswer();
}

void TFormDesign::ShowAnswer() {
  model_->removeRows(0, model_->rowCount());
  grdPairs->setSortingEnabled(false);
  if (!answer_.error.empty()) {
    lblSummary->setText(TranslateQText(U("Подбор невозможен: ")) + QString::fromStdString(answer_.error));
    UpdateOk();
    return;
  }
  for (size_t i = 0; i < answer_.candidates.size(); ++i) {
    const DesignCandidate& c = answer_.candidates[i];
    QList<QStandardItem*> row;
    QStandardItem* rank = NumberItem(static_cast<double>(i + 1), 0);
    rank->setData(static_cast<int>(i), kIndexRole);
    row << rank << NumberItem(c.point.aw.Aw, 0, c.point.aw.row == 2 ? QStringLiteral("*") : QString())
        << NumberItem(c.point.M, 2)
        << NumberItem(c.point.quotient.Q, 1, c.point.quotient.first ? QString() : "*")
        << NumberItem(c.point.Z1, 0) << NumberItem(c.point.Z2, 0) << NumberItem(c.point.X, 3)
        << NumberItem(c.U, 2) << NumberItem(c.Vs, 2) << NumberItem(c.KHSave, 3) << NumberItem(c.KFSave, 3)
        << NumberItem(c.Tr, 1) << NumberItem(c.Kpd, 3);
    auto* oil = new QStandardItem(QString::fromStdString(c.Oil));
    oil->setData(QString::fromStdString(c.Oil), kSortRole);
    oil->setEditable(false);
    row << oil;
    model_->appendRow(row);
  }
  grdPairs->setSortingEnabled(true);
  grdPairs->sortByColumn(colRank, Qt::AscendingOrder);

  QString text =
      TranslateQText(U("Проверено пар: %1, подходят: %2")).arg(answer_.evaluated).arg(answer_.feasible);
  if (!answer_.candidates.empty()) {
    text += ". " + TranslateQText(U("* — второй ряд Aw, второе предпочтение q."));
    grdPairs->selectRow(0);
  } else if (answer_.evaluated == 0) {
    text +=
        ". " + TranslateQText(U("При этом передаточном числе в ряду нет пар с коэффициентом смещения −1…1."));
  } else if (const std::optional<DesignReject> why = LargestPairsStoppedBy(answer_)) {
    text += ". " + TranslateQText(U("Самые большие пары (Aw = %1 мм) остановлены: %2."))
                       .arg(Fixed(answer_.largestAw, 0), TranslateQText(U(DesignRejectText(*why))));
  }
  lblSummary->setText(text);
  UpdateOk();
}

std::optional<DesignChoice> TFormDesign::Selected() const {
  const QModelIndexList rows =
      grdPairs->selectionModel() ? grdPairs->selectionModel()->selectedRows(colRank) : QModelIndexList();
  if (rows.isEmpty()) return std::nullopt;
  const QVariant index = sorted_->data(rows.first(), kIndexRole);
  if (!index.isValid()) return std::nullopt;
  const size_t i = static_cast<size_t>(index.toInt());
  if (i >= answer_.candidates.size()) return std::nullopt;
  return DesignChoice{asked_, answer_.candidates[i]};
}

void TFormDesign::UpdateOk() { btnOk->setEnabled(Selected().has_value()); }

void TFormDesign::btnOkClick() {
  choice_ = Selected();
  if (choice_) accept();
}

void TFormDesign::sbMaterial_AnswerClick() {
  MaterialRequest request;
  request.current = {RoundHalfEven(edtGroupMaterial->Value()), edtMaterial->text().toStdString(),
                     edtSigmaHd->Value(), edtSigmaFd->Value()};
  request.Hardness = RoundHalfEven(edtHRCHB->Value());
  const double torque = cbLoad->currentIndex() == 1 && edtRatio->Value() > 0 && edtNved->Value() > 0
                            ? 9550 * edtLoad->Value() * edtRatio->Value() / edtNved->Value()
                            : edtLoad->Value();
  request.Vs = ExpectedSlidingSpeed(edtNved->Value(), torque);
  // The design window's own run mode: the pick touches neither the stage nor the result file.
  RunMode mode;
  const PickResult pick = CalcSession(st_, mode).PickMaterial(request, picker_);
  if (pick.status == PickStatus::ConversionError) {
    QMessageBox box(QMessageBox::Critical, TranslateQText(U("Ошибка")), QString::fromStdString(pick.message),
                    QMessageBox::Ok, this);
    box.setObjectName("ErrorMessage");
    box.exec();
    return;
  }
  if (pick.status != PickStatus::Accepted) return;
  edtMaterial->setText(QString::fromStdString(pick.picked.Name));
  if (pick.picked.Group >= 1 && pick.picked.Group <= 3) edtGroupMaterial->setValue(pick.picked.Group);
  edtSigmaHd->setValue(pick.picked.SigmaHd);
  edtSigmaFd->setValue(pick.picked.SigmaFd);
  // The catalogue row the pick took: a row of that designation whose allowables at the speed
  // handed to the picker are the ones it gave (the picker writes them with 3 decimals). Stresses
  // edited in the picker match no row and are used as typed.
  catalogueRow_.reset();
  std::string dir = st_.DllDir;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  const MaterialCatalogue cat = LoadMaterialCatalogue(dir + kMaterialCatalogueFile);
  const int hrc = HardnessToHrc(request.Hardness);
  for (const RimMaterial& row : cat.rows) {
    if (!FindMaterial(MaterialCatalogue{{row}, {}}, pick.picked.Name).row) continue;
    AllowableConditions c;
    c.Vs = request.Vs;
    c.WormHrc = hrc;
    const AllowableStresses a = AllowableFor(row, c);
    if (row.Group == pick.picked.Group && MaterialTextNumber(a.SigmaHd) == pick.picked.SigmaHd &&
        MaterialTextNumber(a.SigmaFd) == pick.picked.SigmaFd) {
      catalogueRow_ = row;
      break;
    }
  }
  ShowMaterialLaw();
}

void TFormDesign::ShowMaterialLaw() {
  // The worm shaft's deflection is checked over the span the handbooks propose for each pair.
  const QString span =
      " " + TranslateQText(U("Прогиб червяка — при расстоянии между опорами, равном наибольшему "
                             "диаметру колеса daM2 каждой пары."));
  const double peak = edtPeak->Value();
  if (!catalogueRow_) {
    QString text = TranslateQText(U("Допускаемые напряжения — как заданы, для каждой пары."));
    if (peak > 0)
      text += " " +
              TranslateQText(U("Пиковая нагрузка не проверяется: ее пределы даются по материалу каталога."));
    lblMaterialLaw->setText(text + span);
    return;
  }
  QString text =
      TranslateQText(U("Допускаемые напряжения — по каталогу материалов (%1%2) при скорости "
                       "скольжения каждой пары, до %3 м/с"))
          .arg(QString::fromStdString(catalogueRow_->Name),
               catalogueRow_->Casting.empty() ? QString()
                                              : ", " + QString::fromStdString(catalogueRow_->Casting),
               Fixed(catalogueRow_->VsMax, 1));
  const double life = edtLife->Value();
  std::vector<DutyStep> steps;
  std::string error;
  const bool stepsRead = ParseDutySteps(edtDuty->text().toStdString(), steps, error);
  if (!(life > 0)) {
    text += TranslateQText(U("; срок службы не задан (KHL = KFL = 1)."));
  } else {
    text += TranslateQText(U("; срок службы %1 ч, KHL и KFL по частоте вращения колеса каждой пары"))
                .arg(Fixed(life, 0));
    if (!stepsRead)
      text += TranslateQText(U(", режим нагружения не прочитан."));
    else if (steps.empty())
      text += TranslateQText(U(", нагрузка постоянная."));
    else
      text += TranslateQText(U(", режим нагружения %1.")).arg(QString::fromStdString(DutyStepsText(steps)));
  }
  if (peak > 0)
    text +=
        " " +
        TranslateQText(U("Пиковая нагрузка Tпик/T = %1 — по пределам группы материала.")).arg(Fixed(peak, 2));
  lblMaterialLaw->setText(text + span);
}

}  // namespace korvex
