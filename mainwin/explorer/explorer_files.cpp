// The explorer's commands on files: open, new from, insert as a stencil, delete, rename, cut,
// copy and paste by the explorer's own clipboard, and the properties of a document.

#include "mainwin/explorer/document_meta.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_documents.h"
#include "mainwin/explorer/explorer_items.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "foundation/program/document_extensions.h"
#include "foundation/program/language_table.h"
#include "foundation/system/last_error_stack.h"
#include "foundation/system/long_date.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "platform/input/system_beep.h"
#include "platform/text/code_page.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Beeps and names the path that was not found; paste also uses it for a target folder that is
// gone.
void DocumentMissing(const std::string& path) {
    platform::MessageBeep(0);
    ShowUiMessage("IDS_DocExistiertNicht", MB_OK | MB_ICONERROR, platform::Utf8ToWide(path));
}

} // namespace

// --- Open, new from and insert

void TDExplorer::lstPrjFilesDblClick(QListWidgetItem* item) {
    if (!item)
        return;
    QListWidget* list = item->listWidget();
    // One handler serves the three lists; the list that owns the item decides the side.
    const Side side = list == lstPrjFiles   ? Side::Project
                      : list == lstLibFiles ? Side::Library
                                            : Side::Search;
    // SelectedFilePath works from the list's selected file, so the double-clicked item has to
    // become the current one first.
    list->setCurrentItem(item);
    const std::string path = SelectedFilePath(side);
    if (path.empty())
        return;
    ActOnFile(path, item->data(kExplorerImageRole).toInt());
}

// Chooses the action of a double click by the item's image: a stencil goes into the active window,
// a frame or template starts a new document, and everything else is opened, including files with
// none of these images.
void TDExplorer::ActOnFile(const std::string& path, int image) {
    switch (image) {
    case kImageStencil: {
        const TDExplorerWindowKind kind =
            host_.activeWindowKind ? host_.activeWindowKind() : TDExplorerWindowKind::None;
        // With no active window there is nothing to insert into, so the user only hears a beep.
        if (kind == TDExplorerWindowKind::None) {
            platform::MessageBeep(0);
        } else if (host_.insertStencilFile) {
            host_.insertStencilFile(path, kInsertStencilFromCommand);
        }
        break;
    }
    case kImageFrame:
    case kImageTemplate:
        // The host's closures are set from outside and may still be empty, so each is tested
        // before its call.
        if (host_.newFromTemplate)
            host_.newFromTemplate(path);
        break;
    default:
        if (host_.openDocument)
            host_.openDocument(path);
        break;
    }
}

// Unlike a double click, this command opens the file itself whatever its kind, so a stencil or
// template can be edited instead of being inserted or used for a new document.
void TDExplorer::popPrjFilesOpenClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty() && host_.openDocument)
        host_.openDocument(path);
}

void TDExplorer::popPrjFilesNewDocClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty() && host_.newFromTemplate)
        host_.newFromTemplate(path);
}

void TDExplorer::popPrjFilesInsStencilClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty() && host_.insertStencilFile)
        host_.insertStencilFile(path, kInsertStencilFromCommand);
}

void TDExplorer::popPrjFilesRenameClick() {
    const Side side = SideOfSender();
    QListWidget* list = ListOf(side);
    // Editing starts only when a folder is selected too, because ListEdited builds the file's path
    // from the tree's current node. The renaming itself happens there, once the edit ends.
    if (QListWidgetItem* item = list->currentItem(); item && TreeOf(side)->currentItem())
        list->editItem(item);
}

// Carries out an in-place edit of a file name. The order is: put the accepted name back, rename on
// disk, then show the new name. A refused or failed rename therefore leaves the item with the name
// the file still has.
void TDExplorer::ListEdited(QListWidgetItem* item) {
    if (filling_ || !item)
        return;
    const QString accepted = item->data(kExplorerAcceptedTextRole).toString();
    const QString typed = item->text();
    if (typed == accepted)
        return;
    QListWidget* list = item->listWidget();
    // The flag makes this method ignore the item change that its own setText causes.
    filling_ = true;
    item->setText(accepted);
    filling_ = false;
    const QString trimmed = typed.trimmed();
    QTreeWidgetItem* node =
        TreeOf(list == lstLibFiles ? Side::Library : Side::Project)->currentItem();
    // A name that is empty, or differs from the old one only by outer spaces, is no rename: "
    // a.txt" typed over "a.txt" trims back to the accepted text.
    if (trimmed.isEmpty() || trimmed == accepted || !node)
        return;
    if (!RenameExplorerFile(GetNodePath(node), accepted.toStdString(), trimmed.toStdString()))
        return;
    filling_ = true;
    SetExplorerFileName(item, trimmed);
    filling_ = false;
}

// --- Delete and rename

bool TDExplorer::DeleteExplorerFile(const std::string& path) {
    // Checked before the question, so the user is not asked to confirm the deletion of a file that
    // is already gone.
    if (!ExplorerEntryExists(path)) {
        DocumentMissing(path);
        return false;
    }
    if (ShowUiMessage("IDS_DocLoeschenJaNein", MB_YESNO | MB_ICONQUESTION,
                      platform::Utf8ToWide(path)) != IDYES)
        return false;
    std::error_code error;
    if (!fs::remove(path, error)) {
        // remove returns false without setting an error when the file vanished after the check
        // above; ENOENT then gives the message a cause.
        SetLastErrorCode(error ? error.value() : ENOENT);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return false;
    }
    RefreshExplorer();
    return true;
}

void TDExplorer::popPrjFilesDeleteClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty())
        DeleteExplorerFile(path);
}

// Renames on disk only; the caller updates the list item when this returns true. Each refusal has
// told the user the reason, except a "no" to the question about the extension.
bool TDExplorer::RenameExplorerFile(const std::string& folder, const std::string& oldName,
                                    const std::string& newName) {
    const std::string oldPath = JoinExplorerPath(folder, oldName);
    const std::string newPath = JoinExplorerPath(folder, newName);
    if (!ExplorerEntryExists(oldPath)) {
        DocumentMissing(oldPath);
        return false;
    }
    if (!IsValidFileName(newName)) {
        platform::MessageBeep(0);
        ShowUiMessage("IDS_DocNameFalsch", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const int oldKind = ExplorerDocumentKind(oldName);
    // Only kinds 1 to 5 ask before the kind changes: a file of kind 2 renamed to a name of kind 0
    // brings up the question, while a file of kind 0 or 6 is renamed without it.
    if (oldKind >= 1 && oldKind <= 5 && ExplorerDocumentKind(newName) != oldKind) {
        platform::MessageBeep(0);
        if (ShowUiMessage("IDS_DocExtGeaendertJaNein", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (!MoveExplorerEntry(oldPath, newPath)) {
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// --- The explorer's clipboard

void TDExplorer::CutOrCopy(Side side, uint8_t move) {
    // Cut and copy only note folder and name; the file is not touched before the paste, which has
    // to check that it still exists. With nothing selected, the earlier clipboard content stays.
    QTreeWidgetItem* node = TreeOf(side)->currentItem();
    QListWidgetItem* item = ListOf(side)->currentItem();
    if (!node || !item)
        return;
    clipboard_.move = move;
    clipboard_.sourceFolder = GetNodePath(node);
    clipboard_.fileName = item->text().toStdString();
}

void TDExplorer::popPrjFilesCutClick() {
    CutOrCopy(SideOfSender(), 1);
}

void TDExplorer::popPrjFilesCopyClick() {
    CutOrCopy(SideOfSender(), 0);
}

void TDExplorer::popPrjFilesPasteClick() {
    const Side side = SideOfSender();
    QTreeWidget* tree = TreeOf(side);
    if (!tree->currentItem())
        return;
    // The target is the folder selected at the time of the paste, on the side whose menu ran the
    // command.
    clipboard_.targetFolder = GetNodePath(tree->currentItem());
    if (PasteExplorerFiles())
        FillFileList(tree->currentItem(), ListOf(side));
}

bool TDExplorer::PasteExplorerFiles() {
    const std::string source = JoinExplorerPath(clipboard_.sourceFolder, clipboard_.fileName);
    if (!ExplorerEntryExists(source)) {
        DocumentMissing(source);
        // The noted file is gone, so the clipboard is emptied and HoldsFile turns false.
        clipboard_.sourceFolder.clear();
        clipboard_.fileName.clear();
        clipboard_.targetFolder.clear();
        return false;
    }
    if (!ExplorerFolderExists(clipboard_.targetFolder)) {
        DocumentMissing(clipboard_.targetFolder);
        // Only the target is dropped here; the source stays noted and can be pasted into another
        // folder.
        clipboard_.targetFolder.clear();
        return false;
    }
    // A file cut and pasted into its own folder stays where it is. Folders compare exactly.
    if (clipboard_.move && clipboard_.sourceFolder == clipboard_.targetFolder) {
        // The cut is used up here as well, just as after a completed move.
        clipboard_ = Clipboard();
        return false;
    }
    const std::string folder = clipboard_.targetFolder;
    // The callback reports which names are taken in the target folder. An empty result means no
    // name was found, and the paste ends without a message.
    const std::string name =
        FreeCopyName(QString::fromStdU16String(GetUiText("IDS_NAME_COPYFROM")).toStdString(),
                     clipboard_.fileName, [&folder](const std::string& candidate) {
                         return ExplorerEntryExists(JoinExplorerPath(folder, candidate));
                     });
    if (name.empty())
        return false;
    {
        TDHourGlass hourGlass;
        if (!CopyExplorerFile(source, JoinExplorerPath(folder, name))) {
            ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }
    if (!clipboard_.move)
        return true; // the same file can be pasted again
    // A move is a copy followed by this removal, so a failed copy leaves the source and the
    // clipboard as they were. If the removal fails, both files exist and the result is false.
    std::error_code error;
    const bool removed = fs::remove(source, error);
    if (!removed) {
        SetLastErrorCode(error ? error.value() : ENOENT);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
    }
    // Emptied whether or not the removal worked, so one cut is never carried out twice.
    clipboard_ = Clipboard();
    return removed;
}

// --- Properties

void TDExplorer::popPrjFilesPropClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty())
        ShowFileProperties(path);
}

// Reads the document's meta record, shows its texts in the dialog and writes them back after OK.
// The result is false only for a missing file or a kind without meta texts; a read or write error
// is reported here and still gives true.
bool TDExplorer::ShowFileProperties(const std::string& path) {
    if (!ExplorerEntryExists(path)) {
        DocumentMissing(path);
        return false;
    }
    const int kind = ExplorerDocumentKind(path);
    if (!HasExplorerMetaTexts(kind))
        return false;
    TDMetaRecord record;
    DocumentFileInfo info{};
    int code = kDocumentOk;
    if (!ReadExplorerDocumentMeta(path, &record, &info, nullptr, &code, ReadingDefaults())) {
        ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
        return true;
    }
    TDDlgQuickInfoData data{};
    data.Kind = uint8_t(kind);
    data.ReadOnly = info.readOnly ? 1 : 0;
    // This array and fields below are parallel: entry i of one belongs to entry i of the other. A
    // new text needs an entry at the same place in both and a higher count in the two loops.
    std::u16string* texts[] = {&data.Description,    &data.CustomerName, &data.OrderNumber,
                               &data.CustomerNumber, &data.PlantNumber,  &data.Creator,
                               &data.Auditor};
    char* fields[] = {record.Description,    record.CustomerName, record.OrderNumber,
                      record.CustomerNumber, record.PlantNumber,  record.Creator,
                      record.Auditor};
    for (int i = 0; i < 7; ++i)
        *texts[i] = ExplorerMetaText(fields[i]);
    for (int32_t& length : data.MaxLengths)
        length = kExplorerMetaTextLength;
    data.CreatorMaxLength = kExplorerMetaTextLength;
    data.AuditorMaxLength = kExplorerMetaTextLength;
    data.CreationTime = FormatLongDate(record.CreationTime);
    data.PrintTime = FormatLongDate(record.PrintTime);
    data.ModificationTime = FormatLongDate(record.ModificationTime);

    TdlgQuickInfo dialog(window());
    dialog.SetHelp(host_.help);
    dialog.SetData(&data);
    // For a read-only document the dialog only displays the texts; even OK writes nothing.
    if (dialog.ShowModal() != kModalOk || data.ReadOnly)
        return true;
    dialog.GetData(&data);
    // The pointers still refer to data and record, so the edited texts land in the record that was
    // read, and its other values, such as the times, go back unchanged.
    for (int i = 0; i < 7; ++i)
        SetExplorerMetaText(fields[i], *texts[i]);
    // A document in the XML form is rewritten through its own writer: no binary header block
    // ever goes into it.
    if (!WriteExplorerDocumentTexts(path, record, &code, ReadingDefaults())) {
        // A system error gets the message for failed saves; other codes are explained by the
        // document error message.
        if (code == kDocumentSystemError)
            ShowFileSaveErrorMessage(path, MB_OK | MB_ICONWARNING);
        else
            ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
    }
    return true;
}
