#pragma once

// Opening, creating and saving documents in the main window's multiple-document area. A file is
// recognised by its content (the binary header's class tag or the XML root element), which
// chooses the editor window; a template extension always starts a new marking. A window whose
// document cannot be read is reported and destroyed before it is shown. Documents are saved in
// the XML form only; a document read from a binary file is saved under a new name.
//
// File names compare exactly: the file system tells "B.lqcx" and "b.lqcx" apart.

#include "dialogs/conventions/help_service.h"
#include "mainwin/documents/collection_target.h"
#include "mainwin/documents/file_filters.h"

#include <cstdint>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class TDBaseDocument;
class TDDocumentDialogs;
class TDDocumentHost;
class TDPtlMainInterface;
class TfrmBesEdit;
class TfrmStripEdit;
struct DocumentKind;

class TDDocumentCommands {
public:
    // The windows go into the area; dialogs and message boxes belong to the owner. Dialogs
    // null take the standard ones.
    TDDocumentCommands(QMdiArea* area, QWidget* owner, TDPtlMainInterface* main,
                       TDDocumentHost* host, TDDocumentDialogs* dialogs = nullptr);
    TDDocumentCommands(const TDDocumentCommands&) = delete;
    TDDocumentCommands& operator=(const TDDocumentCommands&) = delete;

    // 1 when the file existed and was handled (opened, or its refusal reported); 0 when it does
    // not exist, another window already shows it (that window is activated), or a template
    // gave no new marking.
    int OpenDocument(const std::string& path);
    // A new, unnamed marking from a template, a marking or a frame file (a strip template gives
    // a new strip window and no marking); null when none was made.
    TfrmBesEdit* NewFromTemplate(const std::string& path);
    // Brings the child window that shows exactly this file to the front.
    bool ActivateOpenDocument(const std::string& path);
    // A stencil or marked-stencil file into a marking window: at the place of the last hit (a
    // drop), or for the user to place with the mouse. 0 when the target is no marking or strip
    // window or the file does not exist, else 1 (inserted, or its refusal reported). Inserting a
    // strip file into a strip window is not offered by the strip editor and only beeps.
    int InsertStencilFile(const std::string& path, QWidget* target, bool atHit);

    // The save command: a document without a file name or read from a binary file is saved
    // through SaveDocumentAs. A failed save shows the system's error, and the document stays
    // modified with the previous file unchanged. False when nothing was saved.
    bool SaveDocument(QWidget* window);
    bool SaveDocumentAs(QWidget* window);
    // The save dialog of a save kind on the path without its extension; true with the chosen
    // path (given the kind's default extension when it has none).
    bool ExecuteSaveDialog(std::string& path, int kind);

    // The targets of a content collection: its target document opened in a new marking or
    // strip window (captioned with the collection's name), the document of the active marking
    // or strip window (empty for none), and the repaint after the collection was poured in.
    TDCollectionTarget OpenCollectionTarget(const std::string& path, const DocumentKind& kind);
    TDCollectionTarget ActiveCollectionTarget() const;
    void CollectionTargetChanged();

    // The File menu's and the library menu's commands.
    void NewFromTemplateCommand();
    void NewFromFrameCommand();
    void NewFreeFormatMarking();
    void NewDrawing();
    void OpenWithDialog();
    void SaveAsTemplate();
    void ShowDocumentProperties();
    void NewLibraryStencil();
    void NewLibraryFrame();
    void EditLibraryStencil();
    void EditLibraryFrame();

    // The widget of the active child window; null without one.
    QWidget* ActiveWindow() const;
    // The document-properties dialog of an editor window; true after OK.
    bool ShowQuickInfo(QWidget* window);

    // For the special new-document commands: a new marking or strip window, hooked and not yet
    // shown; the window shown maximised in the area with a caption.
    TfrmBesEdit* CreateMarkingWindow();
    TfrmStripEdit* CreateStripWindow();
    QMdiSubWindow* Present(QWidget* window, const std::u16string& caption);
    // A marking or strip window that shows its document gets the unit context and the main
    // window's marking or strip defaults, and is zoomed to fit.
    void SetUpMarkingWindow(TfrmBesEdit* window);
    void SetUpStripWindow(TfrmStripEdit* window);

    QWidget* Owner() const { return owner_; }
    TDPtlMainInterface* Main() const { return main_; }
    TDDocumentHost* Host() const { return host_; }
    TDDocumentDialogs& Dialogs() const { return *dialogs_; }
    // The help of the host's window services (none while it has none), for the dialogs the
    // commands make.
    TDHelp DialogHelp() const;

private:
    // The marking or strip defaults of the main window given to the window's editor.
    void ApplyMarkingDefaults(TfrmBesEdit* window);
    void ApplyStripDefaults(TfrmStripEdit* window);
    void OpenStencil(const std::string& path, const DocumentKind& kind);
    TfrmBesEdit* OpenMarking(const std::string& path, const DocumentKind& kind,
                             const std::u16string& caption);
    void OpenFrame(const std::string& path, const DocumentKind& kind);
    void OpenDrawing(const std::string& path, const DocumentKind& kind);
    TfrmStripEdit* OpenStrip(const std::string& path, const DocumentKind& kind,
                             const std::u16string& caption);
    void ApplyContentCollection(const std::string& path);
    void NewStripFromTemplate(const std::string& path, const DocumentKind& kind);
    // The save of an editor window in the XML form, the main window disabled meanwhile.
    bool SaveXml(QWidget* window, const std::string& path);
    // The description check before a save: true to go on.
    bool DescriptionConfirmed(QWidget* window);
    // The open dialog on the filters with the folder; empty when cancelled.
    std::string ChooseFile(const std::u16string& filters, const std::string& folder);
    // The library edit commands: a file of the extension kind opens, any other is refused.
    void EditLibraryFile(const std::u16string& filters, const char* folder, int extensionKind,
                         unsigned refusalIcon);

    QMdiArea* area_;
    QWidget* owner_;
    TDPtlMainInterface* main_;
    TDDocumentHost* host_;
    TDDocumentDialogs* dialogs_;
    // The save dialog's filter, default extension and folder, kept between runs: a save kind
    // outside the table leaves them as they were.
    TDFileFilter saveFilter_ = TDFileFilter::All;
    std::string saveExtension_;
    std::string saveFolder_;
    // The file of the content collection being poured in, whose name a target window shows.
    std::string collectionPath_;
};
