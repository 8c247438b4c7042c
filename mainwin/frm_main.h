#pragma once

// The program's main window: a multiple-document frame that owns no document itself. It is the
// receiver of command lines that later starts hand over, keeps the default text attributes that
// documents are read with, and opens the files that a command line names.

#include "foundation/documents/data_main_interface.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/ptl_main_interface.h"
#include "platform/win_types.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QMdiArea;
class TDBaseDocument;
class TDProgEnvironment;
class TDProgInstance;

class TfrmMain : public QMainWindow, public TDPtlMainInterface, public TDDataMainInterface {
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // TDPtlMainInterface
    int32_t GetUndoDepth() override { return kUndoDepth; }
    void GetDefaultTextAttributes(TDFontSelection& selection) override {
        GetMarkingTextDefaults(selection);
    }
    void GetDefaultStripTextAttributes(TDFontSelection& selection) override {
        GetStripTextDefaults(selection);
    }

    // TDDataMainInterface: the strip defaults first, the marking defaults second.
    void GetStripTextDefaults(TDFontSelection& selection) override;
    void GetMarkingTextDefaults(TDFontSelection& selection) override;

    // Parses a command line and acts on it: opens the files it names and sets internal and
    // development mode from its switches. Names are the file system's bytes (UTF-8).
    void ProcessCommandLine(const std::string& commandLine);

    // The command line that a later start hands over to the running instance: its arguments
    // joined, with every name of a file that is relative made absolute in the sender's working
    // folder (the instance runs in another). Names stay as given when the folder is unknown.
    static std::string HandOverCommandLine(const std::vector<std::string>& arguments,
                                           const std::string& workingFolder);

    // Opens a document file (a file-system path). Until the document windows exist, the
    // opening itself is left to a hook.
    void OpenDocument(const std::string& path);
    using OpenDocumentHook = std::function<void(const std::string& path)>;
    void SetOpenDocumentHook(OpenDocumentHook hook) { openDocumentHook_ = std::move(hook); }

    // What the editor windows do for a content collection: open its target document in the
    // window of its kind, or name the document of the active marking or strip window, and be
    // told that their document changed. Until the editor windows exist nothing answers, and a
    // collection reports that its target cannot be opened.
    struct CollectionTargets {
        std::function<TDBaseDocument*(const std::string& path, const DocumentKind& kind)> open;
        std::function<TDBaseDocument*()> active;
        std::function<void(TDBaseDocument* document)> changed;
    };
    void SetCollectionTargets(CollectionTargets targets) {
        collectionTargets_ = std::move(targets);
    }
    // Loads the content collection file and pours it into the document it names (or that of
    // the active editor window); a failure beeps and is shown. True when it was poured in.
    bool ApplyContentCollectionFile(const std::string& path);

    bool IsInternalMode() const override { return internalMode_; }
    bool IsDevelopmentMode() const { return developmentMode_; }
    QMdiArea* MdiClient() const { return mdiClient_; }

    static constexpr int32_t kUndoDepth = 20;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The MDI area covers the whole client area, so the window's first paint is its viewport's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first step of closing: the document and tool windows, whose documents use the fonts,
    // the language table and the shared drawing resources, go before these services.
    void DestroyChildWindows();
    // Steps of the start-up.
    void RestoreMainSettings();
    // Takes the editors' shared resources (released by the destructor); a failure is shown.
    void InitSharedResources();
    void ApplyLanguage();

    void FormShow();
    void FormPaint();
    std::int64_t WMCopyData(std::uint64_t kind, const std::string& data);
    void UpdateCaption();
    // Shows or hides the vector tools that only development mode offers.
    void ShowDevelopmentTools(bool show);

    TDProgEnvironment* environment_ = nullptr;
    TDProgInstance* instance_ = nullptr;
    QMdiArea* mdiClient_ = nullptr;

    // Default text attributes of markings and of strips.
    LOGFONTA defFont_{};
    COLORREF defFontColor_ = 0;
    bool defFontPlotter_ = true;
    LOGFONTA defFontStrip_{};
    COLORREF defFontStripColor_ = 0;
    bool defFontStripPlotter_ = false;

    bool internalMode_ = false;
    bool developmentMode_ = false;
    bool firstShow_ = true;
    bool firstPaint_ = true;
    bool sharedResourcesHeld_ = false;
    QString caption_;
    OpenDocumentHook openDocumentHook_;
    CollectionTargets collectionTargets_;
};
