/*
 * Turns document kinds into the texts and settings the file dialogs take. Two constant tables hold
 * the data: one is indexed directly by the filter enum, the other is searched by save kind. Names
 * are looked up in the language table on each call, so nothing here keeps state or needs setting
 * up first.
 */
#include "mainwin/documents/file_filters.h"

#include "foundation/program/language_table.h"

namespace {

struct FilterRow {
    const char* nameKey;
    const char16_t* extension;
};

// In the order of TDFileFilter.
constexpr FilterRow kFilters[] = {
    {"IDS_DOCNAME_DOC", u"lqc"},      {"IDS_DOCNAME_DOC", u"lqcx"},
    {"IDS_DOCNAME_INKJET", u"lqi"},   {"IDS_DOCNAME_INKJET", u"lqix"},
    {"IDS_DOCNAME_STENCIL", u"lqs"},  {"IDS_DOCNAME_STENCIL", u"lqsx"},
    {"IDS_DOCNAME_FRAME", u"lqf"},    {"IDS_DOCNAME_FRAME", u"lqfx"},
    {"IDS_DOCNAME_TEMPLATE", u"lqt"}, {"IDS_DOCNAME_TEMPLATE", u"lqtx"},
    {"IDS_DOCNAME_MACRO", u"lqm"},    {"IDS_DOCNAME_DRAWING", u"lqd"},
    {"IDS_DOCNAME_DRAWING", u"lqdx"}, {"IDS_DOCNAME_ALL", u"*"},
};

struct SaveKindRow {
    int kind;
    TDSaveKindSettings settings;
};

constexpr SaveKindRow kSaveKinds[] = {
    {kSaveKindMarking, {TDFileFilter::MarkingXml, "lqcx", TDSaveFolder::ProjectNode}},
    {kSaveKindStencil, {TDFileFilter::StencilXml, "lqsx", TDSaveFolder::UserLibrary}},
    {kSaveKindFrame, {TDFileFilter::FrameXml, "lqfx", TDSaveFolder::UserLibrary}},
    {kSaveKindTemplate, {TDFileFilter::TemplateXml, "lqtx", TDSaveFolder::UserLibrary}},
    {kSaveKindDrawing, {TDFileFilter::DrawingXml, "lqdx", TDSaveFolder::ProjectNode}},
    {kSaveKindInkjet, {TDFileFilter::InkjetXml, "lqix", TDSaveFolder::ProjectNode}},
};

constexpr size_t kMaxNewNameLength = 260;

} // namespace

std::u16string FileFilterText(TDFileFilter filter) {
    // The enum value is the row index, unchecked, so a new filter needs its row at the same
    // position in kFilters. MarkingXml is 1 and picks the second row, giving "<name>
    // (*.lqcx)|*.lqcx".
    const FilterRow& row = kFilters[static_cast<int>(filter)];
    const std::u16string extension = row.extension;
    return GetUiText(row.nameKey) + u" (*." + extension + u")|*." + extension;
}

std::u16string JoinFileFilters(std::initializer_list<TDFileFilter> filters) {
    std::u16string joined;
    for (TDFileFilter filter : filters) {
        if (!joined.empty())
            joined += u'|';
        joined += FileFilterText(filter);
    }
    return joined;
}

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const TDSaveKindSettings* FindSaveKindSettings(int kind) {
    for (const SaveKindRow& row : kSaveKinds)
        if (row.kind == kind)
            return &row.settings;
    return nullptr;
}

std::u16string NewDocumentName() {
    std::u16string name = GetUiText("IDS_NEWNAME_DOC");
    if (name.size() > kMaxNewNameLength)
        name.resize(kMaxNewNameLength);
    return name;
}
