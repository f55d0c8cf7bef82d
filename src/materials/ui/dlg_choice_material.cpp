#include "materials/ui/dlg_choice_material.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "data/catalogue_files.h"
#include "support/field_text.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"
#include "thermal/ui/dlg_choice_oil.h"

namespace korvex {

namespace {

QString Num(double v, int decimals) { return QString::fromStdString(RealFieldText(v, decimals)); }

QString Tr(const char* text) { return TranslateQText(QString::fromUtf8(text)); }

/// A phrase inside the line: the dictionary may hold it capitalised, as a caption elsewhere.
QString InSentence(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toLower();
  return text;
}

}  // namespace

TdlgChoiceMaterial::TdlgChoiceMaterial(const std::string& cataloguePath, PickRequest request, QWidget* parent)
    : QDialog(parent), request_(std::move(request)) {
  setObjectName(QStringLiteral("dlgChoiceMaterial"));
  setWindowTitle(QStringLiteral("Выбор материала венца червячного колеса"));
  setModal(true);

  lblConditions = new QLabel(this);
  lblConditions->setObjectName(QStringLiteral("lblConditions"));

  model_ = new QStandardItemModel(0, colCount, this);
  const char* titles[colCount] = {"Материал",
                                  "Способ отливки",
                                  "Механические свойства, МПа|σв",
                                  "Механические свойства, МПа|σт (σви)",
                                  "Группа",
                                  "Допускаемые напряжения, МПа|[σ]H",
                                  "Допускаемые напряжения, МПа|[σ]F",
                                  "Vs наиб., м/с"};
  for (int c = 0; c < colCount; ++c) model_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titles[c]));
  grdMaterials = new QTableView(this);
  grdMaterials->setObjectName(QStringLiteral("grdMaterials"));
  GridHeader = new TTwoLevelHeader(grdMaterials);
  grdMaterials->setHorizontalHeader(GridHeader);
  grdMaterials->setModel(model_);
  grdMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdMaterials->setSelectionMode(QAbstractItemView::SingleSelection);
  grdMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMaterials->verticalHeader()->hide();
  grdMaterials->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  grdMaterials->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdMaterials->setAlternatingRowColors(true);

  lblFindings = new QLabel(this);
  lblFindings->setObjectName(QStringLiteral("lblFindings"));
  lblFindings->setWordWrap(true);
  lblFindings->setStyleSheet(QStringLiteral("color: #c00000;"));

  auto* lblSigmaHd = new QLabel(QStringLiteral("Допускаемые напряжения по контакту [σ]H, МПа"), this);
  lblSigmaHd->setObjectName(QStringLiteral("lblSigmaHd"));
  auto* lblSigmaFd = new QLabel(QStringLiteral("Допускаемые напряжения по изгибу [σ]F, МПа"), this);
  lblSigmaFd->setObjectName(QStringLiteral("lblSigmaFd"));
  edtSigmaHd = new TNumEdit(this);
  edtSigmaHd->setObjectName(QStringLiteral("edtSigmaHd"));
  edtSigmaFd = new TNumEdit(this);
  edtSigmaFd->setObjectName(QStringLiteral("edtSigmaFd"));
  for (TNumEdit* e : {edtSigmaHd, edtSigmaFd}) {
    e->setDecimals(3);
    e->setFixedWidth(100);
  }

  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* fields = new QGridLayout;
  fields->addWidget(lblSigmaHd, 0, 0);
  fields->addWidget(edtSigmaHd, 0, 1);
  fields->addWidget(lblSigmaFd, 1, 0);
  fields->addWidget(edtSigmaFd, 1, 1);
  fields->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblConditions);
  layout->addWidget(grdMaterials, 1);
  layout->addWidget(lblFindings);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  resize(840, 600);  // the stress bands whole beside the speed limit, in Russian too

  connect(btnOk, &QPushButton::clicked, this, &TdlgChoiceMaterial::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtSigmaHd, &TNumEdit::Change, this, &TdlgChoiceMaterial::edtSigmaChange);
  connect(edtSigmaFd, &TNumEdit::Change, this, &TdlgChoiceMaterial::edtSigmaChange);
  connect(grdMaterials, &QTableView::doubleClicked, this, [this] {
    if (btnOk->isEnabled()) btnOkClick();
  });

  catalogue_ = LoadMaterialCatalogue(cataloguePath);
  FillGrid();
  connect(grdMaterials->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TdlgChoiceMaterial::grdMaterialsRowChange);
  if (!catalogue_.rows.empty()) SelectRow(static_cast<int>(RequestedRow(catalogue_, request_).value_or(0)));
  grdMaterialsRowChange();
}

void TdlgChoiceMaterial::FillGrid() {
  stresses_.clear();
  for (const RimMaterial& m : catalogue_.rows) {
    const AllowableStresses a = AllowableForRequest(m, request_);
    stresses_.push_back(a);
    QList<QStandardItem*> row;
    // The casting method reads in the interface's language; the catalogue keeps its own text.
    row << new QStandardItem(QString::fromStdString(m.Name)) << new QStandardItem(Tr(m.Casting.c_str()))
        << new QStandardItem(Num(m.SigmaB, 1)) << new QStandardItem(Num(m.SigmaT, 1))
        << new QStandardItem(QString::number(m.Group)) << new QStandardItem(Num(a.SigmaHd, 1))
        << new QStandardItem(Num(a.SigmaFd, 1)) << new QStandardItem(Num(m.VsMax, 1));
    for (int c = colSigmaB; c < colCount; ++c) row[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row[colGroup]->setTextAlignment(Qt::AlignCenter);
    if (!a.findings.empty())
      for (QStandardItem* it : row) it->setForeground(QColor(0xc0, 0, 0));
    model_->appendRow(row);
  }
  // Designation, casting method, group and speed limit as wide as their texts, the stresses share
  // the rest (their bands need the room of two columns each).
  QHeaderView* h = grdMaterials->horizontalHeader();
  for (int c = colSigmaB; c < colCount; ++c) h->setSectionResizeMode(c, QHeaderView::Stretch);
  for (int c : {int(colName), int(colCasting), int(colGroup), int(colVsMax)})
    h->setSectionResizeMode(c, QHeaderView::ResizeToContents);

  QString conditions = Tr("Скорость скольжения") + QStringLiteral(" Vs = ") + Num(request_.Vs, 3) + " " +
                       Tr("м/с") + QStringLiteral("; ") + InSentence(Tr("твердость витков червяка")) + " " +
                       QString::number(request_.WormHrc) + " HRC";
  if (request_.values.Hardness > 100)
    conditions += QStringLiteral(" (HB ") + QString::number(request_.values.Hardness) + ")";
  // No life is handed over: the life factors are 1, the stresses of the base numbers of cycles.
  conditions += QStringLiteral("; ") + Tr("без учета ресурса") + QStringLiteral(" (KHL = KFL = 1)");
  lblConditions->setText(conditions);
}

int TdlgChoiceMaterial::SelectedRow() const {
  if (catalogue_.rows.empty()) return -1;
  const QModelIndex i = grdMaterials->currentIndex();
  return i.isValid() ? i.row() : 0;
}

void TdlgChoiceMaterial::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  grdMaterials->setCurrentIndex(model_->index(row, colName));
  grdMaterials->selectRow(row);
  grdMaterials->scrollTo(model_->index(row, colName));
}

void TdlgChoiceMaterial::grdMaterialsRowChange() {
  QStringList lines;
  if (!request_.error.empty()) lines << TranslateQText(QString::fromStdString(request_.error));
  const int row = SelectedRow();
  if (row < 0) {
    lines << TranslateQText(QString::fromStdString(catalogue_.error));
    edtSigmaHd->setText(QString());
    edtSigmaFd->setText(QString());
  } else {
    const AllowableStresses& a = stresses_[static_cast<size_t>(row)];
    for (const AllowableFinding& f : a.findings)
      lines << TranslateQText(QString::fromStdString(FindingText(f)));
    edtSigmaHd->setText(Num(a.SigmaHd, 3));
    edtSigmaFd->setText(Num(a.SigmaFd, 3));
  }
  lblFindings->setText(lines.join('\n'));
  lblFindings->setVisible(!lines.isEmpty());
  edtSigmaChange();
}

void TdlgChoiceMaterial::edtSigmaChange() {
  btnOk->setEnabled(SelectedRow() >= 0 && edtSigmaHd->Value() > 0 && edtSigmaFd->Value() > 0);
}

void TdlgChoiceMaterial::btnOkClick() {
  const int row = SelectedRow();
  if (row < 0 || !btnOk->isEnabled()) return;
  picked_ = PickedMaterialText(catalogue_.rows[static_cast<size_t>(row)], request_, edtSigmaHd->Value(),
                               edtSigmaFd->Value());
  accept();
}

void TdlgChoiceMaterial::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  QDialog::showEvent(e);
}

}  // namespace korvex
