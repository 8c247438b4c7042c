#pragma once

// The editor of one marking document: pages of carriers, each a filled copy of a stencil placed
// in a space of the marking's frame. It opens, creates and writes markings (also as a marked
// carrier and as the ink-jet export) and paints the current page
// (editors/marking_editor_paint.cpp).

#include "editors/base_marking_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/core/descriptors.h"

#include <cstdint>

class TDMarking;
class TDMarkingFrame;
class TDMarkingTemplate;
struct TDPageFormat;

class TDPtlMarkingEditor : public TDPtlBaseMarkingEditor {
public:
    // Edit modes.
    enum : uint8_t { kModeSelect = 0, kModeZoom = 1, kModeTextEdit = 2, kModePlace = 3 };
    static constexpr uint8_t kModeNone = 255;

    explicit TDPtlMarkingEditor(TDPtlEditorFormInterface* form);
    ~TDPtlMarkingEditor() override;

    TDBaseDocument* GetDocument() const override;
    TDMarking* GetMarking() const { return Document; }

    // Opening and creating: false, with the reader's result code in *result and the present
    // document kept, when the file cannot be read, holds another kind of document, or the
    // kind's tag is not one the operation takes. The kind names the class tag and the form.
    // Tags "insc" and "mark".
    bool LoadMarkingFile(const char* path, const DocumentKind& kind, int* result);
    // A new marking on a frame document (any tag; the frame's class when 0).
    bool NewFromFrameFile(const char* path, const DocumentKind& kind, int* result);
    // A new marking from a template ("tmpl", "mtmp") or from a marking used as one ("mark",
    // "tmpn").
    bool NewFromTemplateFile(const char* path, const DocumentKind& kind, int* result);
    bool NewFreeMarking(const TDPageFormat& format);
    bool NewInkjetMarking();

    // Writing: false without a path or when the file cannot be written (the modified flag then
    // stays). Only content (0, 0, 0) is left marked, unused fonts and colours are dropped, and in
    // marked-carrier mode the first carrier of page 0 is written as a marked carrier.
    bool SaveBinary(const char* path, const char* name) override;
    bool SaveXml(const char* path, const char* name) override;
    // One page on which every carrier of every page stands in a space of its own, stacked top
    // to bottom in page, space and stencil order; written as XML.
    bool SaveInkjetMarking(const char* path, const char* name);

    void SetMetaInfo(const TDMetaRecord& record) override;
    bool HasDescription() const override;
    bool IsMarkedCarrierMode() const { return MarkedCarrierMode; }
    void SetMarkedCarrierMode(bool on) { MarkedCarrierMode = on; }
    // The marking's Inkjet flag.
    bool IsAutoSpaceMarking() const;
    bool HasResizableStencil() const { return ResizableStencil; }
    bool HasWholeFrameSpace() const { return WholeFrameSpace; }
    // One undo snapshot of the document; whether it was taken.
    bool SaveUndoState();
    // Deletes the document; the modified and read-only flags stay as they are.
    void CloseDocument() override;
    // Swaps in a document rebuilt from a snapshot (owned from here; null is ignored): it takes
    // the main window's default text attributes and new font and colour tables; the page and
    // content shown, the mode and the zoom stay.
    void ReplaceDocument(TDMarking* document);

    uint8_t GetEditMode() const override { return EditMode; }
    // Stores the mode and tells the main window when it changed.
    void SetEditMode(uint8_t mode) override;

    // A new page of the template at the index, named after the page counter; false when it
    // cannot be made.
    bool InsertPage(int index);

    // The current descriptor: its page is the page shown, its space, carrier and element name
    // the current content (-1 for none).
    const TDMarkingDescriptor& GetCurrent() const { return Current; }
    // The content becomes current, and its element the only marked one.
    void SetCurrentContent(int32_t space, int32_t carrier, int32_t element);
    int32_t GetSelectedCount() const { return SelectedCount; }

    // Geometry and painting (editors/marking_editor_paint.cpp).
    TDRect GetDocumentExtent() const override;
    TDRect GetCurrentObjectRect() const override;
    void Paint() override;
    void RefreshCurrent() override;
    // Repaints the element's rectangle grown by 2 pixels; nothing for a descriptor that names
    // no element.
    void InvalidateElement(const TDMarkingDescriptor& descriptor);
    // The element under the mouse, painted highlighted.
    void SetHovered(const TDMarkingDescriptor& descriptor) { Hovered = descriptor; }
    // The measuring point drawn circled: space, carrier, group (-1 for none).
    void SetActiveMeasuringPoint(int32_t space, int32_t carrier, int32_t group);
    // The rubber band's corners, document micrometres.
    void SetDragRect(const TDPoint& start, const TDPoint& end);
    // Inverts the rubber band: drawing it twice removes it.
    void DrawRubberBand();

private:
    // Attaches the document (owned from here) with the reader's file information or null.
    void SetDocument(TDMarking* document, const DocumentFileInfo* info);
    // The closing steps of every new document.
    void FinishNewDocument(bool insertPage);
    bool SaveDocument(const char* path, const char* name, bool binary);
    void MarkOutOfBoundsElements();
    void UnmarkAll();

    uint8_t EditMode = kModeNone;
    TDMarking* Document = nullptr;
    TDMarkingTemplate* Template = nullptr;
    TDMarkingFrame* Frame = nullptr;
    TDPoint DragStart;
    TDPoint DragEnd;
    TDMarkingDescriptor Current;
    TDMarkingDescriptor Hovered;
    bool WholeFrameSpace = false;
    int32_t NextPageNumber = 1;
    int32_t ActiveSpace = -1;
    int32_t ActiveCarrier = -1;
    int32_t ActiveGroup = -1;
    int32_t SelectedCount = 0;
    bool MarkedCarrierMode = false;
    bool ResizableStencil = false;
};
