#pragma once

// What the document-command tests share: a main window with its data folder in the test, a host
// that records what the commands ask of the main window, dialogs run by scripts in place of
// their modal loops, the file dialogs answered in place of the user, and document files made
// for the test in the forms the program reads.

#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/conventions/modal_form.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "editors/core/shared_editor_resources.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/language_table.h"
#include "foundation/units/length_units.h"
#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/document_dialogs.h"
#include "mainwin/documents/document_host.h"
#include "marking/pages/marking.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "windows/markings/frm_edit_marking.h"

#include "../../marking/sample_marking.h"
#include "../../windows/window_test_support.h"
#include "temp_folder.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace documents_test {

class DataMain : public windows_test::FakeMain {
public:
    std::string GetDataDir() override { return dataDir; }
    void ViewStateChanged() override { calls.push_back("ViewStateChanged"); }
    std::string dataDir;
};

class Host : public TDDocumentHost {
public:
    UnitContext* Units() override { return &units; }
    std::string ProjectFolder() override { return project; }
    std::string SystemLibraryRoot() override { return systemRoot; }
    std::string UserLibraryRoot() override { return userRoot; }
    void RefreshExplorer() override { ++refreshes; }
    void RequestContextUiUpdates() override { ++uiUpdates; }
    void HookMarkingWindow(TfrmBesEdit*) override { ++markingHooks; }
    void HookStripWindow(TfrmStripEdit*) override { ++stripHooks; }
    void HookDrawingWindow(TfrmVecEdit*) override { ++drawingHooks; }
    bool IsDevelopmentMode() const override { return development; }
    TDQp770Port* LabelPrinterPort() override { return port; }
    TDWindowDialogs* WindowDialogs() override { return windowDialogs; }
    bool ApplyContentCollectionFile(const std::string& path) override {
        collections.push_back(path);
        return collection && collection(path);
    }

    UnitContext units{kUnitMillimetre, 2};
    std::string project, systemRoot, userRoot;
    int refreshes = 0, uiUpdates = 0, markingHooks = 0, stripHooks = 0, drawingHooks = 0;
    bool development = false;
    TDQp770Port* port = nullptr;
    TDWindowDialogs* windowDialogs = nullptr;
    std::vector<std::string> collections;
    std::function<bool(const std::string&)> collection;
};

// Each dialog is handed to the script (Cancel without one) instead of its modal loop.
class ScriptedRuns : public TDDocumentDialogs {
public:
    int Run(TDModalForm& dialog) override {
        shown.push_back(dialog.objectName().toStdString());
        return script ? script(dialog) : kModalCancel;
    }

    std::function<int(TDModalForm&)> script;
    std::vector<std::string> shown;
    // The properties dialog: its description typed, or Cancel.
    windows_test::ScriptedDialogs properties;
};

// Presses the dialog's OK button as the user would; the dialog's result (0 while it stays
// open).
inline int PressOk(TDModalForm& dialog) {
    dialog.setResult(0);
    dialog.cmdOK->click();
    return dialog.result();
}

// The file dialogs answer from the queue (Cancel when it is empty) and keep the requests.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs() {
        SetFileDialogHook([this](const FileDialogRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            if (answers.empty())
                return std::nullopt;
            std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedFileDialogs() { SetFileDialogHook(nullptr); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    void Answer(const std::string& path) { answers.push_back(QString::fromStdString(path)); }

    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRequest> requests;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A binary document file whose header names another class tag (the readers take the body by
// the tag they are asked for, so the file reads as before).
// A class tag of four characters, the first in the low byte.
inline uint32_t TagOf(const char* tag) {
    return uint32_t(uint8_t(tag[0])) | uint32_t(uint8_t(tag[1])) << 8 |
           uint32_t(uint8_t(tag[2])) << 16 | uint32_t(uint8_t(tag[3])) << 24;
}

inline void RetagBinary(const std::string& path, const char* tag) {
    std::string bytes = ReadAll(path);
    const uint32_t value = TagOf(tag);
    bytes.replace(4, 4, reinterpret_cast<const char*>(&value), 4);
    WriteAll(path, bytes);
}

// The sample marking: one space with a stencil of two elements, one page.
inline std::unique_ptr<TDMarking> SampleMarking() {
    return test_support::MarkingOf({{2}}, 1);
}

// The stencils of every space of the window's marking.
inline int StencilsOf(TfrmBesEdit* window) {
    const TDMarking* marking = window->GetEditor()->GetMarking();
    int count = 0;
    for (int space = 0; space < marking->GetSpaceCount(); ++space)
        count += marking->GetStencilCount(space);
    return count;
}

// A fixture from the fuzz corpus, copied into the test's folder.
inline std::string CopyCorpusFile(const std::string& corpusFile, const std::string& target) {
    WriteAll(target, ReadAll(std::string(PTL_FUZZ_CORPUS) + "/" + corpusFile));
    return target;
}

// The stencil editors' shared resources, which the main window holds while it runs.
struct StencilResources {
    StencilResources() { StencilEditorResources().Acquire(); }
    ~StencilResources() { StencilEditorResources().Release(); }
};

// The area of the window tests with document commands over it.
class DocumentsTest : public windows_test::WindowTest {
protected:
    DocumentsTest() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        SetLanguageId(LANGUAGE_ENGLISH);
        dataMain.dataDir = data.path();
        host.project = files.path();
        host.systemRoot = files.path() + "/system";
        host.userRoot = files.path() + "/user";
        // The windows' own properties dialog is the scripted one too.
        host.windowDialogs = &runs.properties;
    }
    // The windows go while the main window they call is still there, modified or not.
    ~DocumentsTest() override {
        for (QMdiSubWindow* sub : area.subWindowList())
            delete sub;
        DeletePending();
        platform::SetRegistryFolders("", "");
    }

    std::string Path(const std::string& name) const { return files.path() + "/" + name; }
    int Windows() const { return int(area.subWindowList().size()); }
    QWidget* Active() { return commands.ActiveWindow(); }
    std::string Caption(QWidget* window) const { return window->windowTitle().toStdString(); }
    // The text of a message as the program shows it for the path.
    static std::u16string MessageFor(const char* key, const std::string& path) {
        return GetUiTextChecked(key, platform::Utf8ToWide(path));
    }

    TempFolder settings, data, files;
    StencilResources stencilResources;
    DataMain dataMain;
    Host host;
    ScriptedRuns runs;
    ScriptedFileDialogs fileDialogs;
    TDDocumentCommands commands{&area, &area, &dataMain, &host, &runs};
};

} // namespace documents_test
