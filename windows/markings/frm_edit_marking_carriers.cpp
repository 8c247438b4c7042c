// The marking window's page and carrier commands, and the documents it starts from a frame, a
// template or for the ink-jet printer.

#include "windows/markings/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/forms/dlg_rename_page.h"
#include "foundation/ui/message_box.h"
#include "platform/text/code_page.h"
#include "windows/common/window_dialogs.h"

#include <filesystem>

namespace {

// A page name with its terminator.
constexpr int kPageNameSize = 64;
// The largest job-info number.
constexpr int32_t kMaxJobInfo = 99999;

// The file name without folder and extension, which names the document.
std::string DocumentNameOf(const std::string& path) {
    // Only the last extension goes: "out/rack7.prn" gives "rack7", while "out/a.b.prn" gives
    // "a.b".
    return std::filesystem::path(path).stem().string();
}

} // namespace

// Shared ending of the two document starts below. A failed start leaves the window as it was; a
// successful one refreshes the command state and then the tabs, because the new document brings
// its own pages.
bool TfrmBesEdit::Started(bool made) {
    if (!made)
        return false;
    UpdateState();
    RebuildPageTabs();
    return true;
}

// The outcome comes back twice: as the return value and, where the caller passes a result pointer,
// as the editor's code. The pointer may be null.
bool TfrmBesEdit::NewFromFrame(const std::string& path, const DocumentKind& kind, int* result) {
    int code = 0;
    // Without an editor the call is skipped and the code stays 0, so a caller must go by the
    // return value and not by the code alone.
    const bool made = editor_ && editor_->NewFromFrameFile(path.c_str(), kind, &code);
    if (result)
        *result = code;
    return Started(made);
}

bool TfrmBesEdit::NewFromTemplate(const std::string& path, const DocumentKind& kind, int* result) {
    int code = 0;
    const bool made = editor_ && editor_->NewFromTemplateFile(path.c_str(), kind, &code);
    if (result)
        *result = code;
    return Started(made);
}

bool TfrmBesEdit::GenerateInkjetFile(const std::string& path) {
    return editor_ && editor_->SaveInkjetMarking(path.c_str(), DocumentNameOf(path).c_str());
}

void TfrmBesEdit::HitTestAt(int x, int y) {
    if (editor_)
        editor_->UpdateHitInfo(x, y);
}

void TfrmBesEdit::RenamePage() {
    if (!editor_ || !editor_->GetMarking())
        return;
    char name[kPageNameSize] = {};
    editor_->GetCurrentPageName(name, kPageNameSize);
    // The dialog is given 63 as the limit, which leaves one of the 64 places for the terminator.
    TDDlgPageNameData data{platform::AnsiToWide(name), kPageNameSize - 1};
    if (!Dialogs().EditPageName(this, data))
        return;
    std::string narrow = platform::WideToAnsi(data.Name);
    // The length is checked again after the conversion, since one wide character can take more
    // than one byte in a multibyte code page: 63 characters may need more than 63 bytes.
    if (narrow.size() > size_t(kPageNameSize - 1))
        narrow.resize(size_t(kPageNameSize - 1));
    editor_->SetCurrentPageName(narrow.c_str());
    RebuildPageTabs();
    UpdateState();
}

void TfrmBesEdit::DeletePage() {
    if (!editor_ || !editor_->GetMarking())
        return;
    if (ShowUiMessage("IDS_DOCU_SeiteLoechenJaNein", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // RunUnderHourGlass refreshes the command state through its edit notice but does not touch the
    // tabs, so they are rebuilt separately afterwards.
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.DeleteCurrentPage(); });
    RebuildPageTabs();
}

void TfrmBesEdit::InsertPageBefore() {
    // No editor check is needed here: RunUnderHourGlass does nothing without one.
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.InsertPageBeforeCurrent(); });
    RebuildPageTabs();
}

void TfrmBesEdit::InsertPageAfter() {
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.InsertPageAfterCurrent(true); });
    RebuildPageTabs();
}

void TfrmBesEdit::DeleteCarriers() {
    if (!editor_ || editor_->IsReadOnly())
        return;
    if (ShowUiMessage("IDS_DOCU_KasseteLoeschenJaNein", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The window goes back to select mode before the carriers disappear, so no text edit or zoom
    // is still active on them.
    SetEditMode(TDPtlMarkingEditor::kModeSelect);
    {
        // The inner block ends the hour glass before the state is refreshed.
        TDHourGlass hourGlass;
        editor_->DeleteSelectedCarriers();
    }
    UpdateState();
}

void TfrmBesEdit::DuplicateCarrier() {
    if (!editor_ || editor_->IsReadOnly())
        return;
    // The hit is held as a local value, so the question and the copying below use the same carrier
    // even if the editor's last hit changes while the message is open.
    const TDHitInfo hit = editor_->GetLastHitInfo();
    // The question appears only when another carrier has content to lose. If the others are empty,
    // the copying starts without asking.
    if (!editor_->AreOtherCarriersEmpty(hit.Index1, hit.Index2) &&
        ShowUiMessage("IDS_DOCU_MsgOverwriteCarrier", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    {
        TDHourGlass hourGlass;
        editor_->CopyCarrierContentsToOthers(hit.Index1, hit.Index2);
    }
    UpdateState();
}

void TfrmBesEdit::ShowJobInfo() {
    if (!editor_)
        return;
    const TDHitInfo hit = editor_->GetLastHitInfo();
    // The request carries the upper limit and the present number into the dialog and brings the
    // new number back in its value field. Cancelling leaves the carrier unchanged.
    QuantityRequest request{kMaxJobInfo, editor_->GetCarrierJobInfo(hit.Index1, hit.Index2)};
    if (Dialogs().EditJobInfo(this, request))
        editor_->SetCarrierJobInfo(hit.Index1, hit.Index2, request.value);
}

void TfrmBesEdit::ShowElementOrder() {
    if (!editor_)
        return;
    const TDHitInfo hit = editor_->GetLastHitInfo();
    ElementOrderData order{};
    order.Order = editor_->GetElementOrder(hit.Index1, hit.Index2);
    // Both extras are offered but start switched off, so accepting the dialog unchanged affects
    // only the carrier last hit and does not ask for its content to be sorted.
    order.SortContent = false;
    order.SortContentOffered = true;
    order.AllCarriers = false;
    order.AllCarriersOffered = true;
    if (!Dialogs().EditElementOrder(this, order))
        return;
    {
        TDHourGlass hourGlass;
        // The index pair -1, -1 addresses all carriers at once; otherwise the order goes to the
        // carrier of the last hit.
        if (order.AllCarriers)
            editor_->SetElementOrder(-1, -1, order.Order, order.SortContent);
        else
            editor_->SetElementOrder(hit.Index1, hit.Index2, order.Order, order.SortContent);
    }
    UpdateState();
}

void TfrmBesEdit::SaveAsMarkedCarrier() {
    // A document without a file name is refused, because the new name is derived from the present
    // one.
    if (!editor_ || GetFileName().empty())
        return;
    // The mode is switched on before the save at the end, so that the document is already in it
    // when the file is written.
    editor_->SetMarkedCarrierMode(true);
    editor_->GetEditJournal().Unsaved();
    UpdateState();
    // The folder and stem are kept and the extension is replaced: "jobs/rack.xml" becomes
    // "jobs/rack.lqsx".
    SaveXmlAs(std::filesystem::path(GetFileName()).replace_extension("lqsx").string());
}
