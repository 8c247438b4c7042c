/*
 * Turns mouse, key and menu input on a stencil into calls on one stencil editor, which holds the
 * stencil and its selection. A command that needs values fills a plain record, lets a dialog
 * change it and hands it to the editor after OK, so a cancelled dialog leaves the stencil as it
 * was. State flows the other way: the editor's command bits are read when the menu opens, while
 * UpdateState() takes the resizable tick from the stencil and notifies the main window. The menu
 * has to exist before the first UpdateState().
 */
#include "windows/templates/frm_edit_stencil.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_element_properties.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "marking/core/marking_enums.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_stencil.h"
#include "platform/input/input_codes.h"
#include "platform/ui/theme_icons.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/surface_events.h"
#include "windows/common/window_dialogs.h"

#include <QActionGroup>
#include <QMenu>

#include <memory>
#include <utility>

namespace {

// The document kind of a stencil in the document-properties dialog.
constexpr uint8_t kQuickInfoStencil = 2;

// The property record of an element; undefined values stay undefined.
ElementPropData RecordOf(const TDRect& rect, int8_t type, uint8_t orientation) {
    ElementPropData data{};
    data.X = rect.X;
    data.Y = rect.Y;
    data.Width = rect.Width;
    data.Height = rect.Height;
    // The element's type is signed and the record's is not. TakeRecord() casts it back, so a
    // negative value survives the round trip: -1 becomes 255 here and -1 again there.
    data.ElementType = uint8_t(type);
    data.TypeFixed = 0;
    data.Orientation = orientation;
    return data;
}

// Sets the rectangle, type and orientation and nothing else, so the clone in
// ShowElementProperties() carries its remaining values over from the merged element. TypeFixed is
// not consulted; the type is taken from the record either way.
void TakeRecord(TDMarkingElement& element, const ElementPropData& data) {
    element.SetRect(TDRect(data.X, data.Y, data.Width, data.Height));
    element.SetType(int8_t(data.ElementType));
    element.SetOrientation(int8_t(data.Orientation));
}

} // namespace

// BuildMenu() comes first because UpdateState() uses popMarkAsResizable, which is an unset pointer
// until then. The surface can be connected before the editor exists, since its callbacks look
// editor_ up when they run and not when they are bound.
TfrmSchEdit::TfrmSchEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                         TDWindowServices* services)
    : TDEditorWindow(owner, main, dialogs, services) {
    setObjectName("frmSchEdit");
    setWindowIcon(ThemeIcon(nullptr, QStringLiteral(":/icons/stencil.svg")));
    BuildMenu();
    ConnectSurface();
    editor_ = std::make_unique<TDPtlStencilEditor>(this);
    UpdateState();
    FinishConstruction();
}

TfrmSchEdit::~TfrmSchEdit() {
    BeginDestruction();
    // reset() empties the pointer before it deletes the editor, so a command called back during
    // the deletion finds null and returns at its own check. Leaving this to the member's
    // destructor would not give that guarantee.
    editor_.reset();
}

// The menu and its actions are children of the window, so Qt deletes them with it and the raw
// pointers need no clean-up. The handlers capture this and call the window's own methods, which
// the keys and double-clicks use too. The texts set here stay until UpdateLanguage() replaces
// them.
void TfrmSchEdit::BuildMenu() {
    popStencil = new QMenu(this);
    popStencil->setObjectName("popStencil");
    QMenu* m = popStencil;
    popStencilElementNew = m->addAction("new elem...", this, [this] { NewElement(false); });
    popStencilBorderNew = m->addAction("new border...", this, [this] { NewElement(true); });
    popStencilMultiElem = m->addAction("multi elem...", this, [this] { InsertElements(); });
    m->addSeparator();
    popElemDelete = m->addAction("delete elem", this, [this] { DeleteSelection(); });
    popElemType = m->addAction("border", this, [this] { ToggleElementType(); });
    popElemType->setCheckable(true);
    popElemOrient = m->addMenu("default rot");
    const char* const angles[4] = {"0°", "90°", "180°", "270°"};
    auto* orientations = new QActionGroup(this);
    // The index is the orientation in quarter turns: i = 2 is labelled 180° and passes 2 to
    // SetElementOrientation(). RefreshMenu() relies on the same numbering to tick an entry.
    for (int i = 0; i < 4; ++i) {
        popElemOrients[i] = popElemOrient->addAction(
            QString::fromUtf8(angles[i]), this, [this, i] { SetElementOrientation(int8_t(i)); });
        popElemOrients[i]->setCheckable(true);
        orientations->addAction(popElemOrients[i]);
    }
    // Optional exclusion lets the group have no ticked entry, which is what RefreshMenu() leaves
    // when there is no selection or no single valid orientation. Clicking the ticked angle unticks
    // it but still triggers it, so the same orientation is set again.
    orientations->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    popElemDefMP = m->addAction("define mpoint", this, [this] { DefineMeasuringPoint(); });
    popElemDelMP = m->addAction("delete mpoint", this, [this] { DeleteMeasuringPoint(); });
    m->addSeparator();
    popStencilElemOrder = m->addAction("elem order", this, [this] { OrderElements(); });
    m->addSeparator()->setVisible(false);
    popMarkAsResizable = m->addAction("resizable elements", this, [this] {
        if (editor_)
            editor_->SetResizable(popMarkAsResizable->isChecked()); // toggled by the click
        // Reads the flag back from the stencil, so the tick ends up showing what the stencil holds
        // and not merely what was clicked.
        UpdateState();
    });
    popMarkAsResizable->setCheckable(true);
    popStencilRotate = m->addAction("rotate stencil", this, [this] { RotateStencil(); });
    popStencilRotate->setVisible(false);
    m->addSeparator();
    popStencilSelectAll = m->addAction("select all", this, [this] { SelectAll(); });
    ShareEditKeys({.SelectAll = popStencilSelectAll});
    m->addSeparator();
    popElemProp = m->addAction("elem props...", this, [this] { ShowElementProperties(); });
    popStencilProp = m->addAction("stencil props...", this, [this] { ShowStencilProperties(); });
    // Refreshing at each opening keeps the enabling current without every command having to
    // maintain it.
    connect(m, &QMenu::aboutToShow, this, [this] { RefreshMenu(); });
}

void TfrmSchEdit::ConnectSurface() {
    TDGraphicEdit* surface = GetSurface();
    // The editor is passed as a getter because editor_ is still null when the constructor gets
    // here; a plain pointer would stay null.
    ConnectEditorSurface<TDPtlStencilEditor>(
        surface, [this] { return editor_.get(); },
        [this](TDHitInfo& hit) { ShowContextMenu(&hit); }, [this] { UpdateState(); });
    surface->OnDblClick = [this] { DoubleClicked(); };
}

void TfrmSchEdit::UpdateLanguage() {
    popStencilElementNew->setText(GetUiTextQ("IDS_STEN_popElementNew"));
    popStencilBorderNew->setText(GetUiTextQ("IDS_STEN_popStencilBorderNew"));
    popStencilMultiElem->setText(GetUiTextQ("IDS_STEN_popStencilMultiElement"));
    popElemDelete->setText(GetUiTextQ("IDS_STEN_popElementDelete"));
    popElemType->setText(GetUiTextQ("IDS_STEN_popElementType"));
    popElemOrient->setTitle(GetUiTextQ("IDS_STEN_popElementOrient"));
    const char* const keys[4] = {"IDS_STEN_popElementOrient0", "IDS_STEN_popElementOrient90",
                                 "IDS_STEN_popElementOrient180", "IDS_STEN_popElementOrient270"};
    for (int i = 0; i < 4; ++i)
        popElemOrients[i]->setText(GetUiTextQ(keys[i]));
    popElemDefMP->setText(GetUiTextQ("IDS_STEN_popElementDefineMP"));
    popElemDelMP->setText(GetUiTextQ("IDS_STEN_popElementDeleteMP"));
    popStencilElemOrder->setText(GetUiTextQ("IDS_DOCU_popElementOrder"));
    popStencilSelectAll->setText(GetUiTextQ("IDS_STEN_popStencilSelectAll"));
    popElemProp->setText(GetUiTextQ("IDS_STEN_popElementProp"));
    popStencilProp->setText(GetUiTextQ("IDS_STEN_popStencilProp"));
}

// Without an editor the bits are 0, which makes RefreshMenu() disable every command it tests.
uint32_t TfrmSchEdit::GetCommandState() const {
    return editor_ ? editor_->GetCommandState() : 0;
}

void TfrmSchEdit::UpdateState() {
    // The masked flag converts to true for any non-zero value. setChecked() emits toggled but not
    // triggered, so the item's menu handler, which itself calls UpdateState(), is not run again
    // from here.
    if (editor_ && editor_->GetStencil())
        popMarkAsResizable->setChecked(editor_->GetStencil()->GetFlags() &
                                       TDMarkingStencil::kCanResizeElements);
    if (TDPtlMainInterface* main = GetMainInterface()) {
        main->DocumentChanged();
        main->EditModeChanged();
        main->ZoomChanged();
    }
}

void TfrmSchEdit::RefreshMenu() {
    const uint32_t state = GetCommandState();
    using E = TDPtlStencilEditor;
    popStencilElementNew->setEnabled(state & E::kCommandNewElement);
    popStencilBorderNew->setEnabled(state & E::kCommandNewBorder);
    popStencilMultiElem->setEnabled(state & E::kCommandElementGrid);
    popElemDelete->setEnabled(state & E::kCommandDeleteElement);
    popElemType->setEnabled(state & E::kCommandElementType);
    popElemOrient->setEnabled(state & E::kCommandElementOrientation);
    popElemDefMP->setEnabled(state & E::kCommandDefineMeasuringPoint);
    popElemDelMP->setEnabled(state & E::kCommandDeleteMeasuringPoint);
    popStencilElemOrder->setEnabled(state & E::kCommandElementOrder);
    popMarkAsResizable->setEnabled(state & E::kCommandResizable);
    popStencilSelectAll->setEnabled(state & E::kCommandSelectAll);
    popElemProp->setEnabled(state & E::kCommandElementProperties);
    popStencilProp->setEnabled(state & E::kCommandStencilProperties);
    TDPtlMainInterface* main = GetMainInterface();
    // Without a main window the internal mode counts as off and the item is hidden, whatever its
    // enabling says.
    popMarkAsResizable->setVisible(main && main->IsInternalMode());
    // Clearing all four first matters because the block below ticks at most one. Orientation 1
    // ticks the 90° entry; a value outside 0 to 3 ticks none and must not be used as an index.
    for (QAction* item : popElemOrients)
        item->setChecked(false);
    if (editor_ && editor_->HasSelection()) {
        const int32_t orientation = editor_->GetElementOrientation();
        if (orientation >= 0 && orientation < 4)
            popElemOrients[orientation]->setChecked(true);
        const int8_t type = editor_->GetElementType();
        if (type == kElementTypeBorder)
            popElemType->setChecked(true);
        else if (type == 0 || type == kElementTypeNormal)
            popElemType->setChecked(false);
    }
}

bool TfrmSchEdit::NewDocument() {
    if (!editor_ || !editor_->NewStencil())
        return false;
    UpdateState();
    return true;
}

bool TfrmSchEdit::OpenFile(const std::string& path, const DocumentKind& kind, int* result) {
    // The code starts at 0 so that a caller gets a defined result even when there is no editor. In
    // that case the method still fails, but no message is shown, as no reader has produced a code.
    int code = 0;
    if (!editor_ || !editor_->LoadFromFile(path.c_str(), kind, &code)) {
        if (result)
            *result = code;
        if (editor_)
            ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
        return false;
    }
    if (result)
        *result = code;
    // The path is taken over after the load has succeeded, so a failed load does not attach the
    // new path to the window.
    SetFilePath(path);
    UpdateState();
    return true;
}

bool TfrmSchEdit::ShowQuickInfo() {
    const TDMarkingStencil* stencil = editor_ ? editor_->GetStencil() : nullptr;
    if (!stencil)
        return false;
    // The dialog works on a copy of the text. The stencil is reachable here through a const
    // pointer, and the accepted text goes in through the editor's Edit().
    std::string description = stencil->GetDescription();
    if (!EditDescription(kQuickInfoStencil, description))
        return false;
    editor_->Edit([&](TDMarkingStencil& edited) { edited.SetDescription(description.c_str()); });
    return true;
}

void TfrmSchEdit::SelectAll() {
    if (editor_)
        editor_->SelectAllElements();
}

void TfrmSchEdit::DeleteSelection() {
    if (!editor_)
        return;
    if (ShowUiMessageOwner(this, "IDS_STEN_ElementLoeschenJaNein", MB_YESNO | MB_ICONWARNING) !=
        IDYES)
        return;
    // Created after the question has been answered, so it spans the deletion and not the wait for
    // the user.
    TDHourGlass busy;
    editor_->DeleteSelectedElements();
}

void TfrmSchEdit::NewElement(bool border) {
    if (!editor_)
        return;
    TDHourGlass busy;
    ElementPropData data =
        RecordOf(TDRect(0, 0, 0, 0), border ? kElementTypeBorder : kElementTypeNormal, 0);
    // The chosen command has already decided between border and normal, so the record marks the
    // type as fixed, overriding the 0 that RecordOf() sets.
    data.TypeFixed = 1;
    if (!Dialogs().EditElement(this, Units(), data))
        return;
    std::unique_ptr<TDMarkingElement> element(TDMarkingElement::New());
    TakeRecord(*element, data);
    // The element was moved into the call, so ownership has left this method whether or not the
    // editor accepted it; it must not be used here any more.
    if (!editor_->AddElement(std::move(element)))
        ShowLastErrorMessage(MB_OK | MB_ICONERROR);
}

void TfrmSchEdit::ShowElementProperties() {
    // Keys and double-clicks arrive here without passing the menu's enabling, so mode, selection
    // and merged properties are tested again before the dialog opens.
    if (!editor_ || editor_->GetEditMode() != TDPtlStencilEditor::kModeSelect ||
        !editor_->HasSelection() || !editor_->GetSelectionProperties())
        return;
    TDHourGlass busy;
    const TDMarkingElement* merged = editor_->GetSelectionProperties();
    ElementPropData data =
        RecordOf(merged->GetRect(), merged->GetType(), uint8_t(merged->GetOrientation()));
    if (!Dialogs().EditElement(this, Units(), data))
        return;
    // The values are applied to a clone because the merged element belongs to the editor and is
    // const here. The clone is lent to SetElementProperties() by reference and destroyed when this
    // method returns.
    std::unique_ptr<TDMarkingElement> changed(TDMarkingElement::Clone(merged));
    TakeRecord(*changed, data);
    editor_->SetElementProperties(*changed);
}

void TfrmSchEdit::ShowStencilProperties() {
    if (!editor_ || !editor_->GetStencil())
        return;
    TDHourGlass busy;
    TDSize size{0, 0};
    editor_->GetStencilSize(size.Width, size.Height);
    if (!Dialogs().EditStencilSize(this, Units(), size))
        return;
    bool removed = false;
    editor_->SetStencilSize(size.Width, size.Height, removed);
}

// Swaps border and normal. Any other type, such as the 0 that RefreshMenu() shows unticked, goes
// back to the editor unchanged.
void TfrmSchEdit::ToggleElementType() {
    if (!editor_)
        return;
    int8_t type = editor_->GetElementType();
    if (type == kElementTypeBorder)
        type = kElementTypeNormal;
    else if (type == kElementTypeNormal)
        type = kElementTypeBorder;
    editor_->SetElementType(type);
}

void TfrmSchEdit::SetElementOrientation(int8_t orientation) {
    if (!editor_)
        return;
    editor_->SetElementOrientation(orientation);
}

void TfrmSchEdit::InsertElements() {
    if (!editor_)
        return;
    TDHourGlass busy;
    // The start values describe a 1 × 1 grid with no size, should the preferences supply nothing.
    // The brace lists below are filled by position, so their order of position, size, gap and
    // count has to match the fields of each record.
    TDPrefMultiElem prefs{0, 0, 0, 0, 0, 0, 1, 1};
    ReadPrefMultiElem(prefs);
    ElementGridData grid{prefs.XPos, prefs.YPos, prefs.Width,  prefs.Height,
                         prefs.XGap, prefs.YGap, prefs.XCount, prefs.YCount};
    if (!Dialogs().EditElementGrid(this, Units(), grid))
        return;
    // Stored before the insertion is tried, so the dialog's values are remembered even if the
    // editor then refuses the grid.
    WritePrefMultiElem({grid.PosX, grid.PosY, grid.Width, grid.Height, grid.GapX, grid.GapY,
                        grid.CountX, grid.CountY});
    const TDElementGrid elements{grid.PosX, grid.PosY, grid.Width,  grid.Height,
                                 grid.GapX, grid.GapY, grid.CountX, grid.CountY};
    // Failure and overlap are separate results: a false return reports the last error, while a
    // successful insertion with this flag set brings up the overlap notice instead.
    bool overlap = false;
    if (!editor_->AddElementGrid(&elements, overlap))
        ShowLastErrorMessage(MB_OK | MB_ICONERROR);
    else if (overlap)
        ShowUiMessageOwner(this, "IDS_STEN_ElementeUEberschneiden", MB_OK | MB_ICONINFORMATION);
}

void TfrmSchEdit::DefineMeasuringPoint() {
    if (!editor_)
        return;
    TDHourGlass busy;
    // The editor may fill in an existing point through these references, so the dialog can start
    // from it; otherwise it starts from 0, 0.
    TDPoint point{0, 0};
    editor_->GetMeasuringPoint(point.X, point.Y);
    if (!Dialogs().EditMeasuringPoint(this, Units(), point))
        return;
    editor_->DefineMeasuringPoint(point.X, point.Y);
}

void TfrmSchEdit::OrderElements() {
    if (!editor_)
        return;
    ElementOrderData order{uint8_t(editor_->GetElementOrderMode()), 0, 0, 0, 0};
    if (!Dialogs().EditElementOrder(this, order))
        return;
    TDHourGlass busy;
    // Order is the one field read back; the other four members start at 0 and are ignored
    // afterwards.
    editor_->SetElementOrderMode(int8_t(order.Order));
}

void TfrmSchEdit::DeleteMeasuringPoint() {
    // The editor is tested first, so the question is not asked when there is nothing to act on.
    if (editor_ && ShowUiMessageOwner(this, "IDS_STEN_MesspunktLoeschenJaNein",
                                      MB_YESNO | MB_ICONWARNING) == IDYES)
        editor_->DeleteMeasuringPoint();
}

void TfrmSchEdit::RotateStencil() {
    if (!editor_)
        return;
    editor_->RotateStencil();
}

void TfrmSchEdit::ShowContextMenu(const TDHitInfo* hit) {
    if (!editor_)
        return;
    int32_t x = 0, y = 0;
    editor_->GetPopupPosition(hit, x, y);
    // popup() returns at once and takes global screen coordinates. Its aboutToShow signal runs
    // RefreshMenu() before the menu appears, so the enabling need not be prepared here.
    popStencil->popup(QPoint(x, y));
}

void TfrmSchEdit::DoubleClicked() {
    if (!editor_ || editor_->GetEditMode() != TDPtlStencilEditor::kModeSelect)
        return;
    // The decision rests on the hit the editor recorded last, as the double-click callback brings
    // no position of its own.
    switch (editor_->GetLastHitInfo().Part) {
    case kHitOutsidePage:
    case kHitSecondLevel:
        ShowStencilProperties();
        break;
    case kHitThirdLevel:
        ShowElementProperties();
        break;
    default:
        break;
    }
}

void TfrmSchEdit::SurfaceKeyDown(int key, int state) {
    if (!editor_)
        return;
    // The six callbacks are matched by position: next, previous, properties, current element -1,
    // delete and menu. Swapping two of them would swap what their keys do.
    const bool shared = RunSurfaceKey(
        key, state,
        {[this] { editor_->SelectNextElement(); }, [this] { editor_->SelectPreviousElement(); },
         [this] { ShowElementProperties(); }, [this] { editor_->SetCurrentElement(-1); },
         [this] { DeleteSelection(); }, [this] { ShowContextMenu(nullptr); }});
    if (!shared) {
        // Looked at after RunSurfaceKey() has declined the key, so a key it handles cannot act
        // twice.
        if (key == platform::VK_SPACE)
            editor_->ToggleCurrentElementMark();
        else if (key == platform::VK_END)
            editor_->SetCurrentElement(-2);
        else if (key == platform::VK_HOME)
            editor_->SetCurrentElement(0);
    }
    // After every key, handled or not.
    editor_->RefreshSelection();
    UpdateState();
}
