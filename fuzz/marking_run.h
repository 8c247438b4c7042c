#pragma once

// What the marking editor does with a marking it has read: count the text references, walk every
// position, resolve and step descriptors, and write both forms again. A damaged marking must
// survive all of it.

#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/pages/marking.h"
#include "marking/walks/marking_cursor.h"

#include <memory>

inline void UseMarking(TDAbstractReadable* document) {
    std::unique_ptr<TDAbstractReadable> owned(document);
    auto* marking = dynamic_cast<TDMarking*>(document);
    if (!marking)
        return;
    marking->AddTextRefReferences();
    TDMarkingCursor cursor;
    cursor.Marking = marking;
    cursor.Flags = TDMarkingCursor::kFromFirst;
    for (int i = 0; i < 10000 && TDMarkingCursor::Step(&cursor); ++i)
        marking->GetElementFrameRect(TDMarkingDescriptor{cursor.PageIndex, cursor.SpaceIndex,
                                                         cursor.StencilIndex, cursor.ElementIndex});
    TDMarkingDescriptor at;
    at.Set(-2, -2, -2, -2);
    TDMarking::ResolveDescriptor(marking, &at);
    for (int i = 0; i < 1000 && TDMarking::StepDescriptor(marking, &at, TDMarking::kPrevious);
         ++i) {
    }
    delete marking->GetMeasureData();
    TDBinaryBufferWriter binary(kCurrentFormatVersion);
    binary.WriteObject(marking);
    TDXmlWriter xml;
    xml.WriteObject(marking);
    marking->PurgeTextRef();
}
