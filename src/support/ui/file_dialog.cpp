#include "support/ui/file_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTreeView>

#include "support/ui/translate_window.h"

namespace korvex {

namespace {

QString& LastFolder() {
  static QString folder;
  return folder;
}

/// Qt's file list writes sizes and dates in the system locale, which on a plain Linux session is
/// the English "C" one; the module speaks Russian whatever the environment says.
class TRussianFileCells : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
      if (auto* fs = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = fs->fileInfo(source);
        const QLocale ru(QLocale::Russian, QLocale::Russia);
        if (index.column() == 3) return ru.toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
        if (info.isDir()) return QString();
        return SizeText(ru, info.size());
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  static QString SizeText(const QLocale& ru, qint64 bytes) {
    if (bytes < 1024) return TranslateQText(QStringLiteral("%1 байт")).arg(bytes);
    static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double v = double(bytes) / 1024;
    int u = 0;
    while (v >= 1024 && u < 3) {
      v /= 1024;
      ++u;
    }
    return ru.toString(v, 'f', 1) + QLatin1Char(' ') + TranslateQText(QString::fromUtf8(kUnits[u]));
  }
};

}  // namespace

QString UserFileFolder(const std::string& moduleDir) {
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
  const QString module = QString::fromStdString(moduleDir);
  // Tried rather than read from the rights: the rights do not tell a read-only file system, nor
  // what the superuser may do.
  if (!module.isEmpty() && QFileInfo(module).isDir()) {
    QTemporaryFile probe(QDir(module).filePath(QStringLiteral(".korvex-probe-XXXXXX")));
    if (probe.open()) return QDir(module).absolutePath();
  }
  return QDir::homePath();
}

void RememberFileFolder(const QString& filePath) {
  if (filePath.isEmpty()) return;
  LastFolder() = QFileInfo(filePath).absolutePath();
}

void ForgetFileFolder() { LastFolder().clear(); }

void PrepareFileDialog(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setViewMode(QFileDialog::Detail);
  if (!dialog.proxyModel()) dialog.setProxyModel(new TRussianFileCells(&dialog));
  dialog.resize(dialog.sizeHint().expandedTo(QSize(780, 460)));
  // The places list and the columns wide enough for their Russian texts.
  if (auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) side->setMinimumWidth(150);
  if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = tree->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(2, QHeaderView::Interactive);
    h->resizeSection(2, tree->fontMetrics().horizontalAdvance(QStringLiteral("Текстовый документ")) + 16);
    h->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  }
}

bool ConfirmOverwrite(QWidget* parent, const QString& path) {
  QMessageBox box(QMessageBox::Question, TranslateQText(QStringLiteral("Подтверждение")),
                  TranslateQText(QStringLiteral("Файл %1 уже существует.\nЗаменить его?"))
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName(QStringLiteral("OverwriteQuestion"));
  box.button(QMessageBox::Yes)->setText(TranslateQText(QStringLiteral("Да")));
  box.button(QMessageBox::No)->setText(TranslateQText(QStringLiteral("Нет")));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QString ExecSaveDialog(QFileDialog& dialog) {
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().first();
    if (QFileInfo::exists(path) && !ConfirmOverwrite(dialog.parentWidget(), path)) {
      dialog.selectFile(QFileInfo(path).fileName());
      continue;
    }
    RememberFileFolder(path);
    return path;
  }
}

QString ExecOpenDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().first();
  RememberFileFolder(path);
  return path;
}

}  // namespace korvex
