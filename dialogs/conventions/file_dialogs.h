#pragma once

// The program's file and folder dialogs. Filters are written as the program's resources give
// them, pairs of a name and its masks separated by "|" ("Markings (*.lqc)|*.lqc;*.lqcx|All
// files|*.*"); they become Qt name filters whose masks match both letter cases, since Linux file
// names are case-sensitive and documents arrive from systems that are not. "*.*" matches every
// name, with or without an extension.
//
// Every dialog goes through one hook; tests install one that answers in place of the user.

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

class QWidget;

// A mask with every ASCII letter outside brackets made a two-case class ("*.lqc" gives
// "*.[lL][qQ][cC]"); "*.*" gives "*".
QString CaseBlindMask(QStringView mask);
// The Qt name filters of a filter text, one per name and masks pair ("name (masks)", the masks
// case-blind and separated by blanks). A trailing name without masks is left out.
QStringList ConvertFileFilter(std::u16string_view filter);

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QWidget* owner = nullptr;
    QString caption;
    QStringList filters; // from ConvertFileFilter; not used for folders
    int filterIndex = 0; // the filter selected at the start
    QString folder;      // start folder
    QString fileName;    // proposed name (save)
};

// Answers a request: the chosen path, or nothing when the user cancelled.
using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
// Installs the hook (an empty one shows the real dialogs again); answers the previous one.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

inline constexpr QSize kFileDialogSize{900, 520};

// Runs the dialog of the request: the chosen file or folder, nothing on Cancel. A request without
// a folder starts in the work folder. The dialog opens at the size the user last gave it (kept in
// the settings store however it closes), at first at kFileDialogSize, which shows the columns of
// the detail view whole.
std::optional<QString> RunFileDialog(const FileDialogRequest& request);
