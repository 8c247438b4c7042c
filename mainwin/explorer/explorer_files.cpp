// The explorer's operations on files: delete, rename, cut, copy and paste by the explorer's own
// clipboard, properties and the file search, and its drags.

#include "mainwin/explorer/document_meta.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_file_search.h"
#include "foundation/program/document_extensions.h"
#include "foundation/program/language_table.h"
#include "foundation/system/last_error_stack.h"
#include "foundation/system/long_date.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "platform/input/system_beep.h"
#include "platform/text/code_page.h"

#include <QLocale>
#include <QMimeData>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kMetaTextLength = 99;

int DocumentKindOf(const std::string& name) {
    return GetDocumentKindOfExtension(fs::path(name).extension().string());
}

// The kinds that carry meta information: markings, stencils, frames, templates and drawings.
bool HasMetaKind(int kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool FolderExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(fs::status(path, error));
}

void DocumentMissing(const std::string& path) {
    platform::MessageBeep(0);
    ShowUiMessage("IDS_DocExistiertNicht", MB_OK | MB_ICONERROR, platform::Utf8ToWide(path));
}

std::u16string MetaText(const char* text) {
    return platform::AnsiToWide(std::string_view(text, strnlen(text, kMetaRecordTextSize)));
}

void SetMetaText(char* target, const std::u16string& text) {
    std::memset(target, 0, kMetaRecordTextSize);
    const std::string ansi = platform::WideToAnsi(text.substr(0, kMetaTextLength));
    std::memcpy(target, ansi.data(), std::min<size_t>(ansi.size(), kMetaTextLength));
}

QString SearchForm(const QString& text) {
    return QLocale().toUpper(text).trimmed();
}

} // namespace

// --- Delete and rename

bool TDExplorer::DeleteExplorerFile(const std::string& path) {
    if (!FileExists(path)) {
        DocumentMissing(path);
        return false;
    }
    if (ShowUiMessage("IDS_DocLoeschenJaNein", MB_YESNO | MB_ICONQUESTION,
                      platform::Utf8ToWide(path)) != IDYES)
        return false;
    std::error_code error;
    if (!fs::remove(path, error)) {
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

bool TDExplorer::RenameExplorerFile(const std::string& folder, const std::string& oldName,
                                    const std::string& newName) {
    const std::string oldPath = JoinExplorerPath(folder, oldName);
    const std::string newPath = JoinExplorerPath(folder, newName);
    if (!FileExists(oldPath)) {
        DocumentMissing(oldPath);
        return false;
    }
    if (!IsValidFileName(newName)) {
        platform::MessageBeep(0);
        ShowUiMessage("IDS_DocNameFalsch", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const int oldKind = DocumentKindOf(oldName);
    if (oldKind >= 1 && oldKind <= 5 && DocumentKindOf(newName) != oldKind) {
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
    clipboard_.targetFolder = GetNodePath(tree->currentItem());
    if (PasteExplorerFiles())
        FillFileList(tree->currentItem(), ListOf(side));
}

bool TDExplorer::PasteExplorerFiles() {
    const std::string source = JoinExplorerPath(clipboard_.sourceFolder, clipboard_.fileName);
    if (!FileExists(source)) {
        DocumentMissing(source);
        clipboard_.sourceFolder.clear();
        clipboard_.fileName.clear();
        clipboard_.targetFolder.clear();
        return false;
    }
    if (!FolderExists(clipboard_.targetFolder)) {
        DocumentMissing(clipboard_.targetFolder);
        clipboard_.targetFolder.clear();
        return false;
    }
    // A file cut and pasted into its own folder stays where it is. Folders compare exactly.
    if (clipboard_.move && clipboard_.sourceFolder == clipboard_.targetFolder) {
        clipboard_ = Clipboard();
        return false;
    }
    const std::string folder = clipboard_.targetFolder;
    const std::string name =
        FreeCopyName(QString::fromStdU16String(GetUiText("IDS_NAME_COPYFROM")).toStdString(),
                     clipboard_.fileName, [&folder](const std::string& candidate) {
                         return FileExists(JoinExplorerPath(folder, candidate));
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
    std::error_code error;
    const bool removed = fs::remove(source, error);
    if (!removed) {
        SetLastErrorCode(error ? error.value() : ENOENT);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
    }
    clipboard_ = Clipboard();
    return removed;
}

// --- Properties

void TDExplorer::popPrjFilesPropClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty())
        ShowFileProperties(path);
}

bool TDExplorer::ShowFileProperties(const std::string& path) {
    if (!FileExists(path)) {
        DocumentMissing(path);
        return false;
    }
    const int kind = DocumentKindOf(path);
    if (!HasMetaKind(kind))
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
    std::u16string* texts[] = {&data.Description,    &data.CustomerName, &data.OrderNumber,
                               &data.CustomerNumber, &data.PlantNumber,  &data.Creator,
                               &data.Auditor};
    char* fields[] = {record.Description,    record.CustomerName, record.OrderNumber,
                      record.CustomerNumber, record.PlantNumber,  record.Creator,
                      record.Auditor};
    for (int i = 0; i < 7; ++i)
        *texts[i] = MetaText(fields[i]);
    for (int32_t& length : data.MaxLengths)
        length = kMetaTextLength;
    data.CreatorMaxLength = kMetaTextLength;
    data.AuditorMaxLength = kMetaTextLength;
    data.CreationTime = FormatLongDate(record.CreationTime);
    data.PrintTime = FormatLongDate(record.PrintTime);
    data.ModificationTime = FormatLongDate(record.ModificationTime);

    TdlgQuickInfo dialog(window());
    dialog.SetData(&data);
    if (dialog.ShowModal() != kModalOk || data.ReadOnly)
        return true;
    dialog.GetData(&data);
    for (int i = 0; i < 7; ++i)
        SetMetaText(fields[i], *texts[i]);
    // A document in the XML form is rewritten through its own writer: no binary header block
    // ever goes into it.
    if (!WriteExplorerDocumentTexts(path, record, &code, ReadingDefaults())) {
        if (code == kDocumentSystemError)
            ShowFileSaveErrorMessage(path, MB_OK | MB_ICONWARNING);
        else
            ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
    }
    return true;
}

// --- Search

void TDExplorer::popPrjSearchClick() {
    SearchFiles(SideOfSender());
}

void TDExplorer::SearchFiles(Side side) {
    if (side != Side::Search) {
        QTreeWidgetItem* node = TreeOf(side)->currentItem();
        if (!node)
            return;
        search_.noSubFolders = side == Side::Library ? 1 : 0;
        search_.where = QString::fromStdString(GetNodePath(node));
    }
    TdlgFileSearch dialog(window());
    dialog.OnSearchStart = [this](TdlgFileSearch&) { ShowSearchTab(); };
    dialog.OnFileFound = [this](TdlgFileSearch&, const QString& relativePath, const QString& what) {
        AddSearchHit(relativePath, what);
    };
    TDDlgFileSearch record{search_.noSubFolders, search_.what, search_.where};
    dialog.SetData(record);
    dialog.ShowModal();
    dialog.GetData(record);
    search_.what = record.What;
    search_.where = record.Where;
    if (lstSea->count() == 0) {
        setCurrentWidget(tabPrj);
        setTabVisible(indexOf(tabSea), false);
    }
}

void TDExplorer::ShowSearchTab() {
    setTabVisible(indexOf(tabSea), true);
    setCurrentWidget(tabSea);
    lstSea->clear();
}

void TDExplorer::AddSearchHit(const QString& relativeName, const QString& what) {
    const std::string name = relativeName.toStdString();
    const int kind = DocumentKindOf(name);
    if (!HasMetaKind(kind))
        return;
    TDMetaRecord record;
    int code = kDocumentOk;
    if (!ReadExplorerDocumentMeta(JoinExplorerPath(search_.where.toStdString(), name), &record,
                                  nullptr, nullptr, &code, ReadingDefaults()))
        return;
    const QString wanted = SearchForm(what);
    if (!wanted.isEmpty()) {
        // Markings and drawings match by any of their seven texts, the other kinds only by
        // their description.
        const char* candidates[] = {record.Description,    record.CustomerName, record.OrderNumber,
                                    record.CustomerNumber, record.PlantNumber,  record.Creator,
                                    record.Auditor};
        const int count = kind == 1 || kind == 6 ? 7 : 1;
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = SearchForm(QString::fromStdU16String(MetaText(candidates[i]))).contains(wanted);
        if (!found)
            return;
    }
    auto* item = new QListWidgetItem(relativeName);
    const int image = GetExplorerImageIndex(fs::path(name).extension().string());
    item->setData(kExplorerImageRole, image);
    lstSea->addItem(item);
}

// --- Drags

QMimeData* TDExplorer::StartTreeDrag() {
    drag_ = DragState();
    QTreeWidgetItem* node = trePrj->currentItem();
    if (!node || !FolderExists(GetNodePath(node)))
        return nullptr;
    drag_.valid = true;
    drag_.source = trePrj;
    auto* data = new QMimeData;
    data->setData(kExplorerDragFormat, QByteArray());
    return data;
}

QMimeData* TDExplorer::StartListDrag(Side side) {
    drag_ = DragState();
    QTreeWidgetItem* node = TreeOf(side)->currentItem();
    QListWidgetItem* item = ListOf(side)->currentItem();
    if (!node || !item || !FolderExists(GetNodePath(node)))
        return nullptr;
    const std::string path = JoinExplorerPath(GetNodePath(node), item->text().toStdString());
    if (!FileExists(path))
        return nullptr;
    drag_.valid = true;
    drag_.path = path;
    drag_.source = ListOf(side);
    auto* data = new QMimeData;
    data->setData(kExplorerDragFormat, QByteArray::fromStdString(path));
    return data;
}

std::string TDExplorer::DraggedFile(const QMimeData* data) const {
    if (!data || !data->hasFormat(kExplorerDragFormat) || !drag_.valid)
        return std::string();
    return drag_.path;
}

bool TDExplorer::IsStencilDrag(const QMimeData* data) const {
    const std::string path = DraggedFile(data);
    return !path.empty() && DocumentKindOf(path) == 2;
}

bool TDExplorer::AcceptsDrag(const QObject* tree, const QMimeData* data) const {
    if (!data || !data->hasFormat(kExplorerDragFormat) || !drag_.valid)
        return false;
    if (tree == trePrj)
        return drag_.source == trePrj || drag_.source == lstPrjFiles;
    return drag_.source == lstLibFiles;
}

void TDExplorer::TreeDrop(QTreeWidget* tree, QTreeWidgetItem* target, const QMimeData* data) {
    if (!AcceptsDrag(tree, data) || !target)
        return;
    QTreeWidgetItem* selected = tree->currentItem();
    if (!selected)
        return;
    const std::string targetPath = GetNodePath(target);
    if (drag_.source == trePrj) {
        // Moving the selected folder: never onto itself or below itself.
        if (IsSameOrAncestorNode(selected, target))
            return;
        const std::string oldPath = GetNodePath(selected);
        const std::string newPath = JoinExplorerPath(targetPath, selected->text(0).toStdString());
        if (newPath == oldPath)
            return;
        if (ShowUiMessage("IDS_DocPrjVeschiebenJaNein", MB_YESNO | MB_ICONQUESTION,
                          platform::Utf8ToWide(selected->text(0).toStdString()),
                          platform::Utf8ToWide(targetPath)) != IDYES)
            return;
        if (!MoveExplorerEntry(oldPath, newPath)) {
            ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
            return;
        }
        delete selected;
        RefreshProjectFiles();
        tree->setCurrentItem(target);
        RefreshProjectFiles();
        return;
    }
    // Moving the selected file of the tree's list.
    const QListWidget* list = drag_.source == lstLibFiles ? lstLibFiles : lstPrjFiles;
    if (!list->currentItem())
        return;
    const std::string name = list->currentItem()->text().toStdString();
    const std::string oldPath = JoinExplorerPath(GetNodePath(selected), name);
    const std::string newPath = JoinExplorerPath(targetPath, name);
    if (oldPath == newPath)
        return;
    if (ShowUiMessage("IDS_DocPrjVeschiebenJaNein", MB_YESNO | MB_ICONQUESTION,
                      platform::Utf8ToWide(name), platform::Utf8ToWide(targetPath)) != IDYES)
        return;
    if (!MoveExplorerEntry(oldPath, newPath)) {
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (tree == trePrj)
        RefreshProjectFiles();
    else
        RefreshLibraryFiles();
}
