#include "geometry/ui/dlg_input_q.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "geometry/geometry_inputs.h"
#include "support/ui/tnumedit.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {
constexpr QSize kClientSize(431, 353);
}

TdlgInputQ::TdlgInputQ(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgInputQ");
  setWindowTitle("Ввод коэффициента диаметра червяка");
  setProperty("HelpContext", 514);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  dbgQ = new QTableWidget(int(kQuotientRows.size()), 2, this);
  dbgQ->setObjectName("dbgQ");
  dbgQ->setHorizontalHeaderLabels({"Модуль", "Коэффициент диаметра червяка"});
  dbgQ->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgQ->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgQ->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgQ->verticalHeader()->hide();
  dbgQ->setWordWrap(false);
  dbgQ->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dbgQ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < int(kQuotientRows.size()); ++r) {
    auto* m = new QTableWidgetItem(QString::fromStdString(RowModulesText(kQuotientRows[r])));
    auto* q = new QTableWidgetItem(QString::fromStdString(RowQuotientsText(kQuotientRows[r])));
    m->setTextAlignment(Qt::AlignCenter);
    q->setTextAlignment(Qt::AlignCenter);
    dbgQ->setItem(r, 0, m);
    dbgQ->setItem(r, 1, q);
  }
  dbgQ->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  dbgQ->horizontalHeader()->setStretchLastSection(true);
  dbgQ->resizeColumnsToContents();
  dbgQ->resizeRowsToContents();
  dbgQ->setContextMenuPolicy(Qt::CustomContextMenu);
  dbgQ->viewport()->installEventFilter(this);

  memoNote = new QPlainTextEdit(this);
  memoNote->setObjectName("memoNote");
  memoNote->setReadOnly(true);
  memoNote->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoNote->setFocusPolicy(Qt::NoFocus);
  memoNote->setPlainText(
      "Все приведенные в  таблице  значения  коэффициента диаметра\n"
      "червяка q  разрешено применять при  числе витков червяка\n"
      "Z1 = 1, 2  и 4; при q = 18 и 25 допустимо только одно значение Z1 = 1.");

  lblQ = new QLabel("Коэффициент диаметра червяка", this);
  lblQ->setObjectName("lblQ");
  edtQ = new TNumEdit(this);
  edtQ->setObjectName("edtQ");
  edtQ->setDecimals(kLimitsQ.Decimals);
  edtQ->setMinimumWidth(90);
  edtQ->setRangeHint(QStringLiteral("больше 0"));
  edtQ->setContextMenuPolicy(Qt::CustomContextMenu);
  edtQ->installEventFilter(this);
  lblQ->setBuddy(edtQ);

  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Отмена", this);
  btnCancel->setObjectName("btnCancel");

  pmQ = new QMenu(this);
  pmQ->setObjectName("pmQ");

  auto* qRow = new QHBoxLayout;
  qRow->addWidget(lblQ);
  qRow->addWidget(edtQ);
  qRow->addStretch();
  qRow->addWidget(btnOk);
  qRow->addWidget(btnCancel);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(10, 10, 10, 10);
  top->addWidget(dbgQ);
  top->addSpacing(6);
  top->addWidget(memoNote);
  top->addStretch(1);
  top->addLayout(qRow);

  connect(dbgQ, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmQPopupAt(dbgQ->viewport()->mapToGlobal(p)); });
  connect(edtQ, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmQPopupAt(edtQ->mapToGlobal(p)); });
  connect(pmQ, &QMenu::triggered, this, &TdlgInputQ::pmQItemClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TdlgInputQ::SelectedRow() const {
  const QModelIndexList rows = dbgQ->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TdlgInputQ::showEvent(QShowEvent* e) {
  TranslateWindow(this);
  dbgQ->resizeColumnsToContents();
  for (int c = 0; c < dbgQ->columnCount(); ++c) dbgQ->setColumnWidth(c, dbgQ->columnWidth(c) + 16);
  // The grid shows all rows without scrolling; the window grows only where the texts need it.
  const int gridWidth = dbgQ->horizontalHeader()->length() + 2 * dbgQ->frameWidth();
  const int gridHeight =
      dbgQ->horizontalHeader()->height() + dbgQ->verticalHeader()->length() + 2 * dbgQ->frameWidth();
  dbgQ->setMinimumWidth(gridWidth);
  dbgQ->setFixedHeight(gridHeight);
  const QFontMetrics fm(memoNote->font());
  int noteWidth = 0;
  const QStringList lines = memoNote->toPlainText().split('\n');
  for (const QString& l : lines) noteWidth = std::max(noteWidth, fm.horizontalAdvance(l));
  memoNote->setMinimumWidth(noteWidth + 2 * memoNote->frameWidth() + 12);
  memoNote->setFixedHeight(fm.lineSpacing() * int(lines.size()) + 2 * memoNote->frameWidth() + 12);
  if (layout()) layout()->activate();
  setFixedSize(sizeHint().expandedTo(kClientSize));
  if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());

  dbgQ->selectRow(QuotientRowFor(module_));
  QDialog::showEvent(e);
}

bool TdlgInputQ::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    const auto* me = static_cast<QMouseEvent*>(e);
    if (watched == dbgQ->viewport()) {
      pmQPopupAt(dbgQ->viewport()->mapToGlobal(me->position().toPoint()));
      return true;
    }
    if (watched == edtQ) {
      pmQPopupAt(edtQ->mapToGlobal(me->position().toPoint()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TdlgInputQ::pmQPopup() {
  pmQ->clear();
  const int row = SelectedRow();
  if (row < 0) return;
  for (const SeriesQuotient& q : kQuotientRows[static_cast<size_t>(row)].Quotients)
    pmQ->addAction(QString::fromStdString(QuotientText(q)))->setData(q.Q);
}

void TdlgInputQ::pmQPopupAt(const QPoint& globalPos) {
  pmQPopup();
  if (!pmQ->isEmpty()) pmQ->popup(globalPos);
}

void TdlgInputQ::pmQItemClick(QAction* item) { edtQ->setValue(item->data().toDouble()); }

}  // namespace korvex
