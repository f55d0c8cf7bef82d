#include "report/ui/form_report.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "data/calc_state.h"
#include "geometry/pair_dxf.h"
#include "report/ui/model_export.h"
#include "report/ui/pair_painter.h"
#include "session/drawing_file.h"
#include "support/errors.h"
#include "support/ui/file_dialog.h"
#include "support/ui/translate_window.h"

namespace korvex {

namespace {

enum class Glyph {
  Save,
  Open,
  Print,
  Drawing,
  Solid,
  WholePage,
  PageWidth,
  Actual,
  First,
  Prior,
  Next,
  Last
};

// Small tool bar pictures drawn here, so the window needs no icon theme.
QIcon MakeIcon(Glyph g) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 60, 110);
  p.setPen(QPen(ink, 1.6));
  auto page = [&](QRectF r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  auto triangle = [&](double x, bool left) {
    QPainterPath path;
    if (left) {
      path.moveTo(x + 6, 6);
      path.lineTo(x, 12);
      path.lineTo(x + 6, 18);
    } else {
      path.moveTo(x, 6);
      path.lineTo(x + 6, 12);
      path.lineTo(x, 18);
    }
    path.closeSubpath();
    p.setBrush(ink);
    p.drawPath(path);
  };
  switch (g) {
    case Glyph::Save:
      page(QRectF(4, 3, 16, 18));
      p.setBrush(ink);
      p.drawRect(QRectF(8, 3, 8, 6));
      break;
    case Glyph::Open:
      p.setBrush(QColor(240, 200, 90));
      p.drawRect(QRectF(3, 7, 18, 13));
      p.drawLine(QPointF(3, 7), QPointF(9, 4));
      break;
    case Glyph::Print:
      page(QRectF(7, 3, 10, 7));
      p.setBrush(QColor(200, 200, 210));
      p.drawRect(QRectF(3, 10, 18, 8));
      page(QRectF(7, 15, 10, 6));
      break;
    case Glyph::Drawing:  // a sheet with a circle on its centre lines
      page(QRectF(3, 3, 18, 18));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 5, 5);
      p.setPen(QPen(QColor(170, 40, 40), 1));
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      break;
    case Glyph::Solid: {  // a block seen from above and aside
      const QPointF front[] = {{4, 9}, {15, 9}, {15, 20}, {4, 20}};
      const QPointF top[] = {{4, 9}, {9, 4}, {20, 4}, {15, 9}};
      const QPointF side[] = {{15, 9}, {20, 4}, {20, 15}, {15, 20}};
      p.setBrush(QColor(200, 210, 230));
      p.drawPolygon(front, 4);
      p.setBrush(Qt::white);
      p.drawPolygon(top, 4);
      p.setBrush(QColor(150, 165, 200));
      p.drawPolygon(side, 4);
      break;
    }
    case Glyph::WholePage:
      page(QRectF(6, 3, 12, 18));
      break;
    case Glyph::PageWidth:
      page(QRectF(3, 6, 18, 16));
      p.drawLine(QPointF(1, 3), QPointF(23, 3));
      break;
    case Glyph::Actual:
      p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7, QFont::Bold));
      p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("1:1"));
      break;
    case Glyph::First:
      p.drawLine(QPointF(6, 6), QPointF(6, 18));
      triangle(8, true);
      break;
    case Glyph::Prior:
      triangle(8, true);
      break;
    case Glyph::Next:
      triangle(10, false);
      break;
    case Glyph::Last:
      triangle(10, false);
      p.drawLine(QPointF(18, 6), QPointF(18, 18));
      break;
  }
  return QIcon(pm);
}

}  // namespace

TfrSCalcReport::TfrSCalcReport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frSCalcReport"));
  setWindowTitle(QStringLiteral("Результаты расчета"));
  setSizeGripEnabled(true);
  resize(662, 421);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  toolBar_ = new QToolBar(QStringLiteral("Диалоговое меню"), this);
  toolBar_->setObjectName(QStringLiteral("tbDialogMenu"));
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setFloatable(false);
  toolBar_->setMovable(false);
  auto addItem = [&](const char* name, const QString& caption, Glyph glyph, bool checkable,
                     void (TfrSCalcReport::*handler)()) {
    QAction* a = toolBar_->addAction(MakeIcon(glyph), caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(caption);
    a->setStatusTip(caption);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  SaveReport = addItem("SaveReport", QStringLiteral("Сохранить"), Glyph::Save, false,
                       &TfrSCalcReport::SaveReportClick);
  LoadReport =
      addItem("LoadReport", QStringLiteral("Открыть"), Glyph::Open, false, &TfrSCalcReport::LoadReportClick);
  PrintReport = addItem("PrintReport", QStringLiteral("Печать"), Glyph::Print, false,
                        &TfrSCalcReport::PrintReportClick);
  toolBar_->addSeparator();
  Scale100 = addItem("Scale100", QStringLiteral("Страница целиком"), Glyph::WholePage, true,
                     &TfrSCalcReport::Scale100Click);
  ScaleWidthPage = addItem("ScaleWidthPage", QStringLiteral("По ширине страницы"), Glyph::PageWidth, true,
                           &TfrSCalcReport::ScaleWidthPageClick);
  ScaleAllPage = addItem("ScaleAllPage", QStringLiteral("100%"), Glyph::Actual, true,
                         &TfrSCalcReport::ScaleAllPageClick);
  toolBar_->addSeparator();
  cmbScale = new QComboBox(toolBar_);
  cmbScale->setObjectName(QStringLiteral("cmbScale"));
  cmbScale->setToolTip(QStringLiteral("Выбор масштаба отображения отчета"));
  cmbScale->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                      QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
                      QStringLiteral("10%"), QStringLiteral("Страница целиком"),
                      QStringLiteral("По ширине страницы"), QStringLiteral("Две страницы")});
  // 145 pixels where the longest item fits; wider where this platform's font needs it.
  cmbScale->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cmbScale->setMinimumWidth(145);
  cmbScale->installEventFilter(this);
  toolBar_->addWidget(cmbScale);
  connect(cmbScale, QOverload<int>::of(&QComboBox::activated), this, &TfrSCalcReport::cmbScaleChange);
  toolBar_->addSeparator();
  GoFirstReport = addItem("GoFirstReport", QStringLiteral("Перейти к первой странице"), Glyph::First, false,
                          &TfrSCalcReport::GoFirstReportClick);
  GoPriorPage = addItem("GoPriorPage", QStringLiteral("Перейти к предыдущей странице"), Glyph::Prior, false,
                        &TfrSCalcReport::GoPriorPageClick);
  GoNextPage = addItem("GoNextPage", QStringLiteral("Перейти к следующей странице"), Glyph::Next, false,
                       &TfrSCalcReport::GoNextPageClick);
  GoExitReport = addItem("GoExitReport", QStringLiteral("Перейти к последней странице"), Glyph::Last, false,
                         &TfrSCalcReport::GoExitReportClick);
  layout->addWidget(toolBar_);

  printer_ = new QPrinter(QPrinter::HighResolution);
  PrepareA4Printer(*printer_);
  preview_ = new QPrintPreviewWidget(printer_, this);
  preview_->setObjectName(QStringLiteral("frPreview"));
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &TfrSCalcReport::PaintRequested);
  layout->addWidget(preview_, 1);

  bottomPanel_ = new QWidget(this);
  bottomPanel_->setObjectName(QStringLiteral("pnlBottom"));
  bottomPanel_->setFixedHeight(40);
  btnCancel = new QPushButton(QStringLiteral("Закрыть"), bottomPanel_);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->resize(qMax(90, btnCancel->sizeHint().width()), 26);
  btnCancel->installEventFilter(this);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(bottomPanel_);

  // The preview starts in page-width mode.
  ScaleWidthPageClick();
}

TfrSCalcReport::~TfrSCalcReport() { delete printer_; }

void TfrSCalcReport::SetReport(TCalcReport* report) { report_ = report; }

void TfrSCalcReport::ShowReport() {
  preview_->updatePreview();
  preview_->setCurrentPage(1);
}

int TfrSCalcReport::PageCount() const { return preview_->pageCount(); }
int TfrSCalcReport::CurrentPage() const { return preview_->currentPage(); }

void TfrSCalcReport::PaintRequested(QPrinter* printer) {
  if (report_) report_->Render(printer);
}

void TfrSCalcReport::SaveReportClick() {
  if (!report_) return;
  const QString pdfFilter = TranslateQText(QStringLiteral("Документ PDF (*.pdf)"));
  const QString reportFilter = TranslateQText(QStringLiteral("Подготовленный отчет (*.korvex_report)"));
  QFileDialog dlg(this, TranslateQText(QStringLiteral("Сохранить отчет")));
  dlg.setObjectName(QStringLiteral("SaveReportDialog"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setNameFilters({pdfFilter, reportFilter});
  dlg.setDefaultSuffix(QStringLiteral("pdf"));
  // The suffix follows the kind chosen, so the name checked for replacing is the name written.
  connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, reportFilter](const QString& f) {
    dlg.setDefaultSuffix(f == reportFilter ? QStringLiteral("korvex_report") : QStringLiteral("pdf"));
  });
  PrepareFileDialog(dlg);
  dlg.setDirectory(UserFileFolder(TheCalcState().DllDir));
  if (!ProposedName.isEmpty()) dlg.selectFile(ProposedName + QStringLiteral(".pdf"));
  const QString path = ExecSaveDialog(dlg);
  if (path.isEmpty()) return;
  const bool asReport = path.endsWith(QStringLiteral(".korvex_report"), Qt::CaseInsensitive);
  QString reason;
  const bool ok = asReport ? report_->SavePrepared(path, &reason) : report_->SavePdf(path, &reason);
  if (!ok) ShowWriteFailure(path, reason);
}

void TfrSCalcReport::ShowWriteFailure(const QString& path, const QString& reason) {
  // The system's text, and beside it the system's reason (a full disk, no right to write).
  QMessageBox box(QMessageBox::Critical, windowTitle(),
                  QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path)),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("WriteErrorMessage"));
  if (!reason.isEmpty()) box.setInformativeText(reason);
  box.exec();
}

void TfrSCalcReport::LoadReportClick() {
  if (!report_) return;
  QFileDialog dlg(this, TranslateQText(QStringLiteral("Открыть отчет")));
  dlg.setObjectName(QStringLiteral("OpenReportDialog"));
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters({TranslateQText(QStringLiteral("Подготовленный отчет (*.korvex_report)")),
                      TranslateQText(QStringLiteral("Все файлы (*)"))});
  PrepareFileDialog(dlg);
  dlg.setDirectory(UserFileFolder(TheCalcState().DllDir));
  const QString path = ExecOpenDialog(dlg);
  if (path.isEmpty()) return;
  QString error;
  if (!report_->LoadPrepared(path, &error)) {
    QMessageBox::warning(this, windowTitle(), error);
    return;
  }
  ShowReport();
}

void TfrSCalcReport::PrintReportClick() {
  if (!report_) return;
  QPrinter printer(QPrinter::HighResolution);
  PrepareA4Printer(printer);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) report_->Render(&printer);
}

void TfrSCalcReport::AddDrawingExport(std::function<PairDrawing(DrawingSheet)> drawing) {
  drawing_ = std::move(drawing);
  drawable_ = drawing_ && !drawing_(DrawingSheet::Pair).Empty();
  if (!SaveDxf) {
    const QString caption = TranslateQText(QStringLiteral("Чертеж в DXF"));
    SaveDxf = new QAction(MakeIcon(Glyph::Drawing), caption, toolBar_);
    SaveDxf->setObjectName(QStringLiteral("SaveDxf"));
    SaveDxf->setToolTip(caption);
    SaveDxf->setStatusTip(caption);
    connect(SaveDxf, &QAction::triggered, this, [this] { SaveDxfClick(); });
    // the three drawings in both formats
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DrawingMenu"));
    struct Item {
      DrawingSheet sheet;
      bool pdf;
      const char* name;
      const char* caption;
    };
    const Item items[] = {
        {DrawingSheet::Pair, false, "SaveDrawingPairDxf", "Чертеж передачи в DXF"},
        {DrawingSheet::Pair, true, "SaveDrawingPairPdf", "Чертеж передачи в PDF"},
        {DrawingSheet::Worm, false, "SaveDrawingWormDxf", "Чертеж червяка в DXF"},
        {DrawingSheet::Worm, true, "SaveDrawingWormPdf", "Чертеж червяка в PDF"},
        {DrawingSheet::Wheel, false, "SaveDrawingWheelDxf", "Чертеж колеса в DXF"},
        {DrawingSheet::Wheel, true, "SaveDrawingWheelPdf", "Чертеж колеса в PDF"},
    };
    for (const Item& it : items) {
      QAction* a = menu->addAction(TranslateQText(QString::fromUtf8(it.caption)));
      a->setObjectName(QString::fromLatin1(it.name));
      connect(a, &QAction::triggered, this,
              [this, sheet = it.sheet, pdf = it.pdf] { SaveDrawingClick(sheet, pdf); });
    }
    SaveDxf->setMenu(menu);
    const QList<QAction*> items2 = toolBar_->actions();
    const qsizetype after = items2.indexOf(PrintReport);
    toolBar_->insertAction(after + 1 < items2.size() ? items2[after + 1] : nullptr, SaveDxf);
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(SaveDxf)))
      button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  SaveDxf->setEnabled(drawable_);
  for (QAction* a : SaveDxf->menu()->actions()) a->setEnabled(drawable_);
}

void TfrSCalcReport::AddModelExport(model::ModelInputs inputs) {
  modelInputs_ = inputs;
  if (!SaveStep) {
    const QString caption = TranslateQText(QStringLiteral("Модель в STEP"));
    SaveStep = new QAction(MakeIcon(Glyph::Solid), caption, toolBar_);
    SaveStep->setObjectName(QStringLiteral("SaveStep"));
    SaveStep->setToolTip(caption);
    SaveStep->setStatusTip(caption);
    connect(SaveStep, &QAction::triggered, this,
            [this] { SaveModelStepClick(this, modelInputs_, ProposedName); });
    const QList<QAction*> items = toolBar_->actions();
    const qsizetype after = items.indexOf(SaveDxf ? SaveDxf : PrintReport);
    toolBar_->insertAction(after + 1 < items.size() ? items[after + 1] : nullptr, SaveStep);
  }
}

void TfrSCalcReport::SaveDxfClick() { SaveDrawingClick(DrawingSheet::Pair, false); }

void TfrSCalcReport::SaveDrawingClick(DrawingSheet sheet, bool pdf) {
  if (!drawable_) return;
  // The same dialog as the report's save: the folder last used, the calculation's name with the
  // drawing's, the question before a file is replaced.
  const QString title = TranslateQText(pdf ? QStringLiteral("Чертеж в PDF") : QStringLiteral("Чертеж в DXF"));
  QFileDialog dlg(this, title);
  dlg.setObjectName(pdf ? QStringLiteral("SavePdfDrawingDialog") : QStringLiteral("SaveDxfDialog"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setNameFilter(pdf ? TranslateQText(QStringLiteral("Документ PDF (*.pdf)"))
                        : TranslateQText(QStringLiteral("Чертеж DXF (*.dxf)")));
  const QString suffix = pdf ? QStringLiteral("pdf") : QStringLiteral("dxf");
  dlg.setDefaultSuffix(suffix);
  PrepareFileDialog(dlg);
  dlg.setDirectory(UserFileFolder(TheCalcState().DllDir));
  if (!ProposedName.isEmpty()) {
    const QString part = sheet == DrawingSheet::Pair
                             ? QString()
                             : QStringLiteral(" ") + QString::fromStdString(DrawingSheetTitle(sheet));
    dlg.selectFile(ProposedName + part + QStringLiteral(".") + suffix);
  }
  const QString path = ExecSaveDialog(dlg);
  if (path.isEmpty()) return;
  const std::string target = QFile::encodeName(path).toStdString();
  // the data file is never overwritten by a drawing
  std::error_code ec;
  const std::string data = TheCalcState().DataFileName;
  if (!data.empty() && std::filesystem::equivalent(target, data, ec)) {
    QMessageBox::critical(this, windowTitle(),
                          TranslateQText(QStringLiteral("Файл чертежа совпадает с файлом исходных данных")));
    return;
  }
  try {
    const PairDrawing d = drawing_(sheet);
    if (pdf)
      WritePairDrawingPdf(d, target);
    else
      WritePairDrawingDxf(d, target);
  } catch (const WriteError& e) {
    ShowWriteFailure(path, QString::fromStdString(e.reason()));
  } catch (const std::invalid_argument& e) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
  }
}

void TfrSCalcReport::ReleaseScaleButtons() {
  Scale100->setChecked(false);
  ScaleWidthPage->setChecked(false);
  ScaleAllPage->setChecked(false);
}

void TfrSCalcReport::Scale100Click() { cmbScaleChange(kWholePage); }
void TfrSCalcReport::ScaleWidthPageClick() { cmbScaleChange(kPageWidth); }
void TfrSCalcReport::ScaleAllPageClick() { cmbScaleChange(k100); }

void TfrSCalcReport::cmbScaleChange(int index) {
  static constexpr double kZoom[] = {2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.1};
  ReleaseScaleButtons();
  if (index < 0 || index > kTwoPages) return;
  {
    const QSignalBlocker block(cmbScale);
    cmbScale->setCurrentIndex(index);
  }
  if (index <= k10) {
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(kZoom[index]);
    if (index == k100) ScaleAllPage->setChecked(true);
  } else if (index == kWholePage) {
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->fitInView();
    Scale100->setChecked(true);
  } else if (index == kPageWidth) {
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->fitToWidth();
    ScaleWidthPage->setChecked(true);
  } else {
    // Pages side by side from page 1: the overview lays two or more pages in a row.
    const int page = preview_->currentPage();
    preview_->setViewMode(QPrintPreviewWidget::AllPagesView);
    preview_->fitInView();
    preview_->setCurrentPage(page);
  }
}

void TfrSCalcReport::GoFirstReportClick() { preview_->setCurrentPage(1); }
void TfrSCalcReport::GoPriorPageClick() {
  if (preview_->currentPage() > 1) preview_->setCurrentPage(preview_->currentPage() - 1);
}
void TfrSCalcReport::GoNextPageClick() {
  if (preview_->currentPage() < preview_->pageCount()) preview_->setCurrentPage(preview_->currentPage() + 1);
}
void TfrSCalcReport::GoExitReportClick() { preview_->setCurrentPage(preview_->pageCount()); }

void TfrSCalcReport::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool TfrSCalcReport::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == cmbScale || watched == btnCancel) && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void TfrSCalcReport::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The close button keeps 20 pixels to the right edge.
  btnCancel->move(width() - btnCancel->width() - 20, (bottomPanel_->height() - btnCancel->height()) / 2);
}

void TfrSCalcReport::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  TranslateWindow(this);
}

void TfrSCalcReport::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Each activation shows "По ширине страницы" in the list without applying it.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    const QSignalBlocker block(cmbScale);
    cmbScale->setCurrentIndex(kPageWidth);
  }
}

void TfrSCalcReport::closeEvent(QCloseEvent* e) {
  QApplication::restoreOverrideCursor();
  QDialog::closeEvent(e);
}

bool ShowCalcReport(QWidget* owner, TCalcReport& report, const QString& relativePath,
                    const ReportGetValue& getValue, const std::function<void(TfrSCalcReport&)>& setUp) {
  auto window = std::make_unique<TfrSCalcReport>(owner);
  window->SetReport(&report);
  const QString dir = QString::fromStdString(TheCalcState().DllDir);
  report.LoadFromFile(QDir(dir).filePath(relativePath));
  report.Prepare(getValue);
  if (setUp) setUp(*window);
  window->ShowReport();
  window->exec();
  return true;
}

}  // namespace korvex
