#pragma once

// The editor of one marking document: pages of carriers, each a filled copy of a stencil placed
// in a space of the marking's frame. It opens, creates and writes markings (also as a marked
// carrier and as the ink-jet export) and paints the current page
// (editors/markings/marking_editor_paint.cpp).

#include "editors/contents/base_marking_editor.h"
#include "foundation/containers/array.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/measure.h"
#include "marking/core/descriptors.h"
#include "marking/text/text_attributes.h"
#include "view/hit_info.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDContent;
class TDMarking;
class TDMarkingCarrier;
class TDMarkingElement;
class TDMarkingFrame;
class TDMarkingMarkedStencil;
class TDMarkingPage;
class TDMarkingSpace;
class TDMarkingStencil;
class TDMarkingTemplate;
class TDRegion;
struct TDMarkingCursor;
struct TDPageFormat;
namespace platform {
class EnhMetafile;
}

struct TDImportPlacement;

// A run of generated texts: calls sink once per text in order (index counts from 1) until the
// texts end or sink answers false.
using TDMarkingTextSink = std::function<bool(int32_t index, const char16_t* text)>;
using TDMarkingTextRun = std::function<void(const TDMarkingTextSink& sink)>;

class TDPtlMarkingEditor : public TDPtlBaseMarkingEditor {
public:
    // Edit modes.
    enum : uint8_t {
        kModeSelect = kSelectMode,
        kModeZoom = kZoomMode,
        kModeTextEdit = kTextEditMode,
        kModePlace = 3
    };
    static constexpr uint8_t kModeNone = 255;

    explicit TDPtlMarkingEditor(TDPtlEditorFormInterface* form);
    ~TDPtlMarkingEditor() override;

    const TDBaseDocument* GetDocument() const override;
    const TDMarking* GetMarking() const { return Document.get(); }
    // One action of the window's (after a dialog): `change` is handed the marking writable;
    // one undo step when its bytes changed. Nothing without a marking.
    void Edit(const std::function<void(TDMarking&)>& change);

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
    // Deletes the document; the modified and read-only flags stay as they are.
    void CloseDocument() override;
    // In text edit, a changed working copy of the current content is written back as one undo
    // step and the edit goes on.
    void CommitPendingEdit() override;
    // Swaps in a document rebuilt from a snapshot (null is ignored): it takes the main window's
    // default text attributes and new font and colour tables, and the selected count follows its
    // marks; the page and content shown, the mode and the zoom stay.
    void ReplaceDocument(std::unique_ptr<TDMarking> document);

    uint8_t GetEditMode() const override { return EditMode; }
    // Leaving text edit commits a changed working copy as one undo step; entering it starts
    // editing the current content. Then the mode is stored and the main window told.
    void SetEditMode(uint8_t mode) override;

    // Mouse cursors of the modes: the program's cursor resources loaded once into the screen's
    // cursor table, and the cursor of the present mode set on the window.
    static void LoadModeCursors(int zoomResource, int textResource, int placeResource);
    void UpdateCursor();

    // Hit testing and the mouse (editors/markings/marking_editor_mouse.cpp). Points are client
    // pixels; the hit's levels are space, carrier and element.
    TDHitInfo HitTest(int32_t x, int32_t y) const;
    void UpdateHitInfo(int32_t x, int32_t y) { LastHit = HitTest(x, y); }
    TDHitInfo GetLastHitInfo() const { return LastHit; }
    // The hit's screen point, (0, 0) for none; nothing written without document.
    void GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const;
    // Moves a screen point 30 pixels into the client area: x always, y when above or below.
    void ClampPopupPoint(POINT& screen) const;
    // Modifiers Shift 1, Ctrl 2, Alt 4; buttons left 0x10, middle 0x20, right 0x40.
    void MouseDown(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y);
    void MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y);
    // The pop-up flag asks the window for the context menu at the hit; selectionDone tells that
    // a rubber band selected.
    void MouseUp(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y, bool& popup,
                 TDHitInfo& hit, bool& selectionDone);
    // Drag states: none, a button down without moving far, a rubber band shown.
    enum : uint8_t { kDragNone = 0, kDragMaybe = 1, kDragYes = 2 };
    uint8_t GetDragState() const { return DragState; }
    const TDMarkingDescriptor& GetHovered() const { return Hovered; }

    // Place mode: the stencil placed at the next left click; nothing for null.
    void BeginPlaceCarrier(std::unique_ptr<TDMarkingStencil> stencil);
    void BeginPlaceMarkedCarrier(std::unique_ptr<TDMarkingMarkedStencil> stencil);
    void EndPlaceCarrier();
    void EndPlaceMarkedCarrier();
    static bool GetPlaceFailed(const TDPtlMarkingEditor* editor);
    static void SetPlaceFailed(TDPtlMarkingEditor* editor, bool failed);

    // A new page of the template at the index, named after the page counter; false when it
    // cannot be made.
    bool InsertPage(int index);

    // The current descriptor: its page is the page shown, its space, carrier and element name
    // the current content (-1 for none).
    const TDMarkingDescriptor& GetCurrent() const { return Current; }
    // The content becomes current, and its element the only marked one; a place that does not
    // exist leaves no current content and no marks.
    void SetCurrentContent(int32_t space, int32_t carrier, int32_t element);
    int32_t GetSelectedCount() const { return SelectedCount; }

    // The selection and the keyboard (editors/markings/marking_editor_selection.cpp,
    // editors/markings/marking_editor_keys.cpp).
    // SelectElements scope: every element of the page (kSelectAll), those meeting the rectangle
    // (kSelectInRect), the current one (kSelectCurrent); and what happens to each.
    enum : uint32_t {
        kSelectAll = 0x1,
        kSelectInRect = 0x2,
        kSelectCurrent = 0x4,
        kSelectToggle = 0x10,
        kSelectMark = 0x20,
        kSelectUnmark = 0x40,
    };
    void SelectElements(uint32_t flags, const TDRect* rect);
    // The next (0) or previous (1) content of the document, past out-of-bounds elements; false
    // when the step left the document.
    bool StepCurrent(int direction);
    // 0 next, 1 previous, 2 left, 3 right, 4 down, 5 up (same stencil, same row or column),
    // 6 the first, 7 the last element; the view follows the new current element.
    void MoveCurrent(int code);
    // Virtual-key code and modifiers as for the mouse; the pop-up flag asks for the context menu.
    void KeyDown(int32_t key, uint32_t modifiers, bool& popup);
    bool HasSelection() const;
    bool HasMultiSelection() const { return SelectedCount > 1; }
    int32_t GetElementCount() const;
    static int32_t GetCurrentElement(const TDPtlMarkingEditor* editor);
    static int32_t GetCurrentCarrier(const TDPtlMarkingEditor* editor);
    // A cursor over the selection: the marked elements of the page, else the current content,
    // else nothing; extra cursor flags are added.
    TDMarkingCursor SelectionCursor(uint32_t extraFlags) const;

    // Selection commands and the command state (editors/markings/marking_editor_commands.cpp).
    // Getters answer the mixed value where the selection's members differ: 255 for content type and
    // orientation, 0 for element type and alignments, 0x80000000 for margins, 2 for the
    // proportional flag, null for the text. Setters take one undo step for the selection.
    static constexpr uint8_t kMixed = 255;
    static constexpr int32_t kMixedLength = int32_t(0x80000000u);
    uint8_t GetSelectionContentType() const;
    uint8_t GetSelectionElementType() const;
    uint8_t GetSelectionOrientation() const;
    uint8_t GetSelectionHorizontalAlign() const;
    uint8_t GetSelectionVerticalAlign() const;
    int32_t GetSelectionMargin(int side) const;
    uint8_t GetSelectionProportional() const;
    const char16_t* GetSelectionText() const;
    // The colour shared by the empty and text contents (pictures have none), else a default
    // colour kept for the program's life.
    const TDTextColor& GetSelectionColor() const;
    // A copy of the first content's attributes (defaults for a picture) merged with the
    // others'; null for an empty selection.
    std::unique_ptr<TDTextAttributes> GetSelectionTextAttributes() const;
    TDFontSelection GetSelectionFontRecord() const;
    // The document's default text attributes; null without document.
    const TDTextAttributes* GetDefaultTextAttributes() const;
    // No undo step.
    void SetDefaultTextAttributes(const LOGFONTA& font, COLORREF color, uint8_t plotter);
    void SetSelectionOrientation(uint8_t code);
    void SetSelectionHorizontalAlign(uint8_t value);
    void SetSelectionVerticalAlign(uint8_t value);
    void SetSelectionMargin(int side, int32_t value);
    void SetSelectionProportional(uint8_t flag);
    void SetSelectionText(const char16_t* text);
    void AppendSelectionText(const char16_t* text);
    // Narrow text in the document's code page.
    void SetSelectionTextAnsi(const char* text);
    // Font and colour go to the empty and text contents.
    void SetSelectionColor(const TDTextColor& color);
    void SetSelectionFont(const TDVirtualFont& font);
    // The font dialog's record as attributes of the empty and text contents; the window's state
    // is left for the caller to refresh.
    void SetSelectionFontRecord(const TDFontSelection& record);
    // The same from the font dialog: border elements are left when several elements are marked.
    void SetSelectionTextAttributes(const TDFontSelection& record);
    // Text contents only: overflowing fonts fitted to their elements, and the width factor
    // changed by delta per mille.
    void AdjustSelectionFonts();
    void ChangeSelectionTextWidth(int32_t delta);
    // Over the whole document: some text overflows its element; every text fitted.
    bool NeedsFontAdjustment();
    void AdjustAllFonts();
    // A quarter turn; border elements are left when more than one element is marked.
    void RotateSelection();
    // Select mode: the contents become empty, keeping their text attributes; text edit: the
    // text selection or the character at the caret.
    void DeleteSelection();
    // A text with tabs, or with line feeds while several elements are marked, is cut into pieces
    // that go one to a content: from the current content onwards through the document when no
    // element is marked, else over the selection. Any other text goes whole to the selection.
    void InsertText(const char16_t* text) { InsertTextWithAttributes(text, nullptr); }
    void InsertTextWithAttributes(const char16_t* text, const TDTextAttributes* attributes);
    // Command bits of the marking editor, by which the windows enable their commands.
    enum : uint32_t {
        kCmdAlign = 0x1,
        kCmdProperties = 0x2,
        kCmdRotate = 0x4,
        kCmdFont = 0x8,
        kCmdDelete = 0x10,
        kCmdCopy = 0x20,
        kCmdPaste = 0x40,
        kCmdCut = 0x80,
        kCmdDeleteCarrier = 0x100,
        kCmdWritable = 0x200,
        kCmdRenamePage = 0x2000,
        kCmdInsertPage = 0x4000,
        kCmdDeletePage = 0x8000,
        kCmdSelectAll = 0x10000,
        kCmdSelectMode = 0x20000,
        kCmdZoomMode = 0x40000,
        kCmdTextMode = 0x80000,
        kCmdNumbering = 0x100000,
        kCmdElementOrder = 0x200000,
        kCmdAdjustFonts = 0x400000,
        kCmdSaveMarkedCarrier = 0x800000,
        kCmdDuplicateCarrier = 0x2000000,
        kCmdCarrierJobInfo = 0x4000000,
        kCmdAlignExtra = 0x8000000,
        kCmdUndo = 0x10000000,
        kCmdRedo = 0x20000000,
    };
    // The clipboard kinds (view/clipboard_formats.h) are asked only for the paste bit.
    uint32_t GetCommandState() const;

    // Bulk filling (editors/markings/marking_editor_filling.cpp). The import feeding takes its one
    // undo snapshot and suspends undo around these calls. The first content of the next carrier of
    // the page becomes current; past the page's last carrier a page is added after it.
    bool NextCarrier();
    // The border elements of the current carrier get the text in their own font, upright or
    // turned with their element, centred, without margins; false for no text.
    bool SetBorderText(const char16_t* text);
    // The record goes to the current content (past border elements) in its font and colour,
    // and the current content then moves on to the next non-border content, adding pages at
    // the end of the marking unless a stencil is resizable. 1 when placed; 0 for no record, for a
    // template of border elements only, and for every record past the last content of a marking
    // that cannot grow. Margins of 0x80000000 and alignments of 0 and an orientation of 255 keep
    // the content's value.
    int PutRecord(const TDImportPlacement* record);
    // Without a current content, the first non-border, in-bounds content of the current page
    // becomes current, where a filling then starts; false when there is none.
    bool StartAtFirstPlace();
    // The run's texts go one to a content: over the marked contents when several are marked,
    // else from the one marked or the current content to the end of its page, past border and
    // hidden elements; with newPages (not several marked, not an ink-jet marking) emptied pages
    // are added while texts remain. One undo step however many pages it adds; false without a
    // run.
    static constexpr int32_t kMaxNumberedTexts = 500000;
    bool DistributeText(const TDMarkingTextRun& run, bool newPages, const TDFontSelection& font);
    // Resizable stencils of the current page: the marked and the current element take the
    // width (at least 100 micrometres), cut at their stencil's edge, and the elements behind
    // move along, those pushed past the edge becoming hidden; the contents then flow to the
    // elements in bounds. True when an element was cut at the edge.
    static constexpr int32_t kMinElementWidth = 100;
    static constexpr int32_t kHiddenElementWidth = 5000;
    bool SetElementWidth(int32_t width);

    // The clipboard, undo and redo (editors/markings/marking_editor_clipboard.cpp). The clipboard
    // is opened and closed again within each call; false when it cannot be opened. Copy puts the
    // marked contents in the content format and, when one element is marked, its content also as
    // text (CR LF line ends), metafile or bitmap.
    bool Copy();
    bool Cut();
    // The clipped contents go in turn to the selection's contents, as one undo step; true
    // also when the clipboard holds none.
    bool Paste();
    // The clipboard's text through InsertText.
    void PasteText();
    // False also when the clipboard holds no valid picture of the kind.
    bool PasteMetafile();
    bool PasteBitmap();
    // Every content of the selection takes a copy of the picture, as one undo step.
    bool SetSelectionMetafile(const platform::EnhMetafile* metafile);
    bool SetSelectionBitmap(const void* dib, int32_t size);
    // Leaving text edit first commits the typed text as an undo step of its own. False, with
    // the document and the buffer's position kept, when there is nothing to restore. The page
    // shown is held to the restored document's last page; content and zoom stay.
    bool Undo();
    bool Redo();

    // Pages (editors/markings/marking_editor_pages.cpp).
    bool SetCurrentPage(int32_t index);
    int32_t GetCurrentPage() const { return Current.PageIndex; }
    int32_t GetPageCount() const;
    // Page names: at most 64 characters, cut to the buffer (size with the terminator).
    void GetPageName(int32_t index, char* buffer, int size) const;
    void GetCurrentPageName(char* buffer, int size) const;
    void SetPageName(int32_t index, const char* name);
    void SetCurrentPageName(const char* name);
    // The new page takes the current index and is shown.
    bool InsertPageBeforeCurrent();
    // The new page follows the current one and is shown; with clear its contents become empty
    // (their text attributes kept).
    bool InsertPageAfterCurrent(bool clear);
    // Deletes the page as one undo step.
    void DeletePage(int32_t index);
    // The last page becomes current when the current one was the last.
    void DeleteCurrentPage();

    // Carriers (editors/markings/marking_editor_carriers.cpp). A new carrier goes where the last
    // hit points: an ink-jet marking grows a space of its own at the bottom of the frame instead.
    // False, nothing changed, when there is no room.
    bool InsertCarrier(const TDMarkingStencil* stencil);
    bool InsertMarkedCarrier(const TDMarkingMarkedStencil* stencil);
    // The free box around the point among the space's stencils, and the stencil's top-left
    // corner (relative to the space) snapped against the nearer side of it in x and y; blocked
    // when it overlaps a stencil of the space or leaves the space.
    void FindFreePlace(const TDMarkingStencil& stencil, int32_t space, int32_t& x, int32_t& y,
                       bool& blocked) const;
    // The carriers of the selection's contents, deleted as one undo step.
    void DeleteSelectedCarriers();
    // A carrier for the automatic recognition: placed in space 0, then every stencil of the
    // template lined up side by side in space and stencil order.
    bool AddCarrier(const TDMarkingStencil* stencil);
    // Every content of every other carrier of the current page is empty.
    bool AreOtherCarriersEmpty(int32_t space, int32_t carrier) const;
    // Each other carrier of the current page takes copies of the carrier's contents, as far as
    // both have elements; one undo step.
    void CopyCarrierContentsToOthers(int32_t space, int32_t carrier);
    // The job-info number of an ink-jet carrier (its stencil's quantity, 1 for 0); 0 in other
    // markings, where setting it does nothing.
    void SetCarrierJobInfo(int32_t space, int32_t carrier, int32_t number);
    int32_t GetCarrierJobInfo(int32_t space, int32_t carrier) const;

    // Measuring points and element order (editors/markings/marking_editor_measuring.cpp).
    // One record per group of every stencil of every space.
    std::unique_ptr<TDArray<TDMeasure>> GetMeasuringPoints() const;
    // The offsets and Measured flags of the records' groups, as one undo step.
    int32_t SetMeasuringPoints(const TDArray<TDMeasure>& points);
    // 0 when there is no such group; else it becomes the active point and is scrolled into the
    // middle of the window.
    int32_t ShowMeasuringPoint(int32_t space, int32_t carrier, int32_t group);
    // The stencil's element order code (-1 for every stencil of every space) and its elements
    // renumbered on the current page; 255 changes no order.
    void SetElementOrder(int32_t space, int32_t carrier, uint8_t order, bool renumber);
    // 255 when there is no such stencil.
    uint8_t GetElementOrder(int32_t space, int32_t carrier) const;

    // Geometry and painting (editors/markings/marking_editor_paint.cpp).
    TDRect GetDocumentExtent() const override;
    TDRect GetCurrentObjectRect() const override;
    void Paint() override;
    void RefreshCurrent() override;
    // Repaints the element's rectangle grown by 2 pixels; nothing for a descriptor that names
    // no element.
    void InvalidateElement(const TDMarkingDescriptor& descriptor);
    // The element under the mouse, painted highlighted.
    void SetHovered(const TDMarkingDescriptor& descriptor) { Hovered = descriptor; }
    // The measuring point drawn circled: space, carrier, group (-1 for none); the window
    // repaints.
    void SetActiveMeasuringPoint(int32_t space, int32_t carrier, int32_t group);
    // The rubber band's corners, document micrometres.
    void SetDragRect(const TDPoint& start, const TDPoint& end);
    // Inverts the rubber band: drawing it twice removes it.
    void DrawRubberBand();

protected:
    const TDBinaryWritable* GetEditDocument() const override;
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) override;
    TDMetaInformation* GetEditedMeta() override;
    TDDevice* GetEditedDevice() override;

private:
    // The stencil's top left in document coordinates: its place in the space plus the space's,
    // wrapping as the rectangle's arithmetic does (positions come from the file).
    static TDPoint StencilOrigin(const TDMarkingSpace& space, const TDMarkingStencil& stencil);
    // The steps of Paint: the frame, the spaces and the window around them; a carrier with its
    // elements, contents and measuring points (editors/markings/marking_editor_paint.cpp).
    void PaintFrameAndSpaces(const TDRect& client);
    void PaintCarrier(int s, int c, const TDMarkingSpace& space, const TDMarkingStencil& stencil,
                      const TDMarkingCarrier* carrier);
    // An element at its place on the carrier; its box is taken out of carrierArea.
    void PaintElement(const TDMarkingDescriptor& at, const TDMarkingElement& element,
                      const TDPoint& origin, const TDRect& carrierRect, const TDContent* content,
                      TDRegion& carrierArea);
    void PaintMeasuringPoints(int s, int c, const TDMarkingStencil& stencil, const TDPoint& origin);
    // Starts the text editor on the current content with all its text selected.
    void BeginTextEdit();
    // A changed working copy of the current content written back as one undo step; the edit
    // then ends, or goes on with keepEditing.
    void CommitTextEdit(bool keepEditing = false);
    // Calls visit(cursor) for every content of the selection
    // (editors/markings/marking_editor_commands.cpp).
    template <class Visit> void WalkSelection(uint32_t extraFlags, Visit&& visit) const;
    // One undo step, then change(content) for every content of the selection, each repainted
    // and the document marked modified; then the window's state.
    template <class Change>
    void ChangeSelection(uint32_t extraFlags, Change&& change, bool notify = true);
    // A cursor over every text content of every page.
    TDMarkingCursor AllTextsCursor() const;
    // The cursor's content was changed: it is repainted and the document marked modified.
    void ContentChanged(const TDMarkingCursor& cursor);
    // Auto-scrolls while the rubber band's end lies outside the client area.
    void ScrollRubberBand();
    // Attaches the document with the reader's file information or null.
    void SetDocument(std::unique_ptr<TDMarking> document, const DocumentFileInfo* info);
    // The closing steps of every new document.
    void FinishNewDocument(bool insertPage);
    // Names a page as a new page of that number ("Page 3").
    static void NameNewPage(TDMarkingPage& page, int32_t number);
    bool SaveDocument(const char* path, const char* name, bool binary);
    void MarkOutOfBoundsElements();
    // The contents the selection cursor walks, in walk order.
    std::vector<TDContent*> SelectionContents() const;
    // Every content of the selection repainted and the document marked modified; then the
    // window's state.
    void SelectionChanged();
    bool Restore(bool undo);
    // Swaps in a marking rebuilt from a snapshot, its page kept where the marking has one.
    void SwapInRestored(std::unique_ptr<TDMarking> rebuilt);
    TDContent* CurrentContent() const;
    // The contents of the current page, just added by a bulk filling, take the font and colour
    // of the same places on the page before it, as the records and numbers placed there kept
    // their elements' own.
    void TakeFontsOfPageBefore();
    // Every element of the template is a border element.
    bool AllBorder() const;
    // The listed contents taken over in turn by the in-bounds elements of resizable stencils.
    void FlowContents(const std::vector<TDContent*>& listed);
    // Every element unmarked; those that were marked are repainted.
    void UnmarkAll();
    // The selected count taken from the marks the attached document holds (a snapshot or a
    // file holds none).
    void CountMarkedElements();

    uint8_t EditMode = kModeNone;
    std::unique_ptr<TDMarking> Document;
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
    TDHitInfo LastHit;
    uint8_t DragState = kDragNone;
    std::unique_ptr<TDMarkingStencil> PlaceStencil;
    std::unique_ptr<TDMarkingMarkedStencil> PlaceMarkedStencil;
    bool PlaceFailed = false;
    // The last record filled the last content of a marking that cannot grow.
    bool RecordsExhausted = false;
};
