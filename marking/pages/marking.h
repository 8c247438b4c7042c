#pragma once

// The marking document: a template (frame, stencils placed in its spaces, device) and a list of
// pages, each page holding one filled carrier per placed stencil, with the document's font and
// colour tables and meta information. A place is named by four indices: page, space (the frame's
// space, the template's stencil location and every page's carrier location), stencil (the stencil
// in the location and the carrier in the carrier location) and element (the element in the
// stencil and the content in the carrier). Template and pages stay parallel: placed stencils
// change only through PlaceStencil, PlaceMarkedStencil and RemoveStencil, element order only
// through SortElements.
//   binary: meta information (name included), template, pages, text tables, FreeFormat and
//           Inkjet as int32 (Inkjet from version 0x02010400 on), all untagged;
//   XML:    "Marking" with "Flags" (empty "FreeFormat", "Inkjet" children when set), "MetaInfo",
//           "MarkingTemplate", "MarkingPages", "TextAttributes".

#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/documents/meta_information.h"
#include "foundation/geometry/rect.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/descriptors.h"
#include "marking/text/base_document.h"

#include <cstdint>

class TDBinaryReader;
class TDXmlReader;
class TDDevice;
class TDMarkingMarkedStencil;
class TDMarkingPageArray;
struct TDPageFormat;

class TDMarking : public TDBaseDocument, public TDPersistentData, public TDWithMetaInformation {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mark");
    static constexpr const char* kElementName = "Marking";
    // Older binary records end after FreeFormat.
    static constexpr uint32_t kVersionWithInkjet = 0x02010400;
    // StepDescriptor directions.
    static constexpr int kNext = 0;
    static constexpr int kPrevious = 1;

    // A frame made from the format (one space covering the sheet) and a template from it;
    // FreeFormat set.
    explicit TDMarking(const TDPageFormat& format);
    // Takes the frame (an empty one for null) and makes a template from it.
    explicit TDMarking(TDMarkingFrame* frame);
    // Takes the template (one of an empty frame for null).
    explicit TDMarking(TDMarkingTemplate* markingTemplate);
    // Meta information, flags, template and pages copied; new tables, which the copied contents
    // fill with their fonts and colours.
    TDMarking(const TDMarking& source);
    explicit TDMarking(TDBinaryReader& reader);
    explicit TDMarking(TDXmlReader& reader);
    TDMarking& operator=(const TDMarking&) = delete;
    // Pages, tables and template, then the meta information and default attributes.
    ~TDMarking() override;

    // A frame of 150 x 100 mm without spaces; Inkjet set.
    static TDMarking* NewInkjet();
    static void Delete(TDMarking* marking) { delete marking; }

    bool IsKind(int kind) const override { return kind == kDocumentMarking; }
    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // The parts are written only through a marking that is itself writable.
    const TDMarkingTemplate* GetTemplate() const { return Template; }
    TDMarkingTemplate* GetTemplate() { return Template; }
    const TDMarkingFrame* GetFrame() const;
    TDMarkingFrame* GetFrame();
    const TDDevice* GetDevice() const;
    TDDevice* GetDevice();
    bool IsFreeFormat() const { return FreeFormat; }
    bool IsInkjet() const { return Inkjet; }

    const TDMarkingPageArray* GetPages() const { return Pages; }
    TDMarkingPageArray* GetPages() { return Pages; }
    int GetPageCount() const;
    // Null outside 0..count-1.
    const TDMarkingPage* GetPage(int index) const;
    TDMarkingPage* GetPage(int index);

    int GetSpaceCount() const;
    // The stencils placed in the space; 0 without its location.
    int GetStencilCount(int spaceIndex) const;
    const TDMarkingStencilLocation* GetStencilLocation(int spaceIndex) const;
    TDMarkingStencilLocation* GetStencilLocation(int spaceIndex);
    const TDMarkingStencil* GetStencil(int spaceIndex, int stencilIndex) const;
    TDMarkingStencil* GetStencil(int spaceIndex, int stencilIndex);
    // 0 when the stencil does not exist.
    int GetStencilElementCount(int spaceIndex, int stencilIndex) const;
    // Over all placed stencils.
    int GetElementCount() const;
    const TDMarkingElement* GetElement(int spaceIndex, int stencilIndex, int elementIndex) const;
    TDMarkingElement* GetElement(int spaceIndex, int stencilIndex, int elementIndex);
    int CountMarkedElements() const;
    // Null when the page or its location does not exist.
    const TDMarkingCarrierLocation* GetCarrierLocation(int pageIndex, int spaceIndex) const;
    TDMarkingCarrierLocation* GetCarrierLocation(int pageIndex, int spaceIndex);
    // Null when any step is missing.
    const TDContent* GetContent(int pageIndex, int spaceIndex, int stencilIndex,
                                int elementIndex) const;
    TDContent* GetContent(int pageIndex, int spaceIndex, int stencilIndex, int elementIndex);
    // The element's rectangle in frame coordinates (moved by its space's and its stencil's
    // origins); all zero when the space, stencil or element does not exist.
    TDRect GetElementFrameRect(const TDMarkingDescriptor& descriptor) const;

    // Places a copy of the stencil at (x, y) in the space and appends a new carrier made from
    // it to that space's carrier location on every page. False, nothing changed, for a null
    // stencil or when the template refuses the placement.
    bool PlaceStencil(const TDMarkingStencil* stencil, int spaceIndex, int32_t x, int32_t y);
    // The same with a copy of the document's stencil, and copies of its carrier made for this
    // marking.
    bool PlaceMarkedStencil(const TDMarkingMarkedStencil* document, int spaceIndex, int32_t x,
                            int32_t y);
    // Deletes the stencil and, on every page, its carrier.
    void RemoveStencil(int spaceIndex, int stencilIndex);
    // A new page made from the template, inserted at the index (0..count; count appends).
    // False, nothing inserted, for an index outside 0..count or when no page could be made.
    bool InsertPage(int index);
    // Deletes the page and removes its entry; false outside the list.
    bool DeletePage(int index);
    // Sorts the elements of the selected stencils (a negative index selects every page, space
    // or stencil) by the order, the contents of every page following their elements; with
    // keepPage the contents of the selected page itself stay at their indices. Nothing for the
    // order -1 (undefined).
    void SortElements(int pageIndex, int spaceIndex, int stencilIndex, int8_t order, bool keepPage);

    // Counts the font and colour references of every content at a position of the template;
    // readers store indices without counting them. False without template or frame.
    bool AddTextRefReferences();
    void PurgeTextRef();
    // A marked stencil of stencil 0 of space 0 with its carrier on page 0 and this marking's
    // tables (borrowed, not copied), with the marking's Name and Description; null when any of
    // these is missing.
    TDMarkingMarkedStencil* CreateMarkedStencil();

    // One record per group of every placed stencil, in space, stencil and group order; the
    // caller owns the array.
    TDArray<TDMeasure>* GetMeasureData() const;
    // Offsets and Measured of the groups the records address; records of missing groups are
    // passed over. False for a null array.
    bool SetMeasureData(const TDArray<TDMeasure>* data);

    // Fills the path of the descriptor; a -2 index whose list exists becomes its last index in
    // the descriptor. An empty path for a null marking or descriptor.
    static TDMarkingPath ResolveDescriptor(TDMarking* marking, TDMarkingDescriptor* descriptor);
    // Moves the descriptor to the next (kNext) or previous (kPrevious) position whose element
    // exists, every -2 replaced by the real index; false, the descriptor unchanged, when there
    // is none.
    static bool StepDescriptor(TDMarking* marking, TDMarkingDescriptor* descriptor, int direction);

private:
    // The template taken; new empty tables and page list.
    void Init(TDMarkingTemplate* markingTemplate);
    void ReadPagesAndTables(TDBinaryReader& reader);
    // Places a copy of the stencil and appends makeCarrier(placed copy) to the space's carrier
    // location on every page.
    template <typename MakeCarrier>
    bool PlaceWithCarriers(const TDMarkingStencil* stencil, int spaceIndex, int32_t x, int32_t y,
                           MakeCarrier makeCarrier);

    TDMarkingTemplate* Template = nullptr;
    TDMarkingPageArray* Pages = nullptr;
    bool FreeFormat = false;
    bool Inkjet = false;
};
