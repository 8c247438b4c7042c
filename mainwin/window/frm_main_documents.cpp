// The File menu's and the library menu's document commands, and what they use of the main
// window: its unit, library folders, label printer and content collections. Documents opened by
// a command line or handed over by a later start go through the same opening.

#include "mainwin/window/frm_main_documents.h"

#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/special_commands.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_host.h"
#include "mainwin/explorer/explorer_views.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <QAction>

std::string TDMainDocumentHost::ProjectFolder() {
    TDExplorer* explorer = main_.Explorer();
    // A missing explorer is treated like an explorer without a selection, so both cases end at the
    // work folder.
    const QTreeWidgetItem* node = explorer ? explorer->trePrj->currentItem() : nullptr;
    return node ? explorer->GetNodePath(node) : main_.WorkFolder();
}

void TDMainDocumentHost::HookMarkingWindow(TfrmBesEdit* window) {
    main_.HookEditorDrops(window);
}

void TDMainDocumentHost::HookStripWindow(TfrmStripEdit* window) {
    main_.HookEditorDrops(window);
}

// Needs mdiClient_ and explorer_ to exist already. The order of creation matters: the document
// commands take a raw pointer to the host, and the special commands are built on the document
// commands.
void TfrmMain::ConnectDocumentCommands() {
    documentHost_ = std::make_unique<TDMainDocumentHost>(*this);
    documents_ = std::make_unique<TDDocumentCommands>(mdiClient_, this, this, documentHost_.get());
    specialDocuments_ = std::make_unique<TDSpecialDocumentCommands>(*documents_);
    // The handlers below copy these raw pointers, not the owning members. The command objects
    // therefore have to stay alive as long as a handler can run, and replacing documents_ or
    // specialDocuments_ means connecting everything again.
    TDDocumentCommands* documents = documents_.get();
    TDSpecialDocumentCommands* special = specialDocuments_.get();
    SetOpenDocumentHook([documents](const std::string& path) { documents->OpenDocument(path); });
    // Given by position as open, active and changed, the three hooks ApplyContentCollectionFile
    // uses: find a target by path or take the active one, then report that it was changed.
    SetCollectionTargets({[documents](const std::string& path, const DocumentKind& kind) {
                              return documents->OpenCollectionTarget(path, kind);
                          },
                          [documents] { return documents->ActiveCollectionTarget(); },
                          [documents] { documents->CollectionTargetChanged(); }});
    // The explorer starts new markings from templates and frames, and inserts stencils into the
    // active window (at the drop point when dropped).
    explorer_->Host().newFromTemplate = [documents](const std::string& path) {
        documents->NewFromTemplate(path);
    };
    // The active window is looked up when the stencil is inserted, not when the hook is set. Any
    // value of how other than kInsertStencilDropped counts as not dropped.
    explorer_->Host().insertStencilFile = [this, documents](const std::string& path, int how) {
        documents->InsertStencilFile(path, ActiveChild(), how == kInsertStencilDropped);
    };
    // Asks the window on each call, so the explorer gets the defaults in force at that moment and
    // not a copy from start-up.
    explorer_->Host().readingDefaults = [this] { return GetReadingDefaults(); };

    // Adapts handlers without a parameter to OnCommands, whose handlers receive the checked state;
    // these commands have no use for it. Several names in one list share one handler, as a menu
    // item and its button do.
    auto on = [this](std::initializer_list<const char*> names, std::function<void()> handler) {
        OnCommands(names, [handler](bool) { handler(); });
    };
    on({"mnuFileNewAss", "cmdNew"}, [special] { special->NewFromAssistant(); });
    on({"mnuFileNewFromTempl"}, [documents] { documents->NewFromTemplateCommand(); });
    on({"mnuFileNewFromFrame"}, [documents] { documents->NewFromFrameCommand(); });
    on({"mnuFileNewFree"}, [documents] { documents->NewFreeFormatMarking(); });
    on({"mnuFileNewDrawing", "cmdNewDrawing"}, [documents] { documents->NewDrawing(); });
    on({"mnuFileNewContinuousStrip", "cmdFileNewContinuousStrip"},
       [special] { special->NewContinuousStrip(); });
    on({"mnuFileNewLabelStrip", "cmdFileNewLabelStrip"},
       [special] { special->NewLabelStripDocument(); });
    on({"mnuFileNewInkjet"}, [special] { special->NewInkjetMarking(); });
    on({"mnuFileGenerateInkjet"}, [special] { special->GenerateInkjet(); });
    on({"mnuFileNewAutomaticRecognition"}, [special] { special->NewFromAutomaticRecognition(); });
    on({"mnuFileOpen", "cmdOpen"}, [documents] { documents->OpenWithDialog(); });
    // Goes through SaveDocumentForm, so the command and other callers of that function save in the
    // same way.
    on({"mnuFileSave", "cmdSave"}, [this] { SaveDocumentForm(ActiveChild()); });
    on({"mnuFileSaveAs"}, [this, documents] { documents->SaveDocumentAs(ActiveChild()); });
    on({"mnuFileSaveAsTempl"}, [documents] { documents->SaveAsTemplate(); });
    on({"mnuFileProp"}, [documents] { documents->ShowDocumentProperties(); });
    on({"mnuExtraLibNewSch"}, [documents] { documents->NewLibraryStencil(); });
    on({"mnuExtraLibNewUni"}, [documents] { documents->NewLibraryFrame(); });
    on({"mnuExtraLibEditSch"}, [documents] { documents->EditLibraryStencil(); });
    on({"mnuExtraLibEditUni"}, [documents] { documents->EditLibraryFrame(); });
}

// Returns false until ConnectDocumentCommands has made documents_. A null form, or one that is not
// a widget, becomes a null pointer in the cast and is passed on as such, so SaveDocument decides
// what that means.
bool TfrmMain::SaveDocumentForm(QObject* form) {
    return documents_ && documents_->SaveDocument(qobject_cast<QWidget*>(form));
}
