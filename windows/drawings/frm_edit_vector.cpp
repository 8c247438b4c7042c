/*
 * Ties one vector editor to a canvas view, a pop-up menu and the property dialogs. Input goes from
 * the view to the editor, which calls back through the host methods to repaint, to report changes
 * or to open the menu. Commands with a dialog copy the drawing's values into a plain struct, let
 * the dialog change it and, after OK, write the result back through the editor. The window keeps
 * no copy of the document, selection or read-only flag and asks the editor each time. The view
 * must exist before the editor is made and until it is gone.
 */
#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/form_tag_bits.h"
#include "foundation/ui/message_box.h"
#include "foundation/units/length_units.h"
#include "platform/ui/theme_icons.h"
#include "vector/model/vec_document.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"
#include "view/node_image_list.h"
#include "view/screen_engine.h"
#include "view/ui/vector_view_widget.h"
#include "windows/common/document_properties.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_import.h"
#include "windows/common/window_services.h"
#include "windows/drawings/vector_output_dialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <utility>

// Members are initialised in the order the class declares them: outputDialogs_ may take the
// address of standardOutputDialogs_, and editor_ comes last so that view_ is set should the editor
// ask its host for the view. Reordering the declarations would break this. Without a main window
// the undo depth passed is 0.
TfrmVecEdit::TfrmVecEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                         TDVectorOutputDialogs* outputDialogs, TDWindowServices* services)
    : TDEditorWindow(owner, main, dialogs, services, new TRMVecView),
      standardOutputDialogs_([this](int context) { Services().ShowHelp(context); }),
      outputDialogs_(outputDialogs ? outputDialogs : &standardOutputDialogs_),
      importDialogs_(&StandardImportDialogs()), view_(static_cast<TRMVecView*>(GetCanvas())),
      editor_(std::make_unique<TDPtlVectorEditor>(this, static_cast<TDVectorEditorHost&>(*this),
                                                  main ? main->GetUndoDepth() : 0)) {
    setWindowIcon(ThemeIcon(nullptr, QStringLiteral(":/icons/drawing.svg")));
    // The main window is fetched at each zoom change and may be null.
    view_->View().SetZoomChangeHandler([this] {
        if (GetMainInterface())
            GetMainInterface()->ZoomChanged();
    });
    // The marks of the selected objects' nodes and frame handles.
    static const TDNodeImageList nodeImages = TDNodeImageList::Standard();
    // The view is given the address of the list; as a static it is shared by all these windows and
    // outlives their views.
    view_->View().SetNodeImages(&nodeImages);
    view_->SetVecEdit(editor_->GetViewInput());
    resize(423, 262);
    SetFilePath("...");
    // UpdateLanguage and EnableMenu use the menu's actions without a null check, so the menu must
    // be built before either can run.
    MakeMenu();
    FinishConstruction();
}

TfrmVecEdit::~TfrmVecEdit() {
    // The manager's closing callbacks must not reach the main window.
    BeginDestruction();
    // The editor unhooks itself from the view, which must still exist.
    editor_.reset();
}

bool TfrmVecEdit::NewDocument(int32_t width, int32_t height) {
    SetDocument(std::make_unique<TDVecDocument>(TDMatPoint(0, 0), TDMatPoint(width, height)));
    SetFilePath("");
    return true;
}

bool TfrmVecEdit::OpenFile(const std::string& path, const DocumentKind& kind, int* result) {
    const uint32_t tag = kind.tag ? kind.tag : TDVecDocument::kClassTag;
    DocumentFileInfo info{};
    int code = 0;
    std::unique_ptr<TDAbstractReadable> read =
        kind.format == kDocumentFormXml
            ? ReadXmlDocumentFile(tag, path.c_str(), &info, &code, ReadingDefaults())
            : ReadBinaryDocumentFile(tag, path.c_str(), &info, &code);
    // Passed on before the type test, so that the caller gets the code of a failed read too.
    if (result)
        *result = code;
    // Catches both a null result and a document of another class, since dynamic_cast gives null
    // for either. The object still belongs to read here and is deleted on return; release comes
    // only once the cast is known to succeed.
    if (!dynamic_cast<TDVecDocument*>(read.get()))
        return false;
    SetDocument(std::unique_ptr<TDVecDocument>(dynamic_cast<TDVecDocument*>(read.release())));
    SetFilePath(path);
    editor_->SetReadOnly(info.readOnly);
    return true;
}

void TfrmVecEdit::SetUnitContext(UnitContext* context) {
    TDEditorWindow::SetUnitContext(context);
    // Without a context the grid stays as it was last set.
    if (!context)
        return;
    const bool metric = GetLengthUnit(context) == kUnitMillimetre;
    view_->View().SetGridSpacing(metric ? 10000 : 25400);
    view_->View().SetGridDivisions(metric ? 10 : 25);
}

void TfrmVecEdit::SetDocument(std::unique_ptr<TDVecDocument> document) {
    editor_->SetDocument(std::move(document));
}

bool TfrmVecEdit::SetLockResize(bool lock) {
    if (editor_->GetSelectedCount() == 0) {
        QApplication::beep();
        return false;
    }
    return editor_->SetLockResize(lock);
}

bool TfrmVecEdit::SetLockSize(bool lock) {
    if (editor_->GetSelectedCount() == 0) {
        QApplication::beep();
        return false;
    }
    return editor_->SetLockSize(lock);
}

bool TfrmVecEdit::Copy() {
    if (editor_->GetSelectedCount() == 0)
        return false;
    if (editor_->Copy())
        return true;
    // Has to follow the failed call directly, as another system call in between could replace the
    // last error.
    ShowLastErrorMessage(MB_OK);
    return false;
}

bool TfrmVecEdit::Cut() {
    // The objects are deleted only once they are on the clipboard; Copy has already shown the
    // message for a clipboard error.
    if (!Copy())
        return false;
    editor_->DeleteSelection();
    return true;
}

bool TfrmVecEdit::Paste() {
    if (!editor_->HasTools())
        return false;
    if (editor_->Paste())
        return true;
    ShowLastErrorMessage(MB_OK);
    return false;
}

bool TfrmVecEdit::ShowDrawingProperties() {
    const TDVecModel* model = Model();
    if (!model)
        return false;
    const TDMatPoint topLeft = model->GetTopLeft();
    const TDMatPoint bottomRight = model->GetBottomRight();
    // The corners are floating-point, the dialog's size whole micrometres: a difference of 99999.6
    // is shown as 100000.
    DrawingSizeData size{int32_t(std::lround(bottomRight.X - topLeft.X)),
                         int32_t(std::lround(bottomRight.Y - topLeft.Y)), Units()};
    const DrawingSizeData old = size;
    if (!Dialogs().EditDrawingSize(this, size))
        return false;
    // Compares the rounded sizes, so that OK without a change neither adds an undo step nor rounds
    // a fractional corner.
    if (size.Width != old.Width || size.Height != old.Height)
        editor_->Edit([&](TDVecDocument& drawing) {
            TDVecModel& edited = *drawing.GetModel();
            // The top left corner stays and only the other one moves: with the left edge at 500
            // and a new width of 2000 the right edge goes to 2500.
            edited.SetBottomRight(TDMatPoint(topLeft.X + size.Width, topLeft.Y + size.Height));
            return true;
        });
    InvalidateViews();
    return true;
}

bool TfrmVecEdit::ShowObjectProperties() {
    TDPtlVectorEditor::Placement placed{};
    bool canRoundCorners = false;
    // No dialog opens when the editor has no placement to give.
    if (!editor_->GetSelectedPlacement(placed, canRoundCorners))
        return false;
    ObjectPlacementData placement{};
    placement.Width = placed.Width;
    placement.Height = placed.Height;
    placement.X = placed.X;
    placement.Y = placed.Y;
    placement.Units = Units();
    // The dialog's struct holds its flags as 0 or 1; they are turned back into bool after OK.
    placement.CanRoundCorners = canRoundCorners ? 1 : 0;
    placement.CornerRadius = placed.CornerRadius;
    placement.RoundCorners = placed.RoundCorners ? 1 : 0;
    if (!Dialogs().EditObjectPlacement(this, placement))
        return false;
    // The values are matched by position, so their order must follow the declaration of the type
    // the editor takes.
    editor_->PlaceSelectedObject({placement.X, placement.Y, placement.Width, placement.Height,
                                  placement.RoundCorners != 0, placement.CornerRadius});
    InvalidateViews();
    return true;
}

TDVecView& TfrmVecEdit::GetVectorView() {
    return view_->View();
}

void TfrmVecEdit::RepaintView() {
    InvalidateViews();
}

void TfrmVecEdit::InvalidateViews() {
    // The view draws the drawing anew at its next paint; a paint alone shows its last picture.
    view_->View().Redraw();
}

void TfrmVecEdit::OperationVariablesChanged() {
    if (OnOperationVariablesChanged)
        OnOperationVariablesChanged(this);
}

void TfrmVecEdit::ToolStartedOrEnding() {
    // Ending a tool may also be reported while the editor is being destroyed; without the alive
    // bit the call stops before it reaches the main window.
    if (!HasFormTagBits(this, kFormAliveTagBit))
        return;
    if (GetMainInterface())
        GetMainInterface()->ViewStateChanged();
}

// Builds the menu once. The captions here are only initial ones that UpdateLanguage replaces, and
// the enabled states and marks come from EnableMenu.
void TfrmVecEdit::MakeMenu() {
    popDoc = new QMenu(this);
    popDoc->setObjectName("popDoc");
    popDocCut = popDoc->addAction("cut", this, [this] { Cut(); });
    popDocCopy = popDoc->addAction("copy", this, [this] { Copy(); });
    popDocPaste = popDoc->addAction("paste", this, [this] { Paste(); });
    popDocDelete = popDoc->addAction("delete", this, [this] { editor_->DeleteSelection(); });
    popDoc->addSeparator();
    popDocAlign = popDoc->addMenu("align");
    // Adds a checkable item to the align menu and to a group, in which checking one item unchecks
    // the others.
    auto radio = [this](QActionGroup* group, const char* caption, std::function<void()> run) {
        QAction* action = popDocAlign->addAction(caption, this, std::move(run));
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    auto* horizontal = new QActionGroup(popDocAlign);
    // Binds one code into a callable for the menu item. The codes 0, 1 and 2 are also the indexes
    // of the marks in EnableMenu, so the two places must be changed together.
    auto horizontally = [this](int8_t justification) {
        return [this, justification] { editor_->AlignSelectionHorizontal(justification); };
    };
    popDocAlignLeft = radio(horizontal, "left", horizontally(0));
    popDocAlignCenter = radio(horizontal, "center", horizontally(1));
    popDocAlignRight = radio(horizontal, "right", horizontally(2));
    popDocAlign->addSeparator();
    auto* vertical = new QActionGroup(popDocAlign);
    // Unmarked when the selection is no framed text.
    vertical->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The same for the vertical codes, again in the order of the marks in EnableMenu.
    auto vertically = [this](int8_t alignment) {
        return [this, alignment] { editor_->AlignSelectionVertical(alignment); };
    };
    popDocAlignTop = radio(vertical, "top", vertically(0));
    popDocAlignMiddle = radio(vertical, "middle", vertically(1));
    popDocAlignBottom = radio(vertical, "bottom", vertically(2));
    popDocRotate =
        popDoc->addAction("rotate by 90", this, [this] { editor_->RotateSelection(-90.0); });
    popDoc->addSeparator();
    popDocMakeGroup = popDoc->addAction("make group", this, [this] { editor_->GroupSelection(); });
    popDocResolveGroup =
        popDoc->addAction("resolve group", this, [this] { editor_->UngroupSelection(); });
    popDoc->addSeparator();
    popDocSelectAll = popDoc->addAction("select all", this, [this] { editor_->SelectAll(); });
    ShareEditKeys({popDocCut, popDocCopy, popDocPaste, popDocSelectAll});
    popDoc->addSeparator();
    popDocObjProps = popDoc->addAction("obj props", this, [this] { ShowObjectProperties(); });
    connect(popDoc, &QMenu::aboutToShow, this, [this] { EnableMenu(); });
}

void TfrmVecEdit::UpdateLanguage() {
    popDocCut->setText(GetUiTextQ("IDS_MAIN_mnuEditCut"));
    popDocCopy->setText(GetUiTextQ("IDS_MAIN_mnuEditCopy"));
    popDocPaste->setText(GetUiTextQ("IDS_MAIN_mnuEditPaste"));
    popDocDelete->setText(GetUiTextQ("IDS_VECEDIT_popDeleteObject"));
    popDocAlign->setTitle(GetUiTextQ("IDS_MAIN_mnuEditAlign"));
    popDocAlignLeft->setText(GetUiTextQ("IDS_MAIN_mnuEditAlignLeft"));
    popDocAlignCenter->setText(GetUiTextQ("IDS_MAIN_mnuEditAlignCenter"));
    popDocAlignRight->setText(GetUiTextQ("IDS_MAIN_mnuEditAlignRight"));
    popDocAlignTop->setText(GetUiTextQ("IDS_MAIN_mnuEditAlignTop"));
    popDocAlignMiddle->setText(GetUiTextQ("IDS_MAIN_mnuEditAlignMiddle"));
    popDocAlignBottom->setText(GetUiTextQ("IDS_MAIN_mnuEditAlignBottom"));
    popDocRotate->setText(GetUiTextQ("IDS_VECEDIT_popDocRotateBy90"));
    popDocMakeGroup->setText(GetUiTextQ("IDS_MAIN_mnuGraphicsMakeGroup"));
    popDocResolveGroup->setText(GetUiTextQ("IDS_MAIN_mnuGraphicsResolveGroup"));
    popDocSelectAll->setText(GetUiTextQ("IDS_MAIN_mnuEditSelectAll"));
    popDocObjProps->setText(GetUiTextQ("IDS_MAIN_mnuGraphicsObjProps"));
}

// Runs as the menu opens and from RefreshEditItems. Everything is read anew from the editor, so it
// can be called at any time once the menu exists.
void TfrmVecEdit::EnableMenu() {
    const TDPtlVectorEditor& editor = *editor_;
    const bool editable = !editor.IsReadOnly();
    const int selected = editor.GetSelectedCount();
    const bool framed = editor.IsSelectedObjectOfType(TDVecFrameText::kClassTag);
    popDocCut->setEnabled(editable && selected >= 1);
    // Copying does not alter the drawing and so stays available on a read-only one.
    popDocCopy->setEnabled(selected >= 1);
    popDocPaste->setEnabled(editable && editor.CanPaste());
    popDocDelete->setEnabled(editable && selected >= 1);
    popDocAlign->menuAction()->setEnabled(
        editable && (editor.IsSelectedObjectOfType(TDVecText::kClassTag) || framed));
    // The submenu opens for both kinds of text, but only framed text can be aligned vertically;
    // for plain text these three items stay disabled inside it.
    for (QAction* action : {popDocAlignTop, popDocAlignMiddle, popDocAlignBottom})
        action->setEnabled(editable && framed);
    // A single resize lock counted by the editor is enough to bar the rotation.
    popDocRotate->setEnabled(editable && selected >= 1 && editor.GetLockResizeCount() == 0);
    // With three objects selected, grouping is offered but the properties are not, as those need
    // exactly one.
    popDocMakeGroup->setEnabled(editable && selected >= 2);
    popDocResolveGroup->setEnabled(editable && selected >= 1 && editor.HasSelectedGroup());
    popDocObjProps->setEnabled(editable && selected == 1);

    // Other values leave the marks as they were.
    const uint8_t horizontal = editor.GetSelectedTextHorizontalAlign();
    // Indexed by the alignment code, so 1 marks the center item. setChecked does not emit
    // triggered, to which the items' commands are connected, so setting a mark does not align
    // anything.
    QAction* const marks[] = {popDocAlignLeft, popDocAlignCenter, popDocAlignRight};
    if (horizontal <= 2)
        marks[horizontal]->setChecked(true);
    QAction* const verticalMarks[] = {popDocAlignTop, popDocAlignMiddle, popDocAlignBottom};
    // 255 lies outside 0 to 2 and can never serve as an index; without framed text the marks are
    // cleared instead.
    const uint8_t vertical = framed ? editor.GetSelectedTextVerticalAlign() : 255;
    if (!framed)
        for (QAction* action : verticalMarks)
            action->setChecked(false);
    else if (vertical <= 2)
        verticalMarks[vertical]->setChecked(true);
}

void TfrmVecEdit::ContextMenuRequested() {
    // Only the chosen tool opens the menu; a drawing tool at work keeps the right button.
    if (!editor_->IsChosenToolCurrent())
        return;
    // Returns at once, unlike exec, so the editor's call is not held up while the menu is open.
    popDoc->popup(QCursor::pos());
}

void TfrmVecEdit::ZoomToFit() {
    const TDVecModel* model = Model();
    if (!model)
        return;
    // The drawing's extent with 5 mm on every side, in pixels at 100 %.
    constexpr double kMargin = 5000;
    TDGraphicEngineScreen& engine = view_->View().Engine();
    // Measured at zoom 1, the extent in pixels can be compared with the viewport directly, and the
    // quotient is the zoom itself.
    engine.SetZoom(1.0);
    const TDMatPoint topLeft = model->GetTopLeft();
    const TDMatPoint bottomRight = model->GetBottomRight();
    const int64_t width = engine.WorldLengthToDeviceX(bottomRight.X - topLeft.X + 2 * kMargin);
    const int64_t height = engine.WorldLengthToDeviceY(bottomRight.Y - topLeft.Y + 2 * kMargin);
    // Both values are divisors below.
    if (width <= 0 || height <= 0)
        return;
    const QSize client = view_->viewport()->size();
    // The zoom in thousandths, cut to a whole number and less one, so that the extent ends up
    // slightly smaller than the view: 800 pixels for an extent of 1000 give 800 - 1 = 799. The
    // 64-bit product cannot overflow for window sizes.
    const int64_t zx = client.width() * int64_t(1000) / width - 1;
    const int64_t zy = client.height() * int64_t(1000) / height - 1;
    // The smaller ratio makes both directions fit: 799 and 499 give a zoom of 0.499. The lower
    // bound of 1 keeps the zoom at 0.001 or more when the viewport is tiny or empty.
    view_->View().SetZoom(nullptr, double(std::max<int64_t>(1, std::min(zx, zy))) * 0.001);
    view_->View().ScrollToPageOrigin();
}

bool TfrmVecEdit::ShowQuickInfo() {
    if (!GetDocument())
        return false;
    const TDMetaInformation* meta = GetDocument()->GetMetaInformation();
    TDDlgQuickInfoData data = QuickInfoOf(*meta, 6, editor_->IsReadOnly(), true);
    // The dialog opens on a read-only drawing too, but its texts are then dropped and even OK
    // gives false.
    if (!Dialogs().EditQuickInfo(this, data) || editor_->IsReadOnly())
        return false;
    // Changed texts are one undo step, so that undoing an earlier change keeps them.
    editor_->Edit(
        [&](TDVecDocument& drawing) { return TakeQuickInfo(data, *drawing.GetMetaInformation()); });
    // Reached after OK even when no text was changed.
    return true;
}
