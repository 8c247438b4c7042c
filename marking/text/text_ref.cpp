/*
 * Builds, stores and looks up the pair of font and colour tables behind a document's text. Either
 * table may be absent: lookups then give null, adding gives -1, and writing puts an empty table in
 * its place. Contents keep the index that AddFont or AddColor returns and balance its count
 * through the reference methods; the tables do the searching and own the entries.
 */
#include "marking/text/text_ref.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

namespace {

const TDVirtualFontArray kNoFonts;
const TDTextColorArray kNoColors;

} // namespace

TDTextRef* TDTextRef::New() {
    auto* ref = new TDTextRef();
    ref->Colors = new TDTextColorArray();
    ref->Fonts = new TDVirtualFontArray();
    return ref;
}

TDTextRef::TDTextRef(TDBinaryReader& reader) {
    // Fonts come before colours, as WriteBinary puts them; the other order would read one table's
    // bytes as the other's.
    Fonts = new TDVirtualFontArray(reader);
    Colors = new TDTextColorArray(reader);
}

TDTextRef::TDTextRef(TDXmlReader& reader) {
    reader.EnterElement(kElementName);
    Fonts = new TDVirtualFontArray(reader);
    Colors = new TDTextColorArray(reader);
    reader.LeaveElement();
}

TDTextRef::~TDTextRef() {
    delete Colors;
    delete Fonts;
}

int TDTextRef::WriteBinary(TDBinaryWriter& writer) const {
    // An absent table is written as an empty one, so that the record always has both counts.
    writer.WriteObject(Fonts ? Fonts : &kNoFonts);
    writer.WriteObject(Colors ? Colors : &kNoColors);
    return 0;
}

void TDTextRef::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteObject(Fonts ? Fonts : &kNoFonts);
    writer.WriteObject(Colors ? Colors : &kNoColors);
    writer.EndElement();
}

int32_t TDTextRef::AddFont(const TDVirtualFont* font, int32_t n) {
    return Fonts ? Fonts->Add(font, n) : -1;
}

int32_t TDTextRef::AddColor(const TDTextColor* color, int32_t n) {
    return Colors ? Colors->Add(color, n) : -1;
}

const TDVirtualFont* TDTextRef::GetFont(int index) const {
    // Fonts points to a table that is not const even here; the local pointer makes GetItem run on
    // a const one.
    const TDVirtualFontArray* fonts = Fonts;
    return fonts ? fonts->GetItem(index) : nullptr;
}

const TDTextColor* TDTextRef::GetColor(int index) const {
    const TDTextColorArray* colors = Colors;
    return colors ? colors->GetItem(index) : nullptr;
}

TDVirtualFont* TDTextRef::GetFont(int index) {
    return Fonts ? Fonts->GetItem(index) : nullptr;
}

TDTextColor* TDTextRef::GetColor(int index) {
    return Colors ? Colors->GetItem(index) : nullptr;
}

// The count may fall to zero without the entry being deleted, so the indices of other entries stay
// valid.
void TDTextRef::AddFontReference(int index, int32_t n) {
    if (TDVirtualFont* font = GetFont(index))
        font->ReferenceCount += n;
}

void TDTextRef::AddColorReference(int index, int32_t n) {
    if (TDTextColor* color = GetColor(index))
        color->ReferenceCount += n;
}

// Reference counts play no part: an entry with count 0 stays.
void TDTextRef::Purge() {
    if (Fonts)
        Fonts->Purge();
    if (Colors)
        Colors->Purge();
}
