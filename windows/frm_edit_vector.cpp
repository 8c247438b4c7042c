/*
 * Hosts one vector drawing in a child window and turns menu, keyboard and dialog input into calls
 * on the editor it owns. The editor holds the drawing; queries go through its model and answer
 * with neutral values while there is none. Changes that need more than one call, such as those
 * after a dialog, run inside the editor's Edit, which makes them one undo step, and then the view
 * is redrawn. The editor calls back through the host functions for the view, the context menu and
 * tool changes. The view must exist before the editor is made and until it is destroyed.
 */
#include "windows/frm_edit_vector.h"

#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/form_tag_bits.h"
#include "foundation/ui/message_box.h"
#include "foundation/units/length_units.h"
#include "platform/process/clipboard.h"
#include "platform/ui/theme_icons.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"
#include "view/clipboard_formats.h"
#include "view/node_image_list.h"
#include "view/object_clipboard.h"
#include "view/operations/operation_manager.h"
#include "view/operations/tool_ids.h"
#include "view/screen_engine.h"
#include "view/tools/insert_objects.h"
#include "view/ui/vector_view_widget.h"
#include "view/vec_edit_cad.h"
#include "windows/document_properties.h"
#include "windows/menu_keys.h"
#include "windows/vector_output_dialogs.h"
#include "windows/window_dialogs.h"
#include "windows/window_import.h"
#include "windows/window_services.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// The members are built in the order of their declaration. The help callbacks are stored before
// services_ is set, which works because they read it through Services() only when help is asked
// for. view_ precedes editor_, so that the host handed to the editor can already answer
// GetVectorView. Without a main window the undo depth passed is 0.
TfrmVecEdit::TfrmVecEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                         TDVectorOutputDialogs* outputDialogs, TDWindowServices* services)
    : QWidget(owner), main_(main),
      standardDialogs_([this](int context) { Services().ShowHelp(context); }),
      standardOutputDialogs_([this](int context) { Services().ShowHelp(context); }),
      dialogs_(dialogs ? dialogs : &standardDialogs_),
      outputDialogs_(outputDialogs ? outputDialogs : &standardOutputDialogs_),
      services_(services ? services : &NoWindowServices()),
      importDialogs_(&StandardImportDialogs()), view_(new TRMVecView(this)),
      editor_(std::make_unique<TDPtlVectorEditor>(static_cast<TDVectorEditorHost&>(*this),
                                                  main ? main->GetUndoDepth() : 0)) {
    // Closing deletes the window, so a pointer to it must not be used after an accepted close
    // event.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ThemeIcon(nullptr, QStringLiteral(":/icons/drawing.svg")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->View().SetZoomChangeHandler([this] {
        // A window made without a main window still zooms; there is just nobody to tell. The same
        // test guards the other calls to main_.
        if (main_)
            main_->ZoomChanged();
    });
    // The marks of the selected objects' nodes and frame handles.
    static const TDNodeImageList nodeImages = TDNodeImageList::Standard();
    // The view receives a pointer, which is why the list is static: it is built once, shared by
    // all these windows and outlives each of them.
    view_->View().SetNodeImages(&nodeImages);
    view_->SetVecEdit(editor_->GetCadEditor());
    setFocusProxy(view_);
    resize(423, 262);
    // The menu comes before the captions, because UpdateLanguage dereferences the actions that
    // MakeMenu creates.
    MakeMenu();
    UpdateLanguage();
    // Set as the last step: until then ToolStartedOrEnding returns early, so tools started while
    // the window is being built do not reach the main window.
    SetFormTagBits(this, kFormAliveTagBit);
}

TfrmVecEdit::~TfrmVecEdit() {
    // The manager's closing callbacks must not reach the main window.
    ClearFormTagBits(this, kFormAliveTagBit);
    // The editor unhooks itself from the view, which must still exist.
    editor_.reset();
}

bool TfrmVecEdit::NewDocument(int32_t width, int32_t height) {
    SetDocument(std::make_unique<TDVecDocument>(TDMatPoint(0, 0), TDMatPoint(width, height)));
    fileName_.clear();
    return true;
}

// Reads into a separate object first and touches the window only once that object has proved to be
// a drawing. A kind with tag 0 is read as TDVecDocument. The reading defaults of the main window
// go to the XML reader only; the binary reader takes none.
bool TfrmVecEdit::OpenFile(const std::string& path, const DocumentKind& kind, int* result) {
    const uint32_t tag = kind.tag ? kind.tag : TDVecDocument::kClassTag;
    DocumentFileInfo info{};
    int code = 0;
    std::unique_ptr<TDAbstractReadable> read =
        kind.format == kDocumentFormXml
            ? ReadXmlDocumentFile(tag, path.c_str(), &info, &code,
                                  main_ ? main_->GetReadingDefaults() : nullptr)
            : ReadBinaryDocumentFile(tag, path.c_str(), &info, &code);
    // Stored before the type test, so the caller gets the reader's code on failure as well as on
    // success.
    if (result)
        *result = code;
    if (!dynamic_cast<TDVecDocument*>(read.get()))
        return false;
    // The cast was tested above while read still owned the object. Releasing it first and then
    // failing the cast would leave the object without an owner.
    SetDocument(std::unique_ptr<TDVecDocument>(dynamic_cast<TDVecDocument*>(read.release())));
    fileName_ = path;
    // The flag and the file name follow the document, so a failed read leaves both as they were
    // for the drawing still shown.
    editor_->SetReadOnly(info.readOnly);
    return true;
}

bool TfrmVecEdit::SaveBinaryAs(const std::string& path) {
    const TDVecDocument* drawing = GetDocument();
    // Without a drawing the && stops before anything is written, and Saved gets false and leaves
    // the journal and the file name alone.
    return Saved(drawing && SaveDocumentBinary(path.c_str(), drawing), path);
}

bool TfrmVecEdit::SaveXmlAs(const std::string& path) {
    const TDVecDocument* drawing = GetDocument();
    return Saved(drawing && SaveDocumentXml(path.c_str(), drawing), path);
}

// Common end of both save forms. The journal is told and the path taken over only after a
// successful write, so a failed save to a new path keeps the old name.
bool TfrmVecEdit::Saved(bool saved, const std::string& path) {
    if (!saved)
        return false;
    editor_->GetEditJournal().Saved();
    fileName_ = path;
    return true;
}

bool TfrmVecEdit::HasDescription() const {
    const TDMetaInformation* meta = GetDocument() ? GetDocument()->GetMetaInformation() : nullptr;
    return meta && meta->HasDescription();
}

void TfrmVecEdit::SetUnitContext(UnitContext* context) {
    units_ = context;
    if (!context)
        return;
    const bool metric = GetLengthUnit(context) == kUnitMillimetre;
    view_->View().SetGridSpacing(metric ? 10000 : 25400);
    view_->View().SetGridDivisions(metric ? 10 : 25);
}

// An unmodified drawing closes without a question. Yes closes only if there is a main window and
// its save succeeds, so a failed save keeps the window and its changes; No closes without saving;
// any other answer, such as Cancel, ignores the event and the window stays open.
void TfrmVecEdit::closeEvent(QCloseEvent* event) {
    bool close = !IsModified();
    if (!close) {
        const int answer = ShowUiMessageOwner(this, "IDS_DocAEnderungSpeichernJaNein",
                                              MB_YESNOCANCEL | MB_ICONWARNING, windowTitle());
        close = answer == IDYES ? main_ && main_->SaveDocumentForm(this) : answer == IDNO;
    }
    if (close)
        event->accept();
    else
        event->ignore();
}

void TfrmVecEdit::SetDocument(std::unique_ptr<TDVecDocument> document) {
    editor_->SetDocument(std::move(document));
}

TDEditorDrawHandle TfrmVecEdit::GetDrawHandle() {
    TDEditorDrawHandle handle;
    handle.Window = platform::HandleOf(view_);
    return handle;
}

void TfrmVecEdit::SetSelectedToolId(int16_t id) {
    editor_->SetSelectedToolId(id);
}

void TfrmVecEdit::SetOperation(int16_t id) {
    editor_->SetOperation(id);
}

int16_t TfrmVecEdit::GetOperation() const {
    return editor_->GetOperation();
}

void TfrmVecEdit::RestoreSelectedTool() {
    editor_->RestoreSelectedTool();
}

TDVOPExternalVariables* TfrmVecEdit::GetOperationVariables() const {
    return editor_->GetOperationVariables();
}

bool TfrmVecEdit::SelectAll() {
    return editor_->SelectAll();
}

// The model is null while no drawing is set, so this and the queries below test it and answer with
// a value that means nothing is there: 0 for counts, false, -1 for the selection's colour or an
// empty rectangle.
int TfrmVecEdit::GetSelectedCount() const {
    const TDVecModel* model = Model();
    return model ? model->GetSelectedCount() : 0;
}

int TfrmVecEdit::GetSelectedCountOfType(uint8_t type) const {
    const TDVecModel* model = Model();
    return model ? model->GetSelectedCountOfType(type) : 0;
}

int TfrmVecEdit::GetCountOfType(uint8_t type) const {
    const TDVecModel* model = Model();
    return model ? model->GetCountOfType(type) : 0;
}

bool TfrmVecEdit::IsSelectedObjectOfType(uint32_t classTag) const {
    const TDVecModel* model = Model();
    const TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    return object && object->GetClassTag() == classTag;
}

bool TfrmVecEdit::HasSelectedGroup() const {
    return GetSelectedCountOfType(kVecGroup) > 0;
}

int TfrmVecEdit::GetLockResizeCount() const {
    const TDVecModel* model = Model();
    return model ? model->GetSelectedLockResizeCount() : 0;
}

int TfrmVecEdit::GetLockSizeCount() const {
    const TDVecModel* model = Model();
    return model ? model->GetSelectedLockSizeCount() : 0;
}

int32_t TfrmVecEdit::GetSelectionColor() const {
    const TDVecModel* model = Model();
    return model ? model->GetSelectedColor() : -1;
}

// P1 and P3 are opposite corners of the quad. They are taken as the object gives them, without the
// ordering that NormalBox applies for the placement dialog.
RECT TfrmVecEdit::GetSelectedObjectRect() const {
    const TDVecModel* model = Model();
    const TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    if (!object)
        return RECT{0, 0, 0, 0};
    const TDMatQuad quad = object->GetBoundingCorners();
    return RECT{int32_t(std::lround(quad.P1.X)), int32_t(std::lround(quad.P1.Y)),
                int32_t(std::lround(quad.P3.X)), int32_t(std::lround(quad.P3.Y))};
}

// A factor of 1.25 is reported as 1250; SetZoom turns 1250 back into 1.25.
int32_t TfrmVecEdit::GetZoom() const {
    return int32_t(std::lround(view_->View().GetZoom() * 1000.0));
}

void TfrmVecEdit::SetZoom(int32_t zoom) {
    view_->View().Engine().SetZoom(zoom * 0.001);
}

int32_t TfrmVecEdit::GetDefaultColor() const {
    const TDVecModel* model = Model();
    return model ? model->GetDefaultColor() : 0;
}

void TfrmVecEdit::SetDefaultColor(int32_t color) {
    if (TDVecModel* model = Model())
        model->SetDefaultColor(color);
}

bool TfrmVecEdit::GroupSelection() {
    return editor_->GroupSelection();
}

bool TfrmVecEdit::UngroupSelection() {
    return editor_->UngroupSelection();
}

bool TfrmVecEdit::RotateSelection(double degrees) {
    return editor_->RotateSelection(degrees);
}

bool TfrmVecEdit::DeleteSelection() {
    return editor_->DeleteSelection();
}

bool TfrmVecEdit::SetSelectionColor(int32_t color) {
    return editor_->SetSelectionColor(color);
}

// The selection is tested here as well as in the editor, because the beep belongs to the window.
// SetLockSize follows the same pattern.
bool TfrmVecEdit::SetLockResize(bool lock) {
    if (GetSelectedCount() == 0) {
        QApplication::beep();
        return false;
    }
    return editor_->SetLockResize(lock);
}

bool TfrmVecEdit::SetLockSize(bool lock) {
    if (GetSelectedCount() == 0) {
        QApplication::beep();
        return false;
    }
    return editor_->SetLockSize(lock);
}

// The amount is a change per mille and becomes a factor: 50 gives 1.05, -50 gives 0.95, and 0
// gives 1.0, which keeps the width.
bool TfrmVecEdit::StretchText(int amount) {
    return editor_->StretchText(amount * 0.001 + 1.0);
}

bool TfrmVecEdit::CanPaste() const {
    // The clipboard can offer several kinds at once, so the vector bit is tested alone instead of
    // comparing the whole value.
    return (GetClipboardKinds() & kClipboardKindVectorObjects) != 0;
}

// The selection is tested before the clipboard is opened, so a copy with nothing selected leaves
// the clipboard's contents in place. Once it has been opened, each way out closes it again; an
// exit added here must do the same, or other programs stay locked out of the clipboard.
bool TfrmVecEdit::Copy() {
    TDVecModel* model = Model();
    if (!model || model->GetSelectedCount() == 0)
        return false;
    if (!platform::OpenClipboard()) {
        ShowLastErrorMessage(MB_OK);
        return false;
    }
    if (!platform::EmptyClipboard()) {
        ShowLastErrorMessage(MB_OK);
        platform::CloseClipboard();
        return false;
    }
    TDVecClipData clip;
    if (model->CopySelected(clip.GetObjects()) && clip.GetObjects().GetCount() > 0)
        CopyObjectToClipboard(&clip, kClipboardKindVectorObjects);
    platform::CloseClipboard();
    return true;
}

// The selection is deleted only after Copy has reported success, so a clipboard that cannot be
// opened or emptied costs no objects.
bool TfrmVecEdit::Cut() {
    if (!Copy())
        return false;
    DeleteSelection();
    return true;
}

bool TfrmVecEdit::Paste() {
    if (!GetManager())
        return false;
    // Placing the objects is the change: the insert tool's step, which begins as it starts.
    if (!CanPaste())
        return true;
    // Stays null if the clipboard does not open, if nothing can be read or if the object read is
    // of another class; the one test below covers all three. The clipboard is closed right after
    // reading, before any message is shown.
    std::unique_ptr<TDVecClipData> clip;
    if (platform::OpenClipboard()) {
        std::unique_ptr<TDAbstractReadable> read =
            ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag,
                                    kClipboardKindVectorObjects);
        platform::CloseClipboard();
        if (dynamic_cast<TDVecClipData*>(read.get()))
            clip.reset(dynamic_cast<TDVecClipData*>(read.release()));
    }
    if (!clip) {
        ShowLastErrorMessage(MB_OK);
        return false;
    }
    // The tool must be current before its variables are fetched, since GetOperationVariables
    // answers for the current operation. The cast then makes sure that these are the insert tool's
    // variables before objects are handed over.
    SetOperation(kToolInsertObjects);
    auto* insert = dynamic_cast<TDVOMInsertObjectsExtVar*>(GetOperationVariables());
    if (insert) {
        TDVecObjList& objects = clip->GetObjects();
        // Objects are detached from the clip before the tool gets them, because the clip is
        // deleted when this function returns. Empty places in the list are skipped, and Apply runs
        // once, after the last object has been added.
        for (int i = 0; i < objects.GetCount(); ++i)
            if (TDVecObject* object = objects.Detach(i))
                insert->AddObject(object);
        insert->Apply();
    }
    InvalidateViews();
    return true;
}

bool TfrmVecEdit::ShowDrawingProperties() {
    TDVecModel* model = Model();
    if (!model)
        return false;
    const TDMatPoint topLeft = model->GetTopLeft();
    const TDMatPoint bottomRight = model->GetBottomRight();
    // The dialog works in whole micrometres. The old size is a copy of these rounded values, so
    // rounding alone never counts as a change and OK without a new size makes no undo step.
    DrawingSizeData size{int32_t(std::lround(bottomRight.X - topLeft.X)),
                         int32_t(std::lround(bottomRight.Y - topLeft.Y)), units_};
    const DrawingSizeData old = size;
    if (!dialogs_->EditDrawingSize(this, size))
        return false;
    if (size.Width != old.Width || size.Height != old.Height)
        editor_->Edit([&](TDVecDocument&) {
            // The top left corner stays fixed and only the bottom right one moves: a drawing from
            // (1000, 1000) given the size 5000 by 3000 then ends at (6000, 4000). The model was
            // fetched before the dialog, so it must still be the editor's model here.
            model->SetBottomRight(TDMatPoint(topLeft.X + size.Width, topLeft.Y + size.Height));
            return true;
        });
    InvalidateViews();
    return true;
}

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// The tolerance is absolute, 0.0001, and serves both lengths in micrometres and plain scale
// factors.
bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) < 0.0001;
}

// The object's bounding quad with its corners in rectangle order.
TDMatQuad NormalBox(const TDVecObject& object) {
    TDMatQuad box = object.GetBoundingCorners();
    box.NormalizeRect();
    return box;
}

// Gives an object that lies on one vertical or horizontal line the width and height asked
// for: it is turned about its first corner towards the other axis and stretched evenly, so its
// other end reaches the opposite corner. False when the object has extent on both axes or on
// neither.
bool SpanFlatObject(TDVecObject& object, double width, double height) {
    const TDMatQuad box = NormalBox(object);
    const double oldWidth = box.P2.X - box.P1.X;
    const double oldHeight = box.P4.Y - box.P1.Y;
    const double length = std::hypot(width, height);
    if (width <= 0 || height <= 0)
        return false;
    if (NearlyEqual(oldWidth, 0) && oldHeight > 0) {
        object.Rotate(box.P1.X, box.P1.Y, -std::atan2(width, height) * kRadiansToDegrees);
        object.Scale(box.P1.X, box.P1.Y, length / oldHeight, length / oldHeight);
    } else if (NearlyEqual(oldHeight, 0) && oldWidth > 0) {
        object.Rotate(box.P1.X, box.P1.Y, std::atan2(height, width) * kRadiansToDegrees);
        object.Scale(box.P1.X, box.P1.Y, length / oldWidth, length / oldWidth);
    } else {
        return false;
    }
    object.Update();
    return true;
}

// The factor from the old to the new extent; the new extent itself for an old one of 0.
double ScaleFactor(double old, double wanted) {
    if (NearlyEqual(old, wanted))
        return 1.0;
    return old == 0 ? wanted : wanted / old;
}

} // namespace

bool TfrmVecEdit::ShowObjectProperties() {
    TDVecModel* model = Model();
    TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    if (!object)
        return false;
    // Measured once before the dialog; the values shown are rounded to whole micrometres. Corner
    // values are filled in only for framed texts and polygon areas, and the same two pointers
    // decide in the edit where the answers go.
    const TDMatQuad box = NormalBox(*object);
    auto* framed = dynamic_cast<TDVecFrameText*>(object);
    auto* area = dynamic_cast<TDVecPolygonArea*>(object);
    ObjectPlacementData placement{};
    placement.Width = int32_t(std::lround(box.P2.X - box.P1.X));
    placement.Height = int32_t(std::lround(box.P4.Y - box.P1.Y));
    placement.X = int32_t(std::lround(box.P1.X));
    placement.Y = int32_t(std::lround(box.P1.Y));
    placement.Units = units_;
    placement.CanRoundCorners = framed || area ? 1 : 0;
    if (framed) {
        placement.CornerRadius = int32_t(std::lround(framed->GetCornerRadius()));
        placement.RoundCorners = framed->GetRoundCorners() ? 1 : 0;
    } else if (area) {
        placement.CornerRadius = int32_t(std::lround(area->GetCornerRadius()));
        placement.RoundCorners = area->GetRoundCorners() ? 1 : 0;
    }
    // Copied after all fields are filled: position and size are later applied as differences from
    // this copy, not as absolute values.
    const ObjectPlacementData old = placement;
    if (!dialogs_->EditObjectPlacement(this, placement))
        return false;

    editor_->Edit([&](TDVecDocument&) {
        if (framed) {
            framed->SetCornerRadius(placement.CornerRadius);
            framed->SetRoundCorners(placement.RoundCorners != 0);
        } else if (area) {
            area->SetCornerRadius(placement.CornerRadius);
            area->SetRoundCorners(placement.RoundCorners != 0);
        }
        // Working with the difference keeps the fraction lost in rounding: an object at 1000.4 is
        // shown as 1000, and entering 1500 moves it by 500 to 1500.4. An untouched field gives 0
        // and moves nothing.
        const double dx = double(placement.X) - old.X;
        const double dy = double(placement.Y) - old.Y;
        if (!NearlyEqual(dx, 0) || !NearlyEqual(dy, 0)) {
            object->Move(dx, dy);
            object->Update();
        }
        // True when exactly one extent is 0, as for a vertical or horizontal line. If that extent
        // stays 0, SpanFlatObject declines and the plain scaling takes over: a line of 0 by 100
        // set to 0 by 200 gets the factors 1 and 2.
        const bool flat = (old.Width == 0) != (old.Height == 0);
        if (!flat || !SpanFlatObject(*object, placement.Width, placement.Height)) {
            const double sx = ScaleFactor(old.Width, placement.Width);
            const double sy = ScaleFactor(old.Height, placement.Height);
            if (!NearlyEqual(sx, 1.0) || !NearlyEqual(sy, 1.0)) {
                // Read again after the move, since box still holds the position from before the
                // dialog and scaling about it would shift the object.
                const TDMatPoint corner = object->GetBoundingCorners().P1;
                object->Scale(corner.X, corner.Y, sx, sy);
                object->Update();
            }
        }
        object->NotifyChanged();
        return true;
    });
    InvalidateViews();
    return true;
}

bool TfrmVecEdit::AlignSelectionHorizontal(int8_t justification) {
    return editor_->AlignTexts([justification](TDVecText& text) {
        // A new justification lays the text out unrotated; its angle is given back about its
        // centre.
        const double angle = text.GetAngle();
        text.SetJustification(justification);
        text.Update();
        // The centre is taken only after Update, so that it belongs to the new layout; the angle
        // had to be read before the justification changed.
        const TDMatPoint centre = text.GetCenter();
        text.Rotate(centre.X, centre.Y, angle);
        text.Update();
    });
}

bool TfrmVecEdit::AlignSelectionVertical(int8_t alignment) {
    return editor_->AlignTexts([alignment](TDVecText& text) {
        text.SetVerticalAlignment(alignment);
        text.Update();
    });
}

// Walks the objects in the model's order, with 255 standing for no common value. Selected texts
// with the values 1 and 1 give 1, even with another kind of object after the first; 1 and 2 give
// 255, and so does a selection whose first object is no text. The cast also accepts classes
// derived from TDVecText, whereas IsSelectedObjectOfType wants the exact class.
template <typename Value> uint8_t TfrmVecEdit::SharedTextValue(Value value) const {
    const TDVecModel* model = Model();
    if (!model)
        return 255;
    bool first = true;
    int shared = 255;
    for (int i = 0; i < model->GetObjectCount(); ++i) {
        const TDVecObject* object = model->GetObject(i);
        if (!object || !object->IsSelected())
            continue;
        const auto* text = dynamic_cast<const TDVecText*>(object);
        if (first && !text)
            return 255;
        first = false;
        if (!text)
            continue;
        const int mine = value(*text);
        // 255 also means that no text has been met yet, so a value passed in here must never be
        // 255 itself.
        if (shared == 255)
            shared = mine;
        else if (shared != mine)
            return 255;
    }
    return uint8_t(shared);
}

uint8_t TfrmVecEdit::GetSelectedTextHorizontalAlign() const {
    return SharedTextValue([](const TDVecText& text) { return int(text.GetJustification()); });
}

uint8_t TfrmVecEdit::GetSelectedTextVerticalAlign() const {
    return SharedTextValue([](const TDVecText& text) { return int(text.GetVerticalAlignment()); });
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

// Qt sends ShortcutOverride before it runs a shortcut, so the actions are brought up to date in
// time; a disabled action then does not fire. The event still goes on to QWidget.
bool TfrmVecEdit::event(QEvent* event) {
    // A key may run a menu item while the menu is closed: the items take the state they would
    // show now.
    if (event->type() == QEvent::ShortcutOverride &&
        RunsMenuItem(*static_cast<QKeyEvent*>(event), {popDocCut, popDocCopy, popDocPaste}))
        EnableMenu();
    return QWidget::event(event);
}

void TfrmVecEdit::OperationVariablesChanged() {
    if (OnOperationVariablesChanged)
        OnOperationVariablesChanged(this);
}

void TfrmVecEdit::ToolStartedOrEnding() {
    if (!HasFormTagBits(this, kFormAliveTagBit))
        return;
    if (main_)
        main_->ViewStateChanged();
}

// Builds the menu once, with provisional captions that UpdateLanguage replaces. The window owns
// the menu and the align submenu owns its two groups, so nothing is deleted by hand.
void TfrmVecEdit::MakeMenu() {
    popDoc = new QMenu(this);
    popDoc->setObjectName("popDoc");
    popDocCut = popDoc->addAction("cut", this, [this] { Cut(); });
    popDocCopy = popDoc->addAction("copy", this, [this] { Copy(); });
    popDocPaste = popDoc->addAction("paste", this, [this] { Paste(); });
    popDocCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    popDocCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    popDocPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    ShareMenuKeys(this, {popDocCut, popDocCopy, popDocPaste});
    popDocDelete = popDoc->addAction("delete", this, [this] { DeleteSelection(); });
    popDoc->addSeparator();
    popDocAlign = popDoc->addMenu("align");
    // Adds one checkable item to a group. The numbers 0 to 2 passed to the align commands below
    // are also the positions in the mark arrays of EnableMenu, so both must keep the same order.
    auto radio = [this](QActionGroup* group, const char* caption, std::function<void()> run) {
        QAction* action = popDocAlign->addAction(caption, this, std::move(run));
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    auto* horizontal = new QActionGroup(popDocAlign);
    popDocAlignLeft = radio(horizontal, "left", [this] { AlignSelectionHorizontal(0); });
    popDocAlignCenter = radio(horizontal, "center", [this] { AlignSelectionHorizontal(1); });
    popDocAlignRight = radio(horizontal, "right", [this] { AlignSelectionHorizontal(2); });
    popDocAlign->addSeparator();
    auto* vertical = new QActionGroup(popDocAlign);
    // Unmarked when the selection is no framed text.
    vertical->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    popDocAlignTop = radio(vertical, "top", [this] { AlignSelectionVertical(0); });
    popDocAlignMiddle = radio(vertical, "middle", [this] { AlignSelectionVertical(1); });
    popDocAlignBottom = radio(vertical, "bottom", [this] { AlignSelectionVertical(2); });
    popDocRotate = popDoc->addAction("rotate by 90", this, [this] { RotateSelection(-90.0); });
    popDoc->addSeparator();
    popDocMakeGroup = popDoc->addAction("make group", this, [this] { GroupSelection(); });
    popDocResolveGroup = popDoc->addAction("resolve group", this, [this] { UngroupSelection(); });
    popDoc->addSeparator();
    popDocSelectAll = popDoc->addAction("select all", this, [this] { SelectAll(); });
    popDoc->addSeparator();
    popDocObjProps = popDoc->addAction("obj props", this, [this] { ShowObjectProperties(); });
    // aboutToShow comes before the menu appears, so each opening shows the current state; the
    // shortcuts take the other way, through event().
    connect(popDoc, &QMenu::aboutToShow, this, [this] { EnableMenu(); });
}

// Sets captions only and can be called again whenever the language changes. The actions from
// MakeMenu must exist.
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

// Items that change the drawing need one that is not read-only; copying needs just a selection.
// Aligning from the menu needs a single text, and top, middle and bottom a framed one, although
// the align commands themselves take several texts.
void TfrmVecEdit::EnableMenu() {
    const bool editable = !IsReadOnly();
    const int selected = GetSelectedCount();
    const bool framed = IsSelectedObjectOfType(TDVecFrameText::kClassTag);
    popDocCut->setEnabled(editable && selected >= 1);
    popDocCopy->setEnabled(selected >= 1);
    popDocPaste->setEnabled(editable && CanPaste());
    popDocDelete->setEnabled(editable && selected >= 1);
    popDocAlign->menuAction()->setEnabled(editable &&
                                          (IsSelectedObjectOfType(TDVecText::kClassTag) || framed));
    for (QAction* action : {popDocAlignTop, popDocAlignMiddle, popDocAlignBottom})
        action->setEnabled(editable && framed);
    // One selected object locked against resizing is enough to disable rotation for the whole
    // selection.
    popDocRotate->setEnabled(editable && selected >= 1 && GetLockResizeCount() == 0);
    popDocMakeGroup->setEnabled(editable && selected >= 2);
    popDocResolveGroup->setEnabled(editable && selected >= 1 && HasSelectedGroup());
    popDocObjProps->setEnabled(editable && selected == 1);

    // Other values leave the marks as they were.
    const uint8_t horizontal = GetSelectedTextHorizontalAlign();
    QAction* const marks[] = {popDocAlignLeft, popDocAlignCenter, popDocAlignRight};
    // Checking an action from code emits toggled but not triggered, so setting the marks does not
    // run the align commands. The group clears the previous mark.
    if (horizontal <= 2)
        marks[horizontal]->setChecked(true);
    QAction* const verticalMarks[] = {popDocAlignTop, popDocAlignMiddle, popDocAlignBottom};
    const uint8_t vertical = framed ? GetSelectedTextVerticalAlign() : 255;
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
    popDoc->popup(QCursor::pos());
}

void TfrmVecEdit::ZoomToFit() {
    const TDVecModel* model = Model();
    if (!model)
        return;
    // The drawing's extent with 5 mm on every side, in pixels at 100 %.
    constexpr double kMargin = 5000;
    TDGraphicEngineScreen& engine = view_->View().Engine();
    // The extent has to be measured at 100 %, because the ratios below are taken relative to that
    // zoom.
    engine.SetZoom(1.0);
    const TDMatPoint topLeft = model->GetTopLeft();
    const TDMatPoint bottomRight = model->GetBottomRight();
    const int64_t width = engine.WorldLengthToDeviceX(bottomRight.X - topLeft.X + 2 * kMargin);
    const int64_t height = engine.WorldLengthToDeviceY(bottomRight.Y - topLeft.Y + 2 * kMargin);
    if (width <= 0 || height <= 0)
        return;
    const QSize client = view_->viewport()->size();
    // Per mille in whole numbers, then one less, so the drawing stays just inside the view. With
    // 400 by 300 pixels at 100 % in a view of 1000 by 600, zx is 2499 and zy 1999; the smaller one
    // wins and the zoom becomes 1.999. The lower limit of 1 keeps the zoom above 0 in a tiny view.
    const int64_t zx = client.width() * int64_t(1000) / width - 1;
    const int64_t zy = client.height() * int64_t(1000) / height - 1;
    view_->View().SetZoom(nullptr, double(std::max<int64_t>(1, std::min(zx, zy))) * 0.001);
    view_->View().ScrollToPageOrigin();
}

bool TfrmVecEdit::ShowQuickInfo() {
    if (!GetDocument())
        return false;
    TDMetaInformation* meta = GetDocument()->GetMetaInformation();
    TDDlgQuickInfoData data = QuickInfoOf(*meta, 6, IsReadOnly(), true);
    // A read-only drawing still shows the dialog, but its answers are dropped and the result is
    // false even after OK.
    if (!dialogs_->EditQuickInfo(this, data) || IsReadOnly())
        return false;
    // Changed texts are one undo step, so that undoing an earlier change keeps them.
    TDMetaInformation edited(*meta);
    // The texts are first put into a copy, and the edit is started only if that reports a change;
    // OK without changes thus returns true but makes no undo step. The same data is applied a
    // second time inside the edit, to the drawing's own information.
    if (TakeQuickInfo(data, edited))
        editor_->Edit([&](TDVecDocument&) { return TakeQuickInfo(data, *meta); });
    return true;
}
