#include "thermal/ui/dlg_choice_oil.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "data/calc_state.h"
#include "data/catalogue_files.h"
#include "support/field_text.h"
#include "support/numtext.h"

namespace korvex {

namespace {

QString Num(double v, int decimals) { return QString::fromStdString(RealFieldText(v, decimals)); }

}  // namespace

// ---------------------------------------------------------------- TTwoLevelHeader

TTwoLevelHeader::TTwoLevelHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setObjectName(QStringLiteral("GridHeader"));
  setDefaultAlignment(Qt::AlignCenter);
}

QString TTwoLevelHeader::Title(int logical) const {
  return model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
}

QString TTwoLevelHeader::Group(int logical) const {
  const QString t = Title(logical);
  const int bar = t.indexOf(QLatin1Char('|'));
  return bar < 0 ? QString() : t.left(bar);
}

QString TTwoLevelHeader::Name(int logical) const {
  const QString t = Title(logical);
  const int bar = t.indexOf(QLatin1Char('|'));
  return bar < 0 ? t : t.mid(bar + 1);
}

void TTwoLevelHeader::TranslateTexts() {
  if (!model()) return;
  for (int c = 0; c < model()->columnCount(); ++c) {
    const QString g = Group(c), n = Name(c);
    const QString title =
        g.isEmpty() ? TranslateQText(n) : TranslateQText(g) + QLatin1Char('|') + TranslateQText(n);
    if (title != Title(c)) model()->setHeaderData(c, Qt::Horizontal, title);
  }
}

QSize TTwoLevelHeader::sectionSizeFromContents(int logical) const {
  // The lower title sets the width; a group band is shared by its columns.
  const QFontMetrics fm(font());
  int w = fm.horizontalAdvance(Name(logical)) + 16;
  const QString g = Group(logical);
  if (!g.isEmpty()) {
    int members = 0;
    for (int c = 0; c < count(); ++c) members += Group(c) == g;
    w = std::max(w, (fm.horizontalAdvance(g) + 16 + members - 1) / std::max(members, 1));
  }
  return {w, fm.height() + 8};
}

QSize TTwoLevelHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  const QFontMetrics fm(font());
  s.setHeight(std::max(s.height(), fm.height() + 8) * 2);
  return s;
}

void TTwoLevelHeader::PaintCell(QPainter* painter, const QRect& rect, const QString& text,
                                int logical) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logical;
  opt.text = text;
  opt.textAlignment = Qt::AlignCenter;
  opt.position = QStyleOptionHeader::Middle;
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

void TTwoLevelHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  if (!rect.isValid()) return;
  const QString group = Group(logical);
  painter->save();
  painter->setClipRect(rect);
  if (group.isEmpty()) {
    PaintCell(painter, rect, Name(logical), logical);
  } else {
    // The band spans the neighbouring visible columns of the same group.
    int first = visualIndex(logical), last = first;
    while (first > 0 && Group(logicalIndex(first - 1)) == group) --first;
    while (last + 1 < count() && Group(logicalIndex(last + 1)) == group) ++last;
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    const int half = rect.height() / 2;
    PaintCell(painter, QRect(left, rect.top(), right - left, half), group, logical);
    PaintCell(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
              Name(logical), logical);
  }
  painter->restore();
}

// ---------------------------------------------------------------- TViscosityPlot

TViscosityPlot::TViscosityPlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ViscosityPlot"));
  setMinimumSize(300, 160);
}

void TViscosityPlot::SetOil(const OilRecord* oil, double recVt50) {
  hasOil_ = oil != nullptr;
  if (oil) law_ = OilLawOf(*oil);
  grade_ = oil ? QString::fromStdString(oil->MARK_OIL) : QString();
  recVt50_ = recVt50;
  update();
}

double TViscosityPlot::ViscosityAt(double T) const {
  if (!hasOil_ || T <= 0) return 0;
  const double v = OilLawViscosity(law_, T);
  return std::isfinite(v) ? v : 0;
}

void TViscosityPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().base());
  const QFontMetrics fm(font());
  const QRectF area(fm.horizontalAdvance(QStringLiteral("10000")) + 14, fm.height() + 8,
                    width() - fm.horizontalAdvance(QStringLiteral("10000")) - 28,
                    height() - 3 * fm.height() - 16);
  if (area.width() < 40 || area.height() < 40) return;

  // Samples of the curve every degree; a law that gives nothing usable draws no curve.
  constexpr double t0 = 20, t1 = 120;
  std::vector<QPointF> pts;
  double vmin = 1e300, vmax = 0;
  for (int t = int(t0); t <= int(t1); ++t) {
    const double v = ViscosityAt(t);
    if (v > 0) {
      pts.emplace_back(t, v);
      vmin = std::min(vmin, v);
      vmax = std::max(vmax, v);
    }
  }
  if (recVt50_ > 0) {
    vmin = std::min(vmin, recVt50_);
    vmax = std::max(vmax, recVt50_);
  }
  if (vmax <= 0) {
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, TranslateQText(QStringLiteral("Нет данных о вязкости масла")));
    return;
  }
  // Logarithmic scale over whole decades.
  const double lo = std::pow(10.0, std::floor(std::log10(vmin)));
  const double hi = std::pow(10.0, std::ceil(std::log10(vmax * 1.0001)));
  auto X = [&](double t) { return area.left() + (t - t0) / (t1 - t0) * area.width(); };
  auto Y = [&](double v) {
    return area.bottom() -
           (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) * area.height();
  };

  const QColor grid(215, 220, 228), ink = palette().color(QPalette::Text);
  p.setPen(QPen(grid, 1));
  for (double d = lo; d <= hi * 1.0001; d *= 10) {
    for (int k = 1; k < 10 && d * k <= hi * 1.0001; ++k)
      p.drawLine(QPointF(area.left(), Y(d * k)), QPointF(area.right(), Y(d * k)));
  }
  for (int t = 20; t <= 120; t += 10) p.drawLine(QPointF(X(t), area.top()), QPointF(X(t), area.bottom()));
  p.setPen(QPen(ink, 1));
  p.drawRect(area);
  for (double d = lo; d <= hi * 1.0001; d *= 10) {
    const QString s = Num(d, 0);
    p.drawText(QPointF(area.left() - fm.horizontalAdvance(s) - 4, Y(d) + fm.ascent() / 2.0 - 1), s);
  }
  for (int t = 20; t <= 120; t += 20) {
    const QString s = QString::number(t);
    p.drawText(QPointF(X(t) - fm.horizontalAdvance(s) / 2.0, area.bottom() + fm.ascent() + 3), s);
  }
  const QString xTitle = TranslateQText(QStringLiteral("Температура, °C"));
  // The axis title goes on its own line under the tick labels, whole within the widget.
  p.drawText(
      QPointF(area.right() - fm.horizontalAdvance(xTitle), area.bottom() + fm.height() + 3 + fm.ascent()),
      xTitle);
  p.drawText(QPointF(4, fm.ascent() + 2), TranslateQText(QStringLiteral("Вязкость, мм²/с")));

  if (pts.size() >= 2) {
    QPainterPath path(QPointF(X(pts[0].x()), Y(pts[0].y())));
    for (size_t i = 1; i < pts.size(); ++i) path.lineTo(X(pts[i].x()), Y(pts[i].y()));
    p.setPen(QPen(QColor(0, 80, 170), 2));
    p.drawPath(path);
    // The curve is named by its oil, at its right end above the line.
    if (!grade_.isEmpty()) {
      const QPointF end(X(pts.back().x()), Y(pts.back().y()));
      p.drawText(QPointF(end.x() - fm.horizontalAdvance(grade_) - 2, end.y() - 6), grade_);
    }
  }
  if (recVt50_ > 0) {
    const QPointF m(X(50), Y(recVt50_));
    p.setPen(QPen(QColor(200, 40, 30), 1.5));
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(m, 4, 4);
    p.setPen(QPen(QColor(200, 40, 30), 1, Qt::DashLine));
    p.drawLine(QPointF(X(50), area.bottom()), m);
    const QString s =
        TranslateQText(QStringLiteral("рекомендуемая при 50°C: %1 мм²/с")).arg(Num(recVt50_, 0));
    p.setPen(QColor(200, 40, 30));
    p.drawText(QPointF(m.x() + 8, m.y() - 6), s);
  }
}

// ---------------------------------------------------------------- TdlgChoiceOil

TdlgChoiceOil::TdlgChoiceOil(CalcState& st, const std::string& cataloguePath, QWidget* parent)
    : QDialog(parent), st_(st) {
  setObjectName(QStringLiteral("dlgChoiceOil"));
  setWindowTitle(QStringLiteral("Выбор масла для смазки передачи"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  pcView = new QTabWidget(this);
  pcView->setObjectName(QStringLiteral("pcView"));
  layout->addWidget(pcView, 1);

  model_ = new QStandardItemModel(0, 4, this);
  model_->setObjectName(QStringLiteral("mdBase"));
  // The "c" in "маcла" is a Latin letter, as the dictionary knows the title.
  model_->setHeaderData(colMark, Qt::Horizontal,
                        QStringLiteral("Марка ма") + QLatin1Char('c') + QStringLiteral("ла"));
  model_->setHeaderData(colVt50, Qt::Horizontal, QStringLiteral("Вязкость, мм²/с|50°C"));
  model_->setHeaderData(colVt100, Qt::Horizontal, QStringLiteral("Вязкость, мм²/с|100°C"));
  model_->setHeaderData(colNote, Qt::Horizontal, QStringLiteral("Примечание"));

  DBGridEH1 = new QTableView(pcView);
  DBGridEH1->setObjectName(QStringLiteral("DBGridEH1"));
  GridHeader = new TTwoLevelHeader(DBGridEH1);
  DBGridEH1->setHorizontalHeader(GridHeader);
  DBGridEH1->setModel(model_);
  DBGridEH1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridEH1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridEH1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridEH1->verticalHeader()->hide();
  DBGridEH1->verticalHeader()->setDefaultSectionSize(DBGridEH1->fontMetrics().height() + 6);
  GridHeader->setSectionResizeMode(QHeaderView::Interactive);
  GridHeader->setStretchLastSection(true);
  // The selection stays visible when the grid loses the focus.
  QPalette pal = DBGridEH1->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  DBGridEH1->setPalette(pal);
  pcView->addTab(DBGridEH1, QStringLiteral("Каталог масел"));

  ViscosityPlot = new TViscosityPlot(pcView);
  pcView->addTab(ViscosityPlot, QStringLiteral("Вязкость от температуры"));

  auto* info = new QFrame(this);
  info->setObjectName(QStringLiteral("pnlInfo"));
  info->setFrameShape(QFrame::Panel);
  info->setFrameShadow(QFrame::Sunken);
  auto* infoLayout = new QVBoxLayout(info);
  infoLayout->setContentsMargins(6, 4, 6, 4);
  lblInfo = new QLabel(info);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  lblInfo->setMinimumHeight(2 * lblInfo->fontMetrics().height() + 4);
  infoLayout->addWidget(lblInfo);
  layout->addWidget(info);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnOk, btnCancel}) {
    b->setMinimumWidth(std::max(80, b->sizeHint().width()));
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] {
    btnOkClick();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(DBGridEH1, &QTableView::doubleClicked, this, [this] { DBGridEH1DblClick(); });

  // LoadCatalogue: every record in file order; an unreadable catalogue is reported and the grid
  // stays empty.
  table_ = LoadCatalogue(cataloguePath);
  for (const OilRecord& oil : table_.rows) {
    QList<QStandardItem*> row;
    row << new QStandardItem(QString::fromStdString(oil.MARK_OIL)) << new QStandardItem(Num(oil.VT_50, 3))
        << new QStandardItem(Num(oil.VT_100, 3)) << new QStandardItem(QString::fromStdString(oil.NOTE));
    row[colVt50]->setTextAlignment(Qt::AlignCenter);
    row[colVt100]->setTextAlignment(Qt::AlignCenter);
    model_->appendRow(row);
  }
  DBGridEH1->resizeColumnsToContents();
  for (int c = colMark; c <= colVt100; ++c)
    GridHeader->resizeSection(
        c, std::max(GridHeader->sectionSize(c), GridHeader->sectionSizeFromContents(c).width()));
  connect(DBGridEH1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { UpdatePlot(); });
  SelectRow(0);

  // A dialog frame: the design's client area, grown only where this platform's fonts need it.
  setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(sizeHint()));
}

int TdlgChoiceOil::SelectedRow() const {
  const QModelIndex i = DBGridEH1->currentIndex();
  return i.isValid() ? i.row() : 0;
}

void TdlgChoiceOil::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  DBGridEH1->selectRow(row);
  DBGridEH1->setCurrentIndex(model_->index(row, colMark));
  DBGridEH1->scrollTo(model_->index(row, colMark));
  UpdatePlot();
}

void TdlgChoiceOil::UpdatePlot() {
  const int row = SelectedRow();
  ViscosityPlot->SetOil(row < int(table_.rows.size()) ? &table_.rows[size_t(row)] : nullptr, st_.RecVt50);
}

void TdlgChoiceOil::FitColumns() {
  // Columns share the grid's width: the grade and the note take what the viscosities leave.
  const int avail = DBGridEH1->viewport()->width();
  if (avail <= 0) return;
  const QFontMetrics fm(DBGridEH1->font());
  const int visc = std::max(GridHeader->sectionSizeFromContents(colVt100).width(),
                            fm.horizontalAdvance(QStringLiteral("0000.00")) + 16);
  const int rest = std::max(avail - 2 * visc, 120);
  GridHeader->resizeSection(colVt50, visc);
  GridHeader->resizeSection(colVt100, visc);
  GridHeader->resizeSection(colMark, rest * 55 / 100);
  GridHeader->resizeSection(colNote, rest - rest * 55 / 100);
}

void TdlgChoiceOil::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FitColumns();
}

void TdlgChoiceOil::showEvent(QShowEvent* e) {
  FormShow();
  if (QWidget* p = parentWidget(); !p)
    if (QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
  if (layout()) layout()->activate();
  FitColumns();
}

void TdlgChoiceOil::FormShow() {
  TranslateWindow(this);
  // An unreadable catalogue is reported the first time the oils are asked for, over the dialog.
  if (!table_.error.empty() && !errorReported_) {
    errorReported_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          QMessageBox box(QMessageBox::Critical, TranslateQText(QStringLiteral("Ошибка")),
                          TranslateQText(QString::fromStdString(table_.error)), QMessageBox::Ok, this);
          box.setObjectName(QStringLiteral("ErrorMessage"));
          box.exec();
        },
        Qt::QueuedConnection);
  }
  const QString rec = QString::fromStdString(TrimBlank(FormatFixed(6, 0, st_.RecVt50)));
  lblInfo->setText(
      TranslateQText(
          QStringLiteral("Рекомендованная кинематическая вязкость масла при 50°C для данной передачи = %s"))
          .replace(QLatin1String("%s"), rec) +
      QStringLiteral(" ") + TranslateQText(QStringLiteral("мм²/с")));
  pcView->setCurrentWidget(DBGridEH1);
  LocateCurrentOil();
  DBGridEH1->setFocus();
}

void TdlgChoiceOil::LocateCurrentOil() {
  SelectRow(int(korvex::LocateCurrentOil(table_, MarkOil.toStdString())));
}

void TdlgChoiceOil::btnOkClick() {
  const OilChoice c = ChooseOil(st_, table_, size_t(SelectedRow()));
  MarkOil = QString::fromStdString(c.grade);
  Vt50 = c.vt50;
  Vt100 = c.vt100;
}

void TdlgChoiceOil::DBGridEH1DblClick() {
  btnOkClick();
  accept();
}

}  // namespace korvex
