/*
 * Sorts editor windows into classes and documents into groups, and takes file paths apart. A
 * window is told by its run-time type, a document by its class tag, looked up in a constant table.
 * No state is kept between calls, and whatever is not recognised comes back as None or an empty
 * string, not as an error.
 */
#include "mainwin/documents/document_windows.h"

#include "foundation/persistence/persistent_data.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

namespace {

struct GroupRow {
    uint32_t tag;
    TDDocumentGroup group;
};

// Several tags may share a group, but the lookup stops at the first match, so a second row for the
// same tag would have no effect.
constexpr GroupRow kGroups[] = {
    {MakeClassTag("stnc"), TDDocumentGroup::Stencil},
    {MakeClassTag("mstx"), TDDocumentGroup::Stencil},
    {MakeClassTag("insc"), TDDocumentGroup::Marking},
    {MakeClassTag("mark"), TDDocumentGroup::Marking},
    {MakeClassTag("cntc"), TDDocumentGroup::ContentCollection},
    {MakeClassTag("tmpl"), TDDocumentGroup::Template},
    {MakeClassTag("tmpn"), TDDocumentGroup::Template},
    {MakeClassTag("mtmp"), TDDocumentGroup::Template},
    {MakeClassTag("fram"), TDDocumentGroup::Frame},
    {MakeClassTag("mfrm"), TDDocumentGroup::Frame},
    {MakeClassTag("mstn"), TDDocumentGroup::MarkedStencil},
    {MakeClassTag("mmst"), TDDocumentGroup::MarkedStencil},
    {MakeClassTag("docu"), TDDocumentGroup::Drawing},
    {MakeClassTag("draw"), TDDocumentGroup::Drawing},
    {MakeClassTag("stcx"), TDDocumentGroup::Strip},
    {MakeClassTag("stlx"), TDDocumentGroup::Strip},
    {MakeClassTag("strx"), TDDocumentGroup::Strip},
};

} // namespace

// A null window fails every cast and so gives None.
TDWindowClass WindowClassOf(const QWidget* window) {
    if (dynamic_cast<const TfrmBesEdit*>(window))
        return TDWindowClass::Marking;
    if (dynamic_cast<const TfrmStripEdit*>(window))
        return TDWindowClass::Strip;
    if (dynamic_cast<const TfrmSchEdit*>(window))
        return TDWindowClass::Stencil;
    if (dynamic_cast<const TfrmUniEdit*>(window))
        return TDWindowClass::Frame;
    if (dynamic_cast<const TfrmVecEdit*>(window))
        return TDWindowClass::Drawing;
    return TDWindowClass::None;
}

std::string WindowFileName(QWidget* window) {
    if (auto* editorWindow = dynamic_cast<TDEditorWindow*>(window))
        return editorWindow->GetFileName();
    return {};
}

// A path ending in a slash gives an empty name.
std::string FileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result keeps its dot and its case. The folders are cut off first so that their dots don't
// count: "v1.2/readme" gives an empty string, "v1.2/a.b.lqcx" gives ".lqcx".
std::string FileExtensionOf(const std::string& path) {
    const std::string name = FileNameOnly(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

TDDocumentGroup DocumentGroupOf(uint32_t tag) {
    for (const GroupRow& row : kGroups)
        if (row.tag == tag)
            return row.group;
    return TDDocumentGroup::None;
}
