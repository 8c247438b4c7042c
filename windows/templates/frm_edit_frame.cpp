/*
 * Connects a frame editor to its window: mouse, key and menu events end in calls on editor_, which
 * holds the frame and its selection. Commands that need input first run a dialog on a copy of the
 * values and hand the result to the editor only after OK. The menu and surface handlers are
 * connected before the editor is created and can outlast it, so they check editor_ before using
 * it. Menu items are enabled from the editor's command state each time the menu opens.
 */
#include "windows/templates/frm_edit_frame.h"

#include "dialogs/conventions/hour_glass.h"
#include "foundation/documents/meta_record.h"
#include "foundation/program/language_table.h"
#include "foundation/units/length_units.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "platform/input/input_codes.h"
#include "platform/ui/theme_icons.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/window_dialogs.h"

#include <QMenu>

#include <cstring>
#include <memory>
#include <utility>

namespace {

// The document kind of a frame in the document-properties dialog.
constexpr uint8_t kQuickInfoFrame = 3;

} // namespace

namespace {} // namespace

TfrmUniEdit::TfrmUniEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                         TDWindowServices* services)
    : TDEditorWindow(owner, main, dialogs, services) {
    setObjectName("frmUniEdit");
    setWindowIcon(ThemeIcon(nullptr, QStringLiteral(":/icons/frame.svg")));
    BuildMenu();
    ConnectSurface();
    editor_ = std::make_unique<TDPtlFrameEditor>(this);
    FinishConstruction();
}

TfrmUniEdit::~TfrmUniEdit() {
    BeginDestruction();
    // The editor was given a pointer to this window, so it goes while the window still stands.
    // reset() clears editor_ before deleting the object, so a handler that runs during the
    // deletion finds null and returns.
    editor_.reset();
}

void TfrmUniEdit::BuildMenu() {
    pop = new QMenu(this);
    pop->setObjectName("pop");
    popSpaceDelete = pop->addAction("delete space", this, [this] { DeleteSpace(); });
    popSpaceAdd = pop->addAction("add space...", this, [this] { AddSpace(); });
    pop->addSeparator()->setVisible(false);
    popFrameRot = pop->addAction("rotate frame", this, [this] { RotateFrame(); });
    popFrameRot->setVisible(false);
    pop->addSeparator();
    popSpaceProp = pop->addAction("space props...", this, [this] { ShowSpaceProperties(); });
    popFrameProp = pop->addAction("frame props...", this, [this] { ShowFrameProperties(); });
    for (QAction* item : {popSpaceDelete, popSpaceAdd, popSpaceProp, popFrameProp})
        item->setEnabled(false);
    // aboutToShow comes before the menu appears, so the items follow the current selection whether
    // the mouse or a key opened it. Between openings their enabled state may be out of date.
    connect(pop, &QMenu::aboutToShow, this, [this] { EnableMenu(); });
}

void TfrmUniEdit::ConnectSurface() {
    TDGraphicEdit* surface = GetSurface();
    surface->OnMouseMove = [this](int state, int x, int y) {
        // One integer carries the modifier keys together with other state bits; the mask splits it
        // into the two arguments the editor expects. Press and release get the button separately
        // and pass on only the modifiers.
        if (editor_)
            editor_->MouseMove(state & kModifierMask, state & ~kModifierMask, x, y);
    };
    surface->OnMouseDown = [this](int button, int state, int x, int y) {
        if (editor_)
            editor_->MouseDown(state & kModifierMask, button, x, y);
    };
    surface->OnMouseUp = [this](int button, int state, int x, int y) {
        if (!editor_)
            return;
        // The editor decides whether this release opens the menu; popup starts false, so no menu
        // appears unless MouseUp sets it.
        bool popup = false;
        TDHitInfo hit;
        editor_->MouseUp(state & kModifierMask, button, x, y, popup, hit);
        if (popup)
            ShowPopupAt(&hit);
    };
    surface->OnDblClick = [this] { DoubleClicked(); };
}

void TfrmUniEdit::UpdateLanguage() {
    popSpaceDelete->setText(GetUiTextQ("IDS_FRAM_popSpaceDelete"));
    popSpaceAdd->setText(GetUiTextQ("IDS_FRAM_popSpaceAdd"));
    popSpaceProp->setText(GetUiTextQ("IDS_FRAM_popSpaceProp"));
    popFrameProp->setText(GetUiTextQ("IDS_FRAM_popFrameProp"));
}

uint32_t TfrmUniEdit::GetCommandState() const {
    // Without an editor no command bit is set, which disables every item EnableMenu handles.
    return editor_ ? editor_->GetCommandState() : 0;
}

void TfrmUniEdit::EnableMenu() {
    const uint32_t state = GetCommandState();
    popSpaceDelete->setEnabled(state & TDPtlFrameEditor::kCommandDeleteSpace);
    popSpaceAdd->setEnabled(state & TDPtlFrameEditor::kCommandAddSpace);
    popSpaceProp->setEnabled(state & TDPtlFrameEditor::kCommandSpaceProperties);
    popFrameProp->setEnabled(state & TDPtlFrameEditor::kCommandFrameProperties);
}

bool TfrmUniEdit::NewDocument() {
    return editor_ && editor_->NewFrame();
}

bool TfrmUniEdit::OpenFile(const DocumentKind& kind, const std::string& path, int* result) {
    if (!editor_ || !editor_->LoadFromFile(path.c_str(), kind, result))
        return false;
    // The path is stored only after a successful load, so a failed open leaves the window's
    // earlier path in place.
    SetFilePath(path);
    return true;
}

bool TfrmUniEdit::ShowQuickInfo() {
    const TDMarkingFrame* frame = editor_ ? editor_->GetFrame() : nullptr;
    if (!frame)
        return false;
    // Working on a copy of the whole record keeps its other fields as they were when only the
    // description changes.
    TDMetaRecord record = frame->GetMetaRecord();
    std::string description = record.Description;
    if (!EditDescription(kQuickInfoFrame, description))
        return false;
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand. A
    // field of 4 bytes would keep "abc" of "abcdef". Shorter text is padded with zeros, leaving
    // nothing of the old description behind.
    std::strncpy(record.Description, description.c_str(), sizeof(record.Description) - 1);
    record.Description[sizeof(record.Description) - 1] = 0;
    editor_->SetMetaInfo(record);
    return true;
}

void TfrmUniEdit::DeleteSpace() {
    if (editor_)
        editor_->DeleteSelectedSpace();
}

void TfrmUniEdit::AddSpace() {
    if (!editor_)
        return;
    TDHourGlass busy;
    std::unique_ptr<TDMarkingSpace> space(TDMarkingSpace::New());
    // All four values start as kNoLengthValue rather than 0, since 0 would be a real length. After
    // Cancel the unique_ptr frees the new space; after OK its ownership moves to the editor.
    TDRect rect(kNoLengthValue, kNoLengthValue, kNoLengthValue, kNoLengthValue);
    if (!Dialogs().EditSpaceRect(this, Units(), rect))
        return;
    space->SetRect(rect);
    editor_->AddSpace(std::move(space));
}

void TfrmUniEdit::ShowSpaceProperties() {
    // A double click or a key gets here without passing the menu's enabled check, so the selection
    // is tested again.
    if (!editor_ || !editor_->GetSelectedSpace())
        return;
    TDHourGlass busy;
    // The dialog's result goes into a copy, and the editor applies it through
    // SetSelectedSpaceRect; the selected space itself is not written here.
    TDMarkingSpace changed(*editor_->GetSelectedSpace());
    TDRect rect = changed.GetRect();
    if (!Dialogs().EditSpaceRect(this, Units(), rect))
        return;
    changed.SetRect(rect);
    editor_->SetSelectedSpaceRect(changed);
}

void TfrmUniEdit::ShowFrameProperties() {
    if (!editor_ || !editor_->GetFrame())
        return;
    TDHourGlass busy;
    TDSize size{0, 0};
    editor_->GetFrameSize(size.Width, size.Height);
    if (Dialogs().EditFrameSize(this, Units(), size))
        editor_->SetFrameSize(size.Width, size.Height);
}

void TfrmUniEdit::RotateFrame() {
    if (editor_)
        editor_->RotateFrame();
}

void TfrmUniEdit::ShowPopupAt(const TDHitInfo* hit) {
    if (!editor_)
        return;
    int32_t x = 0, y = 0;
    editor_->GetPopupPosition(hit, x, y);
    // popup() takes screen coordinates and returns at once, before an item is chosen. The hit may
    // therefore be a local of the mouse handler, as it is needed only for the position.
    pop->popup(QPoint(x, y));
}

void TfrmUniEdit::DoubleClicked() {
    if (!editor_)
        return;
    // The double-click event brings no position, so the target is the part recorded by the
    // editor's last hit. The page and the area around it open the frame's size, a space opens its
    // own rectangle, and other parts do nothing.
    switch (editor_->GetLastHitInfo().Part) {
    case kHitOutsidePage:
    case kHitOnPage:
        ShowFrameProperties();
        break;
    case kHitFirstLevel:
        ShowSpaceProperties();
        break;
    default:
        break;
    }
}

void TfrmUniEdit::SurfaceKeyDown(int key, int state) {
    if (!editor_)
        return;
    // The actions are matched to keys by their place in this list, so reordering them would change
    // what the keys do. The null hit in the last one leaves the menu's position to the editor.
    RunSurfaceKey(key, state,
                  {[this] { editor_->SelectNextSpace(); },
                   [this] { editor_->SelectPreviousSpace(); }, [this] { ShowSpaceProperties(); },
                   [this] { editor_->SelectSpace(-1); }, [this] { DeleteSpace(); },
                   [this] { ShowPopupAt(nullptr); }});
}
