/*
 * Stores a text colour and folds several into one: Merge gathers the common value of a selection
 * and Apply passes a chosen one on; the mixed flag is not written, so a colour just read is not
 * mixed.
 */
#include "marking/text/text_color.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

TDTextColor::TDTextColor(TDBinaryReader& reader) : Color(reader.ReadInt()) {}

TDTextColor::TDTextColor(TDXmlReader& reader) : Color(int32_t(reader.ReadColor(kElementName))) {}

int TDTextColor::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(Color);
    return 0;
}

void TDTextColor::WriteXml(TDXmlWriter& writer) const {
    writer.WriteColor(kElementName, COLORREF(Color));
}

void TDTextColor::Apply(const TDTextColor& other) {
    if (other.Mixed)
        return;
    Color = other.Color;
    Mixed = 0;
}

void TDTextColor::Merge(const TDTextColor& other) {
    // Mixed is final here: red merged with blue gives mixed, and a further red leaves it so.
    if (Mixed)
        return;
    if (other.Mixed || other.Color != Color) {
        Mixed = 1;
        Color = 0;
    }
}

bool TDTextColor::IsEqual(const TDTextColor& other) const {
    if (Mixed || other.Mixed)
        return Mixed && other.Mixed;
    return Color == other.Color;
}
