/*
 * Gives the text payloads their way to the owner's tables and default attributes, and turns the
 * font and colour of an XML element into table indices. The lookups pass a missing owner on as
 * null, which callers test before they touch a reference count.
 */
#include "marking/contents/content_attributes.h"

#include "foundation/persistence/xml_reader.h"
#include "marking/text/base_document.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <memory>

TDTextRef* TextRefOf(TDBaseDocument* owner) {
    return owner ? owner->GetTextRef() : nullptr;
}

const TDTextRef* TextRefOf(const TDBaseDocument* owner) {
    return owner ? owner->GetTextRef() : nullptr;
}

TDTextAttributes* DefaultAttributesOf(TDBaseDocument* owner) {
    return owner ? owner->GetDefaultTextAttributes() : nullptr;
}

void ReadContentFontAndColor(TDXmlReader& reader, TDBaseDocument* owner, int32_t n,
                             int32_t& fontIndex, int32_t& colorIndex) {
    TDTextRef* ref = TextRefOf(owner);
    std::unique_ptr<TDTextAttributes> defaults(TDTextAttributes::Clone(DefaultAttributesOf(owner)));
    if (reader.HasReference("Font")) {
        fontIndex = reader.ReadReference("Font");
    } else {
        const TDVirtualFont described(reader);
        // Works on a copy of the default, so the description is laid over a full set of values and
        // the owner's own defaults stay unchanged.
        TDVirtualFont font(*defaults->GetFont());
        font.Apply(described);
        // Without a table there is no entry to name, so the index is -1.
        fontIndex = ref ? ref->AddFont(&font, n) : -1;
    }
    if (reader.HasReference("Color")) {
        colorIndex = reader.ReadReference("Color");
    } else {
        const TDTextColor described(reader.ReadColor("Color"));
        TDTextColor color(*defaults->GetColor());
        color.Apply(described);
        colorIndex = ref ? ref->AddColor(&color, n) : -1;
    }
}
