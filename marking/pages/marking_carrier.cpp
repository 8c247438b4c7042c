/*
 * Builds, copies, reads and writes one list of contents with a short colour text beside it. The
 * contents come from a stencil's elements, from another carrier or from a stream, and are made for
 * the owner passed in. Every colour text goes through StoreColor, which keeps Color null for an
 * empty text; WriteXml relies on that to omit the value. In the binary form the contents come
 * first and the colour second, so reader and writer must keep the same order.
 */
#include "marking/pages/marking_carrier.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/text_copy.h"
#include "marking/template/marking_stencil.h"

#include <cstring>

// A null stencil gives a count of 0, so the loop never runs and may use the stencil unchecked.
TDMarkingCarrier::TDMarkingCarrier(TDBaseDocument* owner, const TDMarkingStencil* stencil)
    : TDBaseComponent(owner), Contents(owner, stencil ? stencil->GetElementCount() : 0) {
    const int n = Contents.GetCount();
    for (int k = 0; k < n; ++k) {
        auto* content = new TDContent(owner);
        // A missing element still gets a content, at its default orientation, so that content k
        // keeps matching element k.
        if (const TDMarkingElement* element = stencil->GetElement(k))
            content->SetOrientation(uint8_t(element->GetOrientation()));
        content->SetProportional(1);
        Contents.SetItem(k, content);
    }
}

TDMarkingCarrier::TDMarkingCarrier(const TDMarkingCarrier& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Contents(source.Contents, owner) {
    // Color is a unique_ptr and cannot be copied, so the text is duplicated.
    StoreColor(source.GetColor());
}

TDMarkingCarrier::TDMarkingCarrier(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Contents(reader, owner) {
    // The contents have already been read in the initialiser list. A failed reader or an older
    // record leaves Color null, which GetColor reports as an empty text.
    if (!reader.Failed() && reader.GetVersion() >= kVersionWithColor) {
        char color[kColorSize] = {};
        reader.ReadString(color, kColorSize);
        StoreColor(color);
    }
}

TDMarkingCarrier::TDMarkingCarrier(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Contents(owner) {
    if (reader.EnterElement(kElementName)) {
        char color[kColorSize] = {};
        reader.ReadString("Color", color, kColorSize);
        StoreColor(color);
        // The contents move over from the list read; that list then holds none to delete.
        TDContentArray read(reader, owner);
        const int n = read.GetCount();
        // The slots must exist before SetItem fills them by index.
        Contents.SetCount(n);
        for (int k = 0; k < n; ++k)
            Contents.SetItem(k, read.GetItem(k));
        // Must happen before the temporary list is destroyed, because until then both lists hold
        // the same pointers.
        read.SetCount(0);
    }
    reader.LeaveElement();
}

int TDMarkingCarrier::WriteBinary(TDBinaryWriter& writer) const {
    Contents.WriteBinary(writer);
    // Written even when empty, since the reader expects a text in each record of a version with
    // colour.
    writer.WriteString(GetColor());
    return 0;
}

void TDMarkingCarrier::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    if (Color)
        writer.WriteString("Color", Color.get());
    Contents.WriteXml(writer);
    writer.EndElement();
}

// The cut to 63 characters happens here, as StoreColor takes any length. The local copy also makes
// it possible to pass this carrier's own GetColor().
void TDMarkingCarrier::SetColor(const char* text) {
    char color[kColorSize] = {};
    StrCopyA(color, text, kColorSize);
    StoreColor(color);
}

void TDMarkingCarrier::StoreColor(const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    if (length == 0) {
        Color.reset();
        return;
    }
    // For "red" the length is 3, and 4 bytes are allocated and copied, terminator included. The
    // assignment frees the old buffer before the copy, so text must not point into Color.
    Color = std::make_unique<char[]>(length + 1);
    std::memcpy(Color.get(), text, length + 1);
}
