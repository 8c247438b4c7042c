/*
 * Asks for a folder through the file-dialog service and copies its UTF-8 path to the caller's
 * buffer.
 */
#include "dialogs/forms/dlg_folder.h"

#include "dialogs/conventions/file_dialogs.h"
#include "foundation/program/language_table.h"

#include <QByteArray>

#include <cstring>
#include <optional>

bool BrowseForFolderDialog(QWidget* owner, char* buffer) {
    if (!buffer)
        return false;
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.owner = owner;
    request.caption = GetUiTextQ("IDS_COMDLG_PATH_MSG");
    const std::optional<QString> chosen = RunFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const QByteArray path = chosen->toUtf8();
    // At most 259 bytes pass, which with the zero fill all 260; an embedded zero would cut the
    // path short.
    if (path.size() >= kFolderPathBuffer || path.contains('\0'))
        return false;
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()) + 1);
    return true;
}
