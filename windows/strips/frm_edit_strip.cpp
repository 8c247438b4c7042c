/*
 * The editing window for strips: it passes menu commands, mouse, keys, import, numbering and
 * printing to a strip editor and keeps the menu and the main window in step with it. Many menu
 * commands go through Run as one action; those with a dialog ask first and then change the editor.
 * What the menu offers is worked out from the editor each time it opens. Menu and surface are set
 * up before the editor exists, so their handlers test for it. Printing runs in stages: questions,
 * options, recorded choices, the job, and the print time only after success.
 */
#include "windows/strips/frm_edit_strip.h"
#include "windows/output/window_print_routines.h"
#include "windows/strips/strip_selection_editor.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "editors/import/import_feeding.h"
#include "editors/strips/strip_import_target.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/window_helpers.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell.h"
#include "marking/text/text_attributes.h"
#include "platform/input/input_codes.h"
#include "platform/process/global_memory.h"
#include "platform/process/local_time.h"
#include "platform/ui/theme_icons.h"
#include "vector/geometry/output_device.h"
#include "view/clipboard_formats.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/document_properties.h"
#include "windows/common/font_fit_question.h"
#include "windows/common/paste_choice.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_import.h"
#include "windows/common/window_services.h"
#include "windows/output/print_choices.h"
#include "windows/strips/strip_window_dialogs.h"

#include <QActionGroup>
#include <QMenu>

#include <filesystem>

namespace {

// The longest strip printed without asking, micrometres.
constexpr int32_t kPrintLengthLimit = 990000;

// The texts of a numbering run, handed to the sink in order.
TDStripTextRun NumberingRun(const AutoNumSettings& settings) {
    // The settings are captured by reference, so they must stay alive until the run has been used
    // up; AutoNumber keeps them in its local request for that long. The sink is copied because the
    // generator's user pointer is not const, and the callback, which captures nothing, gets it
    // back from that pointer and passes on its answer.
    return [&settings](const TDStripTextSink& sink) {
        TDStripTextSink target = sink;
        GenerateAutoNumbers(
            &settings,
            [](const AutoNumValue* value, void* user) {
                return (*static_cast<TDStripTextSink*>(user))(value->Index, value->Text);
            },
            &target);
    };
}

QActionGroup* RadioGroup(QObject* owner) {
    auto* group = new QActionGroup(owner);
    // Permits a group with no item checked, the state RefreshMenu leaves when nothing is marked or
    // the marked cells differ.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    return group;
}

} // namespace

TfrmStripEdit::TfrmStripEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                             TDStripWindowDialogs* stripDialogs, TDWindowServices* services)
    : TDEditorWindow(owner, main, dialogs, services),
      stripDialogs_(stripDialogs ? stripDialogs : &StandardStripWindowDialogs()),
      importDialogs_(&StandardImportDialogs()) {
    setObjectName("frmStripEdit");
    setWindowIcon(ThemeIcon(nullptr, QStringLiteral(":/icons/document.svg")));
    BuildMenu();
    ConnectSurface();
    // The selection is built on the editor, so the editor has to come first, and
    // FinishConstruction runs when both exist.
    editor_ = std::make_unique<TDPtlStripEditor>(this);
    selection_ = std::make_unique<TDStripWindowSelection>(*editor_);
    FinishConstruction();
}

TfrmStripEdit::~TfrmStripEdit() {
    BeginDestruction();
    TDHourGlass busy;
    // Reverse order of construction: the selection refers to the editor and must go before it. A
    // unique_ptr is already null while reset deletes its object, so a handler called during the
    // editor's destruction finds no editor and does nothing.
    selection_.reset();
    editor_.reset();
}

bool TfrmStripEdit::InsertFromFile(const std::string& path, const DocumentKind& kind, int* result) {
    return editor_ && editor_->InsertBlocksFromFile(path.c_str(), kind, result);
}

TDStripSelectionEditor* TfrmStripEdit::GetStripEditor() {
    return editor_ ? selection_.get() : nullptr;
}

// Runs a command on the editor between opening and committing a notice on its journal; without an
// editor the command is dropped. The command has finished when Run returns, so callers may capture
// their parameters by reference, as NewContinuousStrip does.
void TfrmStripEdit::Run(const std::function<void(TDPtlStripEditor&)>& command) {
    if (!editor_)
        return;
    // One action: the editor's notice and the window's own refresh are one.
    TDEditNotices action(editor_->GetEditJournal());
    command(*editor_);
    action.ShownChanged();
    action.Commit();
}

// The captions given here are replaced by UpdateLanguage, and RefreshMenu sets what is enabled,
// visible and ticked. A new item therefore usually needs a line in all three methods.
void TfrmStripEdit::BuildMenu() {
    popElem = new QMenu(this);
    popElem->setObjectName("popElem");
    QMenu* m = popElem;
    auto* modes = RadioGroup(this);
    // The value is captured by copy, because the item is triggered long after this helper and its
    // parameters are gone.
    auto mode = [&](const char* caption, uint8_t value) {
        QAction* item = m->addAction(caption, this, [this, value] { SetEditMode(value); });
        item->setCheckable(true);
        modes->addAction(item);
        return item;
    };
    popElemSelectMode = mode("select", TDPtlStripEditor::kModeSelect);
    popElemZoomMode = mode("zoom", TDPtlStripEditor::kModeZoom);
    popElemEditMode = mode("edit", TDPtlStripEditor::kModeTextEdit);
    m->addSeparator();
    popElemFont = m->addAction("font", this, [this] { ChooseFont(); });
    popElemAlign = m->addMenu("align");
    const char* const horizontal[3] = {"left", "center", "right"};
    const char* const vertical[3] = {"top", "middle", "bottom"};
    auto* horizontals = RadioGroup(this);
    auto* verticals = RadioGroup(this);
    for (int i = 0; i < 3; ++i) {
        // Alignments count from 1: index 0 gives 1 for left or top, index 2 gives 3 for right or
        // bottom. RefreshMenu takes the 1 off again to find the item to tick.
        const uint8_t align = uint8_t(i + 1);
        popElemAlignHorizontal[i] = popElemAlign->addAction(horizontal[i], this, [this, align] {
            Run([align](TDPtlStripEditor& e) { e.SetSelectionHorizontalAlign(align); });
        });
        popElemAlignHorizontal[i]->setCheckable(true);
        horizontals->addAction(popElemAlignHorizontal[i]);
    }
    popElemAlign->addSeparator();
    for (int i = 0; i < 3; ++i) {
        const uint8_t align = uint8_t(i + 1);
        popElemAlignVertical[i] = popElemAlign->addAction(vertical[i], this, [this, align] {
            Run([align](TDPtlStripEditor& e) { e.SetSelectionVerticalAlign(align); });
        });
        popElemAlignVertical[i]->setCheckable(true);
        verticals->addAction(popElemAlignVertical[i]);
    }
    popElemOrient = m->addMenu("rotate");
    popElemRot90 = popElemOrient->addAction(QString::fromUtf8("by 90°"), this, [this] {
        Run([](TDPtlStripEditor& e) { e.RotateSelection(); });
    });
    popElemOrient->addSeparator();
    const char* const angles[4] = {"0°", "90°", "180°", "270°"};
    auto* orientations = RadioGroup(this);
    for (int i = 0; i < 4; ++i) {
        // Orientations count from 0, unlike the alignments: index 3 stands for 270° and is passed
        // on as 3.
        const uint8_t orientation = uint8_t(i);
        popElemOrients[i] =
            popElemOrient->addAction(QString::fromUtf8(angles[i]), this, [this, orientation] {
                Run([orientation](TDPtlStripEditor& e) { e.SetSelectionOrientation(orientation); });
            });
        popElemOrients[i]->setCheckable(true);
        orientations->addAction(popElemOrients[i]);
    }
    popElemAdjustFonts = m->addAction("adjust font", this, [this] {
        Run([](TDPtlStripEditor& e) { e.AdjustSelectionFonts(); });
    });
    m->addSeparator();
    // Cut and copy skip Run and call the editor directly. The inner block ends the hour glass
    // before the window is refreshed. Both menu items keep their own copy of this lambda, which
    // holds only the window pointer.
    auto clipboard = [this](bool cut) {
        if (!editor_)
            return;
        {
            TDHourGlass busy;
            cut ? editor_->Cut() : editor_->Copy();
        }
        UpdateState();
    };
    popElemCut = m->addAction("cut", this, [clipboard] { clipboard(true); });
    popElemCopy = m->addAction("copy", this, [clipboard] { clipboard(false); });
    popElemPaste = m->addAction("paste", this, [this] { Paste(); });
    popElemDelete = m->addAction("delete", this,
                                 [this] { Run([](TDPtlStripEditor& e) { e.DeleteSelection(); }); });
    m->addSeparator();
    popAddBlock = m->addAction("add block ...", this, [this] { AddBlock(); });
    popDuplicateBlock = m->addAction("duplicate block", this, [this] { DuplicateBlock(); });
    popDeleteBlock = m->addAction("delete block", this, [this] {
        Run([](TDPtlStripEditor& e) { e.DeleteSelectedBlocks(); });
    });
    popSaveAsStencil = m->addAction("save as stencil ...", this, [this] { SaveAsStencil(); });
    m->addSeparator();
    popFrameSelectAll = m->addAction("select all", this, [this] {
        Run([](TDPtlStripEditor& e) { e.SelectAll(TDPtlStripEditor::kMark); });
    });
    ShareEditKeys({popElemCut, popElemCopy, popElemPaste, popFrameSelectAll});
    popCombineCells = m->addAction("combine cells", this,
                                   [this] { Run([](TDPtlStripEditor& e) { e.CombineCells(); }); });
    // The states are computed at the moment of opening, so commands need not keep the enabled
    // flags current in between.
    connect(m, &QMenu::aboutToShow, this, [this] { RefreshMenu(); });
}

void TfrmStripEdit::ConnectSurface() {
    TDGraphicEdit* surface = GetSurface();
    surface->OnMouseDown = [this](int button, int state, int x, int y) {
        if (!editor_)
            return;
        editor_->MouseDown(state & kModifierMask, button, x, y);
        UpdateState();
    };
    // The state word is split by kModifierMask: the bits inside go as modifiers, the remaining
    // ones as a separate argument. Press and release pass only the modifiers, since their button
    // comes on its own.
    surface->OnMouseMove = [this](int state, int x, int y) {
        if (editor_)
            editor_->MouseMove(state & kModifierMask, state & ~kModifierMask, x, y);
    };
    surface->OnMouseUp = [this](int button, int state, int x, int y) {
        if (!editor_)
            return;
        TDHitInfo hit;
        bool popup = false, selectionDone = false;
        // The editor decides whether this release opens the menu and reports it in popup, with the
        // place in hit. The window is refreshed before the menu comes up.
        editor_->MouseUp(state & kModifierMask, button, x, y, popup, hit, selectionDone);
        UpdateState();
        if (popup)
            ShowContextMenu(&hit);
    };
    // The position goes in as the surface proposes it and comes back as the editor's answer. The
    // first argument is the axis: 0 horizontal, 1 vertical. Without an editor the proposed
    // position stands.
    surface->OnScrollHorizontal = [this](TDScrollCode code, int& position) {
        if (editor_)
            position = editor_->Scroll(0, code, position);
    };
    surface->OnScrollVertical = [this](TDScrollCode code, int& position) {
        if (editor_)
            position = editor_->Scroll(1, code, position);
    };
    surface->OnSetFocus = [this](platform::WindowHandle) {
        if (editor_)
            editor_->GotFocus();
    };
    surface->OnKillFocus = [this](platform::WindowHandle) {
        if (editor_)
            editor_->LostFocus();
    };
    surface->OnKeyPress = [this](char16_t character) {
        bool handled = false;
        if (editor_)
            editor_->KeyChar(character, handled);
    };
    surface->OnDblClick = [this] { DoubleClicked(); };
}

void TfrmStripEdit::UpdateLanguage() {
    popElemSelectMode->setText(GetUiTextQ("IDS_MAIN_mnuEditModeSelect"));
    popElemZoomMode->setText(GetUiTextQ("IDS_MAIN_mnuEditModeZoom"));
    popElemEditMode->setText(GetUiTextQ("IDS_MAIN_mnuEditModeEdit"));
    popElemFont->setText(GetUiTextQ("IDS_MAIN_mnuEditFont"));
    popElemAlign->setTitle(GetUiTextQ("IDS_MAIN_mnuEditAlign"));
    // The order must match the arrays in BuildMenu: the index fixes the alignment an item sets, so
    // a swapped text would name the wrong command.
    const char* const horizontal[3] = {"IDS_MAIN_mnuEditAlignLeft", "IDS_MAIN_mnuEditAlignCenter",
                                       "IDS_MAIN_mnuEditAlignRight"};
    const char* const vertical[3] = {"IDS_MAIN_mnuEditAlignTop", "IDS_MAIN_mnuEditAlignMiddle",
                                     "IDS_MAIN_mnuEditAlignBottom"};
    for (int i = 0; i < 3; ++i) {
        popElemAlignHorizontal[i]->setText(GetUiTextQ(horizontal[i]));
        popElemAlignVertical[i]->setText(GetUiTextQ(vertical[i]));
    }
    popElemOrient->setTitle(GetUiTextQ("IDS_DOCU_popElementOrient"));
    popElemRot90->setText(GetUiTextQ("IDS_DOCU_popElementRotate90"));
    const char* const angles[4] = {"IDS_STEN_popElementOrient0", "IDS_STEN_popElementOrient90",
                                   "IDS_STEN_popElementOrient180", "IDS_STEN_popElementOrient270"};
    for (int i = 0; i < 4; ++i)
        popElemOrients[i]->setText(GetUiTextQ(angles[i]));
    popElemAdjustFonts->setText(GetUiTextQ("IDS_DOCU_popElementAdjustFonts"));
    popElemCut->setText(GetUiTextQ("IDS_MAIN_mnuEditCut"));
    popElemCopy->setText(GetUiTextQ("IDS_MAIN_mnuEditCopy"));
    popElemPaste->setText(GetUiTextQ("IDS_MAIN_mnuEditPaste"));
    popElemDelete->setText(GetUiTextQ("IDS_DOCU_popElementDelete"));
    popAddBlock->setText(GetUiTextQ("IDS_DOCU_popAddBlock"));
    popDuplicateBlock->setText(GetUiTextQ("IDS_DOCU_popDuplicateBlock"));
    popDeleteBlock->setText(GetUiTextQ("IDS_DOCU_popDeleteBlock"));
    popSaveAsStencil->setText(GetUiTextQ("IDS_DOCU_popSaveAsStencil"));
    popFrameSelectAll->setText(GetUiTextQ("IDS_DOCU_popFrameSelectAll"));
    popCombineCells->setText(GetUiTextQ("IDS_DOCU_popCombineCells"));
}

uint32_t TfrmStripEdit::GetCommandState() const {
    // Without an editor no command bit is set, so RefreshMenu disables every item it tests.
    return editor_ ? editor_->GetCommandState() : 0;
}

void TfrmStripEdit::UpdateState() {
    if (!editor_)
        return;
    // The mode ticks follow the editor and not the item clicked, so they are also right when the
    // mode was changed elsewhere or a change was not taken.
    const uint8_t mode = editor_->GetEditMode();
    popElemSelectMode->setChecked(mode == TDPtlStripEditor::kModeSelect);
    popElemZoomMode->setChecked(mode == TDPtlStripEditor::kModeZoom);
    popElemEditMode->setChecked(mode == TDPtlStripEditor::kModeTextEdit);
    if (TDPtlMainInterface* main = GetMainInterface()) {
        main->EditModeChanged();
        main->ZoomChanged();
        main->DocumentChanged();
    }
}

void TfrmStripEdit::RefreshMenu() {
    const uint32_t state = GetCommandState();
    using E = TDPtlStripEditor;
    popElemSelectMode->setEnabled(state & E::kCmdSelectMode);
    popElemZoomMode->setEnabled(state & E::kCmdZoomMode);
    popElemEditMode->setEnabled(state & E::kCmdTextEditMode);
    popElemFont->setEnabled(state & E::kCmdFont);
    popElemAlign->setEnabled(state & E::kCmdAlign);
    popElemOrient->setEnabled(state & E::kCmdRotate);
    popElemAdjustFonts->setEnabled(state & E::kCmdFitFonts);
    popElemCut->setEnabled(state & E::kCmdCut);
    popElemCopy->setEnabled(state & E::kCmdCopy);
    popElemPaste->setEnabled(state & E::kCmdPaste);
    popElemDelete->setEnabled(state & E::kCmdDelete);
    popAddBlock->setEnabled(state & E::kCmdAddBlock);
    popDuplicateBlock->setEnabled(state & E::kCmdDuplicate);
    // Saving as a stencil goes by the same command bit as duplicating a block.
    popSaveAsStencil->setEnabled(state & E::kCmdDuplicate);
    popDeleteBlock->setEnabled(state & E::kCmdDeleteBlocks);
    popFrameSelectAll->setEnabled(state & E::kCmdSelectAll);
    popCombineCells->setEnabled(state & E::kCmdCombine);
    const TDStrip* strip = editor_ ? editor_->GetStrip() : nullptr;
    // Adding blocks and combining cells are shown for continuous strips only; for a label strip,
    // or with no strip, the two items are hidden and not just greyed.
    const bool continuous = strip && strip->IsKind(kDocumentContinuousStrip);
    popAddBlock->setVisible(continuous);
    popCombineCells->setVisible(continuous);

    // All ticks are cleared first, because the code below only sets them: after the early return,
    // or for a value outside a group, no old tick may remain.
    for (QAction* item : popElemAlignHorizontal)
        item->setChecked(false);
    for (QAction* item : popElemAlignVertical)
        item->setChecked(false);
    for (QAction* item : popElemOrients)
        item->setChecked(false);
    if (!editor_ || editor_->CountCells(kCellsMarked) == 0)
        return;
    // A mixed selection answers a value outside the groups and marks nothing there.
    const uint8_t orientation = editor_->GetSelectionOrientation();
    if (orientation < 4)
        popElemOrients[orientation]->setChecked(true);
    const uint8_t horizontal = editor_->GetSelectionHorizontalAlign();
    // Only 1 to 3 name an item: 3 ticks index 2, right. The check also keeps 0 from turning into
    // index -1.
    if (horizontal >= 1 && horizontal <= 3)
        popElemAlignHorizontal[horizontal - 1]->setChecked(true);
    const uint8_t vertical = editor_->GetSelectionVerticalAlign();
    if (vertical >= 1 && vertical <= 3)
        popElemAlignVertical[vertical - 1]->setChecked(true);
}

void TfrmStripEdit::NewContinuousStrip(const TDStripBlockRecord& record) {
    // Creating the strip and moving the current position share one Run, so they count as a single
    // action.
    Run([&record](TDPtlStripEditor& e) {
        e.NewContinuousStrip(record);
        e.MoveCurrent(6);
    });
}

void TfrmStripEdit::NewLabelStrip(const TDLabelStripParams& layout) {
    Run([&layout](TDPtlStripEditor& e) {
        e.NewLabelStrip(layout);
        e.MoveCurrent(6);
    });
}

bool TfrmStripEdit::OpenFile(const std::string& path, const DocumentKind& kind, int* result) {
    // The code is handed out on failure as well as on success, and stays 0 when there is no editor
    // to load with.
    int code = 0;
    const bool loaded = editor_ && editor_->LoadFromFile(path.c_str(), kind, &code);
    if (result)
        *result = code;
    if (!loaded)
        return false;
    // The path is taken over only after a successful load, so a failed one leaves the window with
    // the path it had.
    SetFilePath(path);
    UpdateState();
    return true;
}

void TfrmStripEdit::SuspendUndo() {
    if (editor_)
        editor_->SuspendUndo();
}

void TfrmStripEdit::ResumeUndo() {
    if (editor_)
        editor_->ResumeUndo();
}

void TfrmStripEdit::AddBlock() {
    // The cast gives null for a label strip, so this one pointer covers a missing editor, a
    // missing strip and the wrong kind.
    const auto* strip =
        editor_ ? dynamic_cast<const TDContinuousStrip*>(editor_->GetStrip()) : nullptr;
    TDPtlMainInterface* main = GetMainInterface();
    if (!strip || !main)
        return;
    NewBlockData data = RememberedBlockData({12000, 0, false, 1, 5000, 1, 1, 0, 0, 0, 0});
    // Width and position come from the open strip, whatever the remembered data says: the width is
    // the strip's height, and the position is the current block.
    data.StripWidth = strip->GetHeight();
    data.InsertPosition = editor_->GetCurrentBlockIndex();
    // The table depends on the program's language: a language code xx would give 010_xx.dat in the
    // data folder.
    const std::string table =
        GetMainInterface()->GetDataDir() + "/010_" + GetLanguageCode(GetLanguageId()) + ".dat";
    std::error_code error;
    // With an error code this call does not throw; a path that cannot be examined answers false
    // and gets the same message as a missing file.
    if (!std::filesystem::is_regular_file(table, error)) {
        ShowUiMessageOwner(this, "IDS_DocExistiertNicht", MB_OK | MB_ICONINFORMATION,
                           table.c_str());
        return;
    }
    // The strip is changed from the callback, not from a return value, and each call of it is an
    // action of its own. The table's path is checked above, before the dialog opens.
    stripDialogs_->AddBlocks(this, Units(), data, table, [this](const NewBlockData& applied) {
        Run([&applied](TDPtlStripEditor& e) { e.AddBlock(StripBlockRecordOf(applied)); });
    });
}

void TfrmStripEdit::DuplicateBlock() {
    if (!editor_)
        return;
    TDPrefDuplicateBlock prefs{1, 0};
    ReadPrefDuplicateBlock(prefs);
    // Count, current block and mode are only the dialog's start values; what is carried out is the
    // count and position its callback delivers.
    stripDialogs_->DuplicateBlocks(
        this, prefs.nCount, editor_->GetCurrentBlockIndex(), prefs.nAddMode,
        [this](int32_t count, int32_t position) {
            Run([count, position](TDPtlStripEditor& e) { e.DuplicateBlock(count, position); });
        });
}

void TfrmStripEdit::SaveAsStencil() {
    TDPtlMainInterface* main = GetMainInterface();
    if (!editor_ || !main)
        return;
    // Works on a copy: the window's file name is just the proposal, and the name chosen for the
    // stencil does not become the window's own.
    std::string path = GetFileName();
    if (!main->ChooseStencilFileName(path))
        return;
    bool saved = false;
    {
        // The hour glass ends with this block, before a message box can open.
        TDHourGlass busy;
        saved = editor_->SaveSelectionAsStencil(path.c_str());
    }
    if (!saved) {
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    main->RefreshExplorer();
}

void TfrmStripEdit::ShowContextMenu(const TDHitInfo* hit) {
    if (!editor_)
        return;
    // A menu opened from the keyboard comes without a hit, so the editor is asked for the place in
    // both cases and must accept a null hit.
    int32_t x = 0, y = 0;
    editor_->GetPopupPosition(hit, x, y);
    popElem->popup(QPoint(x, y));
}

void TfrmStripEdit::DoubleClicked() {
    // Zooms only for a hit on the page in select mode; in the other modes a double click does
    // nothing here.
    if (editor_ && editor_->GetLastHitInfo().Part == kHitOnPage &&
        editor_->GetEditMode() == TDPtlStripEditor::kModeSelect)
        editor_->ZoomToFit();
}

void TfrmStripEdit::SurfaceKeyDown(int key, int state) {
    if (!editor_)
        return;
    if (key == platform::VK_RETURN) {
        // Enter opens no menu; as a character it breaks the line of a text being edited.
        bool handled = false;
        editor_->KeyChar(u'\r', handled);
        UpdateState();
        return;
    }
    bool popup = false;
    {
        // The action is committed at the end of this block, so the key's changes are announced
        // before a menu opens on top of them.
        TDEditNotices action(editor_->GetEditJournal());
        editor_->KeyDown(uint32_t(key), uint32_t(state & kModifierMask), popup);
        action.ShownChanged();
        action.Commit();
    }
    if (popup)
        ShowContextMenu(nullptr);
}

void TfrmStripEdit::Print() {
    const TDStrip* strip = editor_ ? editor_->GetStrip() : nullptr;
    TDPtlMainInterface* main = GetMainInterface();
    if (!strip || !main)
        return;
    // A length of exactly 990000 micrometres, 990 mm, prints without a question; from 990001 on
    // the user must say yes. No and Cancel both stop.
    if (strip->GetLength() > kPrintLengthLimit &&
        ShowUiMessageOwner(this, "IDS_PRINT_Limitation", MB_YESNOCANCEL | MB_ICONWARNING) != IDYES)
        return;
    // Comes before the options are collected, so a refusal here leaves no printer blocks to free.
    if (!AskFontFit(this, *editor_, [this] { UpdateState(); }))
        return;
    PrintDialogOptions options;
    {
        TDHourGlass busy;
        ReadPrintChoices(options, *main);
        options.documentName = PrintDocumentName(windowTitle());
        options.documentFile = GetFileName();
        if (const UnitContext* units = editor_->GetUnitContext())
            options.units = *units;
        // The device hands out its setup as two blocks that this method owns from here on. With no
        // device both handles keep their start values, and the dialog begins without a setup from
        // the strip.
        if (const TDDevice* device = strip->GetDevice())
            device->GetPrinterSetup(&options.devMode, &options.devNames);
        // One strip: no page range; the printer's own settings are not offered.
        options.disabledItems = kPrintItemPageRange;
        options.hiddenItems = kPrintItemProperties;
    }
    if (Dialogs().EditPrintOptions(this, Services().Printers(), options))
        PrintWith(options);
    // Freed whether or not anything was printed, and only after PrintWith has returned, because it
    // reads the device mode from the options. The recorded choices hold a device of their own and
    // do not need these blocks.
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
    UpdateState();
}

void TfrmStripEdit::PrintWith(PrintDialogOptions& options) {
    const TDStrip* strip = editor_->GetStrip();
    TDPtlMainInterface* main = GetMainInterface();
    // The choices are kept whatever the job does, without a save question of their own.
    editor_->RecordDeviceChoices(PrintChoicesOf(options));
    WritePrintChoices(options);
    WritePrintCorrections(options, *main);
    // Stands after the recording above, so options that leave nothing to draw are still
    // remembered. The marked cells matter only when the user asked for marked parts.
    if (!PrintDrawsSomething(this, options, strip->CountCells(kCellsMarked) > 0))
        return;

    // Must live until PrintSucceeded has run: the request points to its progress record, the print
    // routines find the job through that record, and the start result is read from it afterwards.
    TDWindowPrintJob job(PrintJobFromOptions(options, PrintDocumentName(windowTitle())));
    PrintRequest request{nullptr, nullptr, strip, &job.Progress(), Services().PrintRoutines(), 0};
    Dialogs().PrintDocument(this, request);
    // Only a print that succeeded is recorded as printed.
    if (!PrintSucceeded(request, job))
        return;
    editor_->RecordPrintTime(platform::GetLocalTime());
}

void TfrmStripEdit::SetImportDialogs(TDImportDialogs* dialogs) {
    // Null brings back the standard dialogs, so the pointer can be used without a test. The window
    // does not delete what it is given.
    importDialogs_ = dialogs ? dialogs : &StandardImportDialogs();
}

void TfrmStripEdit::Import() {
    if (!editor_ || !editor_->GetStrip())
        return;
    TDImportSteps steps;
    // The records reach the strip inside this step, when the import calls it; the refresh below
    // follows in any case, also when nothing was applied.
    steps.Apply = [this](const ImportRecordList& records) {
        TDStripImportTarget target(*editor_);
        FeedStrip(&target, {}, &records);
    };
    RunImport(this, *importDialogs_, steps);
    editor_->Invalidate();
    UpdateState();
}

void TfrmStripEdit::AutoNumber() {
    if (!editor_ || !editor_->GetStrip())
        return;
    // The braces zero the whole request, so without default text attributes the dialog starts from
    // an empty font selection.
    AutoNumRequest request{};
    request.AllowAppendPage = 1;
    request.ShowOptions = 1;
    request.AllowFont = 1;
    if (const TDTextAttributes* defaults = editor_->GetDefaultTextAttributes())
        request.FontSelection = defaults->ToFontSelection();
    ResetAutoNumSettings(&request.Settings);
    if (!Dialogs().EditNumbering(this, request))
        return;
    {
        TDHourGlass busy;
        // The texts are generated while the editor distributes them, not beforehand; the request
        // has to outlive this call because the run refers to its settings.
        editor_->DistributeText(NumberingRun(request.Settings), request.Settings.AppendPage != 0,
                                request.FontSelection);
    }
    UpdateState();
}

bool TfrmStripEdit::ShowQuickInfo() {
    const TDStrip* strip = editor_ ? editor_->GetStrip() : nullptr;
    if (!strip)
        return false;
    TDDlgQuickInfoData data;
    {
        TDHourGlass busy;
        data = QuickInfoOf(*strip->GetMetaInformation(), 1, editor_->IsReadOnly(), false);
    }
    // A read-only strip still shows its information, but what was typed is dropped. True therefore
    // means accepted on a strip that can be edited, not that a text differs.
    if (!Dialogs().EditQuickInfo(this, data) || editor_->IsReadOnly())
        return false;
    // The user's edit: one undo step when it changed a text.
    editor_->Edit([&](TDStrip& edited) { TakeQuickInfo(data, *edited.GetMetaInformation()); });
    return true;
}

void TfrmStripEdit::ChooseFont() {
    if (!editor_ || editor_->CountCells(kCellsMarked) == 0)
        return;
    TDFontSelection font = editor_->GetSelectionFontRecord();
    if (!Dialogs().EditFont(this, font))
        return;
    {
        TDHourGlass busy;
        // Writes back the record that was read from the selection and edited in the dialog. A
        // cancel returned earlier, so it leaves the cells alone.
        editor_->SetSelectionFontRecord(font);
    }
    UpdateState();
}

void TfrmStripEdit::Paste() {
    if (!editor_ || !editor_->GetStrip())
        return;
    // The chooser is handed over as a callback, so the user is asked only if PasteKindOf finds it
    // necessary.
    const uint32_t kind = PasteKindOf(GetClipboardKinds(), [this](uint32_t pictures) {
        return stripDialogs_->ChoosePasteKind(this, pictures);
    });
    bool pasted = true;
    {
        TDHourGlass busy;
        pasted = PasteKindInto(*editor_, kind);
    }
    if (!pasted && kind == kClipboardKindContent) {
        ShowLastErrorMessage(MB_OK | MB_ICONERROR);
    } else if (!pasted) {
        char16_t title[256] = {};
        GetAppTitleOfWindowW(this, title, 256);
        ShowUiMessageOwner(this, "IDS_ERR_EDIT_NOCBDATA", MB_OK | MB_ICONERROR,
                           std::u16string_view(title[0] ? title : u"???"));
    }
    // Reached after a failed paste too, so menu ticks and main window are refreshed in either
    // case.
    UpdateState();
}
