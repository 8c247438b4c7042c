// The marking window's commands on the document as a whole: automatic numbering and the
// document properties.

#include "windows/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "foundation/documents/meta_information.h"
#include "foundation/system/long_date.h"
#include "marking/pages/marking.h"
#include "marking/text/text_attributes.h"
#include "platform/code_page.h"
#include "windows/window_dialogs.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest text of the document properties: its field holds the terminator too.
constexpr int32_t kMetaTextLength = TDMetaInformation::kTextSize - 1;

// The texts of the numbering's settings, one to a place.
TDMarkingTextRun NumberingRun(const AutoNumSettings& settings) {
    // The settings are copied into the returned function, so it doesn't depend on the caller's
    // request. GenerateAutoNumbers passes its context as an untyped pointer, so the sink travels
    // through it and the inner lambda, which captures nothing, casts it back to const.
    return [settings](const TDMarkingTextSink& sink) {
        GenerateAutoNumbers(
            &settings,
            [](const AutoNumValue* value, void* user) {
                return (*static_cast<const TDMarkingTextSink*>(user))(value->Index, value->Text);
            },
            const_cast<TDMarkingTextSink*>(&sink));
    };
}

std::u16string MetaText(const char* text) {
    // The length is bounded by the field size, so a field filled without a terminator isn't read
    // past its end.
    return platform::AnsiToWide(
        std::string_view(text, strnlen(text, TDMetaInformation::kTextSize)));
}

// The text in the document's code page, cut to what the field holds.
void SetMetaText(char (&field)[TDMetaInformation::kTextSize], const std::u16string& text) {
    const std::string narrow = platform::WideToAnsi(text);
    // Measured after the conversion, because the field counts bytes and one character can take
    // more than one of them. A result of kTextSize bytes loses its last byte to the terminator.
    const size_t length = std::min(narrow.size(), size_t(kMetaTextLength));
    std::memcpy(field, narrow.data(), length);
    field[length] = 0;
}

} // namespace

void TfrmBesEdit::AutoNumber() {
    const TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    if (!marking)
        return;
    AutoNumRequest request{};
    // Appending pages is offered with at most one selected object and no resizable stencil.
    request.AllowAppendPage = editor_->GetSelectedCount() <= 1 && !editor_->HasResizableStencil();
    request.ShowOptions = 1;
    request.AllowFont = 1;
    request.FontSelection = TDTextAttributes::ToFontSelection(editor_->GetDefaultTextAttributes());
    ResetAutoNumSettings(&request.Settings);
    // Cancel leaves before anything is distributed.
    if (!Dialogs().EditAutoNumber(this, request))
        return;
    {
        TDHourGlass hourGlass;
        editor_->DistributeText(NumberingRun(request.Settings), request.Settings.AppendPage != 0,
                                request.FontSelection);
    }
    // The run may have appended pages, so the tabs have to be built again.
    RebuildPageTabs();
    UpdateState();
}

bool TfrmBesEdit::ShowQuickInfo() {
    // The meta information is the marking's own, not a copy, so the writes at the end change the
    // document directly.
    TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    TDMetaInformation* meta = marking ? marking->GetMetaInformation() : nullptr;
    if (!meta)
        return false;
    TDDlgQuickInfoData data{};
    {
        TDHourGlass hourGlass;
        data.Kind = 1;
        data.ReadOnly = editor_->IsReadOnly() ? 1 : 0;
        data.Description = MetaText(meta->Description);
        data.CustomerName = MetaText(meta->CustomerName);
        data.OrderNumber = MetaText(meta->OrderNumber);
        data.CustomerNumber = MetaText(meta->CustomerNumber);
        data.PlantNumber = MetaText(meta->PlantNumber);
        // Limits the input to what a field holds. SetMetaText cuts again, since the converted text
        // can be longer than the one typed.
        std::fill(std::begin(data.MaxLengths), std::end(data.MaxLengths), kMetaTextLength);
        data.Creator = MetaText(meta->Creator);
        data.Auditor = MetaText(meta->Auditor);
        data.CreationTime = FormatLongDate(meta->CreationTime);
        data.PrintTime = FormatLongDate(meta->PrintTime);
        data.ModificationTime = FormatLongDate(meta->ModificationTime);
    }
    // A read-only document can be looked at, but even OK stores nothing and answers false.
    if (!Dialogs().EditQuickInfo(this, data) || editor_->IsReadOnly())
        return false;
    // The seven texts go back into the document; the three times are for display and are not
    // written.
    SetMetaText(meta->Description, data.Description);
    SetMetaText(meta->CustomerName, data.CustomerName);
    SetMetaText(meta->OrderNumber, data.OrderNumber);
    SetMetaText(meta->CustomerNumber, data.CustomerNumber);
    SetMetaText(meta->PlantNumber, data.PlantNumber);
    SetMetaText(meta->Creator, data.Creator);
    SetMetaText(meta->Auditor, data.Auditor);
    // Set after every accepted dialog, without comparing the texts with the old ones.
    editor_->SetModified(true);
    UpdateState();
    return true;
}
