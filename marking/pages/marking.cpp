/*
 * Holds a marking document together: a template with the frame, spaces and stencils, the pages
 * with the carriers that hold the contents, and the font and colour tables those contents index.
 * The template is shared by all pages, while each page has its own carriers, found by the same
 * space and stencil indices. Placing or removing a stencil therefore changes the template first
 * and then the carriers of each page. Lookups go through the template or the page and answer null
 * or a count when a part is absent. Building, reading and destroying the parts follow a fixed
 * order, because the contents depend on the tables.
 */
#include "marking/pages/marking.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/contents/content.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_ref.h"

#include <memory>
#include <utility>

namespace {

// Reader and writer share these names; changing one makes flags in existing files read as unset.
constexpr const char* kFlagsElement = "Flags";
constexpr const char* kFreeFormatElement = "FreeFormat";
constexpr const char* kInkjetElement = "Inkjet";

} // namespace

// Takes ownership of the template and makes one when given null. The pages come last because their
// array is handed this marking, whose template and tables are then in place.
void TDMarking::Init(TDMarkingTemplate* markingTemplate) {
    Template = markingTemplate ? markingTemplate : new TDMarkingTemplate(nullptr);
    TextRef = TDTextRef::New();
    Pages = new TDMarkingPageArray(this);
}

TDMarking::TDMarking(const TDPageFormat& format) {
    Init(new TDMarkingTemplate(new TDMarkingFrame(format)));
    FreeFormat = true;
}

TDMarking::TDMarking(TDMarkingFrame* frame) {
    Init(new TDMarkingTemplate(frame));
}

TDMarking::TDMarking(TDMarkingTemplate* markingTemplate) {
    Init(markingTemplate);
}

// The caller owns the returned marking.
TDMarking* TDMarking::NewInkjet() {
    auto* marking = new TDMarking(new TDMarkingFrame(150000, 100000));
    marking->Inkjet = true;
    return marking;
}

// The template and the pages are copied, but the tables start anew and the copied pages are bound
// to this marking, so the two documents do not share tables. The source must have both a template
// and pages, since both are dereferenced.
TDMarking::TDMarking(const TDMarking& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseDocument(), TDPersistentData(),
      TDWithMetaInformation(source), Template(new TDMarkingTemplate(*source.Template)),
      FreeFormat(source.FreeFormat), Inkjet(source.Inkjet) {
    TextRef = TDTextRef::New();
    Pages = new TDMarkingPageArray(*source.Pages, this);
}

void TDMarking::ReadPagesAndTables(TDBinaryReader& reader) {
    // The contents keep the font and colour indices they read, uncounted; the tables follow
    // the pages.
    TextRef = TDTextRef::NewEmpty();
    Pages = new TDMarkingPageArray(reader, this);
    TDTextRef* tables = new TDTextRef(reader);
    // The empty tables stood in only while the pages were read. The indices the contents hold
    // refer to the tables that follow in the same record, so those take their place here.
    TDTextRef::Delete(TextRef);
    TextRef = tables;
}

// The parts must be read in exactly the order in which WriteBinary writes them: meta information,
// template, pages, tables, FreeFormat, Inkjet. A change to one side needs the same change to the
// other.
TDMarking::TDMarking(TDBinaryReader& reader) : TDWithMetaInformation(reader) {
    SetMetaInformation(new TDMetaInformation(reader, false));
    Template = new TDMarkingTemplate(reader);
    ReadPagesAndTables(reader);
    FreeFormat = reader.ReadInt() != 0;
    // Records of earlier versions carry no such flag, and reading one would take bytes that are
    // not theirs; Inkjet then keeps its initial value. A further field would need a version test
    // of its own.
    if (reader.GetVersion() >= kVersionWithInkjet)
        Inkjet = reader.ReadInt() != 0;
}

TDMarking::TDMarking(TDXmlReader& reader) : TDWithMetaInformation(reader) {
    reader.EnterElement(kElementName);
    if (reader.EnterElement(kFlagsElement)) {
        // A flag is stored by the presence of its element, so an absent one reads as false.
        FreeFormat = reader.HasElement(kFreeFormatElement);
        Inkjet = reader.HasElement(kInkjetElement);
    }
    // Stays outside the if: the reader is left whether or not the element was found, the same
    // pairing that TDMarkingArray uses when reading its list.
    reader.LeaveElement();
    SetMetaInformation(new TDMetaInformation(reader, false));
    Template = new TDMarkingTemplate(reader);
    // The tables are found by name and read before the pages, so that a content describing its
    // font or colour inline (as files of other programs do) registers it in them.
    TextRef = new TDTextRef(reader);
    Pages = new TDMarkingPageArray(reader, this);
    reader.LeaveElement();
}

TDMarking::~TDMarking() {
    // The contents release their references in the tables, so the pages go first.
    delete Pages;
    // Once the pointer is cleared, GetPageCount answers 0 and GetPage null while the remaining
    // parts are destroyed.
    Pages = nullptr;
    TDTextRef::Delete(TextRef);
    TextRef = nullptr;
    delete Template;
    Template = nullptr;
}

int TDMarking::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteObject(Meta);
    writer.WriteObject(Template);
    writer.WriteObject(Pages);
    writer.WriteObject(TextRef);
    // The flags are written as 0 or 1, but the reader takes any nonzero value as set.
    writer.WriteInt(FreeFormat ? 1 : 0);
    writer.WriteInt(Inkjet ? 1 : 0);
    return 0;
}

void TDMarking::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.BeginElement(kFlagsElement);
    // An unset flag writes nothing; the Flags element itself is written even when it stays empty.
    if (FreeFormat)
        writer.WriteFlag(kFreeFormatElement);
    if (Inkjet)
        writer.WriteFlag(kInkjetElement);
    writer.EndElement();
    writer.WriteObject(Meta);
    writer.WriteObject(Template);
    writer.WriteObject(Pages);
    writer.WriteObject(TextRef);
    writer.EndElement();
}

const TDMarkingFrame* TDMarking::GetFrame() const {
    return Template ? Template->GetFrame() : nullptr;
}

TDMarkingFrame* TDMarking::GetFrame() {
    return Template ? Template->GetFrame() : nullptr;
}

const TDDevice* TDMarking::GetDevice() const {
    return Template ? Template->GetDevice() : nullptr;
}

TDDevice* TDMarking::GetDevice() {
    return Template ? Template->GetDevice() : nullptr;
}

int TDMarking::GetPageCount() const {
    return Pages ? Pages->GetCount() : 0;
}

const TDMarkingPage* TDMarking::GetPage(int index) const {
    return Pages ? Pages->GetItem(index) : nullptr;
}

TDMarkingPage* TDMarking::GetPage(int index) {
    return Pages ? Pages->GetItem(index) : nullptr;
}

// Without a template the counts of spaces, stencils and elements are -1, whereas the page count
// falls back to 0. A loop up to -1 runs no step, but a test for 0 does not catch this case.
int TDMarking::GetSpaceCount() const {
    return Template ? Template->GetSpaceCount() : -1;
}

int TDMarking::GetStencilCount(int spaceIndex) const {
    return Template ? Template->GetLocationStencilCount(spaceIndex) : -1;
}

const TDMarkingStencilLocation* TDMarking::GetStencilLocation(int spaceIndex) const {
    return Template ? Template->GetStencilLocation(spaceIndex) : nullptr;
}

TDMarkingStencilLocation* TDMarking::GetStencilLocation(int spaceIndex) {
    return Template ? Template->GetStencilLocation(spaceIndex) : nullptr;
}

const TDMarkingStencil* TDMarking::GetStencil(int spaceIndex, int stencilIndex) const {
    return Template ? Template->GetStencil(spaceIndex, stencilIndex) : nullptr;
}

TDMarkingStencil* TDMarking::GetStencil(int spaceIndex, int stencilIndex) {
    return Template ? Template->GetStencil(spaceIndex, stencilIndex) : nullptr;
}

int TDMarking::GetStencilElementCount(int spaceIndex, int stencilIndex) const {
    return Template ? Template->GetStencilElementCount(spaceIndex, stencilIndex) : -1;
}

int TDMarking::GetElementCount() const {
    return Template ? Template->GetElementCount() : -1;
}

const TDMarkingElement* TDMarking::GetElement(int spaceIndex, int stencilIndex,
                                              int elementIndex) const {
    return Template ? Template->GetElement(spaceIndex, stencilIndex, elementIndex) : nullptr;
}

TDMarkingElement* TDMarking::GetElement(int spaceIndex, int stencilIndex, int elementIndex) {
    return Template ? Template->GetElement(spaceIndex, stencilIndex, elementIndex) : nullptr;
}

int TDMarking::CountMarkedElements() const {
    return Template ? Template->CountMarkedElements() : -1;
}

// The page index selects the set of carriers; the other three indices name the same place on every
// page, since the stencils and elements come from the shared template.
const TDContent* TDMarking::GetContent(int pageIndex, int spaceIndex, int stencilIndex,
                                       int elementIndex) const {
    const TDMarkingPage* page = GetPage(pageIndex);
    return page ? page->GetContent(spaceIndex, stencilIndex, elementIndex) : nullptr;
}

TDContent* TDMarking::GetContent(int pageIndex, int spaceIndex, int stencilIndex,
                                 int elementIndex) {
    TDMarkingPage* page = GetPage(pageIndex);
    return page ? page->GetContent(spaceIndex, stencilIndex, elementIndex) : nullptr;
}

const TDMarkingCarrierLocation* TDMarking::GetCarrierLocation(int pageIndex, int spaceIndex) const {
    const TDMarkingPage* page = GetPage(pageIndex);
    return page ? page->GetCarrierLocation(spaceIndex) : nullptr;
}

TDMarkingCarrierLocation* TDMarking::GetCarrierLocation(int pageIndex, int spaceIndex) {
    TDMarkingPage* page = GetPage(pageIndex);
    return page ? page->GetCarrierLocation(spaceIndex) : nullptr;
}

// The element's rectangle is relative to its stencil, the stencil to its space and the space to
// the frame, so both positions are added. A left edge at 10 in a stencil at x = 100 in a space at
// x = 1000 ends up at 1110. An unknown space, stencil or element gives a default rectangle.
TDRect TDMarking::GetElementFrameRect(const TDMarkingDescriptor& descriptor) const {
    const TDMarkingFrame* frame = GetFrame();
    const TDMarkingSpace* space = frame ? frame->GetSpace(descriptor.SpaceIndex) : nullptr;
    const TDMarkingStencil* stencil = GetStencil(descriptor.SpaceIndex, descriptor.StencilIndex);
    const TDMarkingElement* element =
        stencil ? stencil->GetElement(descriptor.ElementIndex) : nullptr;
    if (!space || !element)
        return TDRect();
    // One offset after the other: each wraps as the rectangle's arithmetic does, where the sum
    // of positions read from a file would overflow.
    TDRect rect = element->GetRect();
    rect.Offset(space->GetX(), space->GetY());
    rect.Offset(stencil->GetX(), stencil->GetY());
    return rect;
}

// The common part of both ways to place a stencil; they differ only in how makeCarrier builds a
// carrier. The template takes a copy of the stencil, then each page with a location for the space
// is offered a carrier of its own. When the template refuses, the result is false and no page has
// been touched.
template <typename MakeCarrier>
bool TDMarking::PlaceWithCarriers(const TDMarkingStencil* stencil, int spaceIndex, int32_t x,
                                  int32_t y, MakeCarrier makeCarrier) {
    if (!stencil || !Template)
        return false;
    auto copy = std::make_unique<TDMarkingStencil>(*stencil);
    const TDMarkingStencil* placed = copy.get(); // the template's once placed
    // Ownership moves with the call, so a refused copy needs no delete here, and the plain pointer
    // may be used only after success.
    if (!Template->PlaceStencil(std::move(copy), spaceIndex, x, y))
        return false;
    const int pages = GetPageCount();
    for (int p = 0; p < pages; ++p) {
        TDMarkingCarrierLocation* location = GetCarrierLocation(p, spaceIndex);
        if (!location)
            continue;
        // Called anew for every page, because each location keeps its own carrier. It gets the
        // template's copy of the stencil, not the caller's, which may not live as long.
        TDMarkingCarrier* carrier = makeCarrier(placed);
        if (!location->AddCarrier(carrier))
            delete carrier;
    }
    return true;
}

bool TDMarking::PlaceStencil(const TDMarkingStencil* stencil, int spaceIndex, int32_t x,
                             int32_t y) {
    return PlaceWithCarriers(stencil, spaceIndex, x, y, [this](const TDMarkingStencil* placed) {
        return new TDMarkingCarrier(this, placed);
    });
}

bool TDMarking::PlaceMarkedStencil(const TDMarkingMarkedStencil* document, int spaceIndex,
                                   int32_t x, int32_t y) {
    // A null document also passes on a null stencil, which PlaceWithCarriers answers with false
    // before any carrier is made.
    const TDMarkingCarrier* source = document ? document->GetCarrier() : nullptr;
    // Without a carrier in the document each page gets one made from the stencil, so that the
    // carriers stay parallel to the stencils.
    return PlaceWithCarriers(document ? document->GetStencil() : nullptr, spaceIndex, x, y,
                             [this, source](const TDMarkingStencil* placed) {
                                 // The document's carrier is copied for this marking, so the
                                 // document keeps its own.
                                 return source ? new TDMarkingCarrier(*source, this)
                                               : new TDMarkingCarrier(this, placed);
                             });
}

// Takes the stencil out of the template and the carrier at the same index out of that space's
// location on each page, so that the indices keep matching. With three pages, removing stencil 2
// of space 1 also removes three carriers.
void TDMarking::RemoveStencil(int spaceIndex, int stencilIndex) {
    if (!Template)
        return;
    Template->RemoveStencil(spaceIndex, stencilIndex);
    const int pages = GetPageCount();
    for (int p = 0; p < pages; ++p) {
        TDMarkingCarrierLocation* location = GetCarrierLocation(p, spaceIndex);
        if (!location)
            continue;
        TDMarkingCarrier* carrier = location->GetCarrier(stencilIndex);
        if (!carrier)
            continue;
        // The carrier is deleted through the pointer fetched above, and RemoveCarrier then drops
        // the entry that still holds it; the entry must not be used in between.
        delete carrier;
        location->RemoveCarrier(stencilIndex);
    }
}

bool TDMarking::InsertPage(int index) {
    if (!Pages)
        return false;
    const int count = Pages->GetCount();
    // An index equal to the count appends: with two pages, 0, 1 and 2 are accepted and 3 is
    // refused.
    if (index < 0 || index > count)
        return false;
    auto* page = new TDMarkingPage(this, Template);
    // The array owns the page only once the insertion has succeeded.
    if (!Pages->Insert(index, page)) {
        delete page;
        return false;
    }
    return true;
}

bool TDMarking::DeletePage(int index) {
    TDMarkingPage* page = GetPage(index);
    // GetPage is also null when there is no page array, so this test covers the dereference below.
    if (!page)
        return false;
    return Pages->DeleteItem(index);
}

// Visits the contents by page, space, stencil and element, and has each one add its references to
// the tables. Contents read from the binary form need this, as they come with bare indices. The
// result is false only without a frame, which supplies the number of spaces; a marking without
// pages gives true.
bool TDMarking::AddTextRefReferences() {
    const TDMarkingFrame* frame = GetFrame();
    if (!frame)
        return false;
    const int pages = GetPageCount();
    const int spaces = frame->GetSpaceCount();
    for (int p = 0; p < pages; ++p) {
        TDMarkingPage* page = GetPage(p);
        if (!page)
            continue;
        for (int s = 0; s < spaces; ++s) {
            TDMarkingCarrierLocation* location = page->GetCarrierLocation(s);
            // A missing location or carrier counts as 0, and a count of -1 ends the loop just as
            // well, so the inner loops never reach through a null pointer.
            const int stencils = location ? GetStencilCount(s) : 0;
            for (int t = 0; t < stencils; ++t) {
                TDMarkingCarrier* carrier = location->GetCarrier(t);
                const int elements = carrier ? GetStencilElementCount(s, t) : 0;
                for (int e = 0; e < elements; ++e)
                    if (TDContent* content = carrier->GetContent(e))
                        content->AddTextRefReferences();
            }
        }
    }
    return true;
}

void TDMarking::PurgeTextRef() {
    if (TextRef)
        TextRef->Purge();
}

// Makes a document, owned by the caller, from stencil 0 of space 0 and its carrier on page 0;
// other pages are not consulted. It gives null when the stencil, the carrier or the tables are
// missing.
TDMarkingMarkedStencil* TDMarking::CreateMarkedStencil() {
    TDMarkingStencil* stencil = GetStencil(0, 0);
    TDMarkingCarrierLocation* location = GetCarrierLocation(0, 0);
    TDMarkingCarrier* carrier = location ? location->GetCarrier(0) : nullptr;
    if (!stencil || !carrier || !TextRef)
        return nullptr;
    auto* document = new TDMarkingMarkedStencil(stencil, carrier, TextRef);
    // Only the name and the description are passed on from the meta information here.
    if (Meta) {
        document->SetName(Meta->Name);
        document->SetDescription(Meta->Description);
    }
    return document;
}
