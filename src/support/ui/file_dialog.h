#pragma once
// The module's file dialogs: the folder a dialog opens in (the folder last used in this run, else
// the module's folder where the user may write there, else the user's own folder), Russian cells
// and columns wide enough for their texts, and the question before a file is replaced.

#include <QString>
#include <string>

class QFileDialog;
class QWidget;

namespace korvex {

/// The folder a file dialog opens in: the folder of the file last chosen or written in this run;
/// before that `moduleDir` when the user may write into it (a build or a private copy); otherwise
/// (an installation the user cannot write into) the user's home folder.
QString UserFileFolder(const std::string& moduleDir);
/// Remembers the folder of `filePath` for the next dialog of this run.
void RememberFileFolder(const QString& filePath);
/// Forgets the remembered folder (a new run of the module).
void ForgetFileFolder();

/// Sets up a dialog the module shows: Qt's own dialog (so it looks the same on every desktop),
/// sizes, dates and types in Russian, columns fitted to their texts, no question of its own
/// before a file is replaced (ExecSaveDialog asks instead).
void PrepareFileDialog(QFileDialog& dialog);
/// "Файл ... уже существует. Заменить его?" with "Да" as the default answer.
bool ConfirmOverwrite(QWidget* parent, const QString& path);
/// Runs a save dialog until a name is taken: a chosen file that exists is replaced only after
/// ConfirmOverwrite; "Нет" returns to the dialog. The chosen folder is remembered. Empty when
/// cancelled.
QString ExecSaveDialog(QFileDialog& dialog);
/// Runs an open dialog; the chosen file's folder is remembered. Empty when cancelled.
QString ExecOpenDialog(QFileDialog& dialog);

}  // namespace korvex
