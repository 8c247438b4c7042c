/*
 * Fills the properties dialog's record from a document's meta information and writes the edited
 * texts back. Both directions walk the same list in ForEachText, so a text and its field are
 * paired in one place. The times are formatted into the record but not read back.
 */
#include "windows/common/document_properties.h"

#include "foundation/documents/meta_information.h"
#include "foundation/system/long_date.h"
#include "platform/text/code_page.h"

#include <cstring>

namespace {

// One of the kTextSize bytes is kept for the terminating null.
constexpr int32_t kTextLength = TDMetaInformation::kTextSize - 1;

// The meta information's texts in dialog order, with the record's field of each.
template <typename Meta, typename Data, typename Visit>
void ForEachText(Meta& meta, Data& data, const Visit& visit) {
    visit(meta.Description, data.Description);
    visit(meta.CustomerName, data.CustomerName);
    visit(meta.OrderNumber, data.OrderNumber);
    visit(meta.CustomerNumber, data.CustomerNumber);
    visit(meta.PlantNumber, data.PlantNumber);
    visit(meta.Creator, data.Creator);
    visit(meta.Auditor, data.Auditor);
}

} // namespace

TDDlgQuickInfoData QuickInfoOf(const TDMetaInformation& meta, uint8_t kind, bool readOnly,
                               bool limitPersons) {
    TDDlgQuickInfoData data{};
    data.Kind = kind;
    data.ReadOnly = readOnly ? 1 : 0;
    ForEachText(meta, data, [](const char* text, std::u16string& field) {
        field = platform::AnsiToWide(text);
    });
    for (int32_t& length : data.MaxLengths)
        length = kTextLength;
    if (limitPersons)
        data.CreatorMaxLength = data.AuditorMaxLength = kTextLength;
    data.CreationTime = FormatLongDate(meta.CreationTime);
    data.PrintTime = FormatLongDate(meta.PrintTime);
    data.ModificationTime = FormatLongDate(meta.ModificationTime);
    return data;
}

bool TakeQuickInfo(const TDDlgQuickInfoData& data, TDMetaInformation& meta) {
    bool changed = false;
    ForEachText(meta, data, [&changed](char* text, const std::u16string& field) {
        std::string narrow = platform::WideToAnsi(field);
        // Cut after the conversion, so the limit counts the bytes that go into the buffer; a text
        // of 120 ends up as 99 and its null.
        if (narrow.size() > size_t(kTextLength))
            narrow.resize(size_t(kTextLength));
        // Compared after the cut and before the copy overwrites the old text, so an edit beyond
        // the limit does not count as a change.
        changed |= narrow != text;
        std::memcpy(text, narrow.c_str(), narrow.size() + 1);
    });
    return changed;
}
