#pragma once

// The editor of one strip document (a continuous or a label strip): blocks of rows of cells, each
// cell holding one content. Its selection is the set of marked cells; formatting commands act on
// the marked cells, block commands on the blocks that hold one.
//   strip_editor.cpp            opening, saving, the selection and the cells' repaints
//   strip_editor_paint.cpp      geometry and painting
//   strip_editor_input.cpp      hit testing, mouse, keys, moving the marked cell, edit modes
//   strip_editor_content.cpp    contents of the marked cells, numbering, undo, command state
//   strip_editor_structure.cpp  new strips, blocks, combining and resizing cells

#include "editors/contents/base_marking_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/core/descriptors.h"
#include "marking/strips/strip_params.h"
#include "view/hit_info.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDStrip;
class TDStripCellIterator;
class TDTextAttributes;
class TDTextColor;
class TDVirtualFont;
struct TDFontSelection;

// Block record of a new continuous strip and of AddBlock (micrometres, counts as numbers).
struct TDStripBlockRecord {
    int32_t Height = 0;
    int32_t EmptyFlag = 0; // low byte set: a new continuous strip starts without a block
    int32_t Trailing = 0;
    int32_t Terminals = 0;
    int32_t TerminalWidth = 0;
    int32_t RowCells[3] = {0, 0, 0}; // cells of rows 1 to 3; 0: no row
    int32_t Position = -1;           // after this block; negative appends
};

// A run of generated texts: calls sink once per text in order (index counts from 1) until the
// texts end or sink answers false.
using TDStripTextSink = std::function<bool(int32_t index, const char16_t* text)>;
using TDStripTextRun = std::function<void(const TDStripTextSink& sink)>;

class TDPtlStripEditor : public TDPtlBaseMarkingEditor {
public:
    enum : uint8_t {
        kModeSelect = kSelectMode,
        kModeZoom = kZoomMode,
        kModeTextEdit = kTextEditMode
    };
    static constexpr uint8_t kModeNone = 255;
    // Marked-flag modes of SelectAll and SetCellMarked.
    enum : int { kMark = 0, kUnmark = 1, kToggle = 2 };
    // Mixed value of the numeric common-value getters.
    static constexpr int32_t kMixed = int32_t(0x80000000u);
    // The most generated texts one numbering run places.
    static constexpr int32_t kMaxNumberedTexts = 500000;

    // Command-state bits.
    enum : uint32_t {
        kCmdAlign = 0x1,
        kCmdProperties = 0x2,
        kCmdRotate = 0x4,
        kCmdFont = 0x8,
        kCmdDelete = 0x10,
        kCmdCopy = 0x20,
        kCmdPaste = 0x40,
        kCmdCut = 0x80,
        kCmdEditable = 0x100,
        kCmdSelectAll = 0x200,
        kCmdSelectMode = 0x400,
        kCmdZoomMode = 0x800,
        kCmdTextEditMode = 0x10000,
        kCmdNumbering = 0x20000,
        kCmdFitFonts = 0x40000,
        kCmdSymbols = 0x80000,
        kCmdUndo = 0x100000,
        kCmdRedo = 0x200000,
        kCmdCombine = 0x400000,
        kCmdDuplicate = 0x800000,
        kCmdAddBlock = 0x1000000,
        kCmdDeleteBlocks = 0x2000000,
    };

    explicit TDPtlStripEditor(TDPtlEditorFormInterface* form);
    ~TDPtlStripEditor() override;

    // Document life cycle (strip_editor.cpp).
    // Reads a strip of either kind (the kind's tag 0: whatever strip the file holds); false,
    // with the reader's result code in *result and the present strip kept, when the file cannot
    // be read or holds no strip.
    bool LoadFromFile(const char* path, const DocumentKind& kind, int* result);
    // Takes the strip: not modified, read-only from the file information,
    // nothing marked, select mode, no undo history.
    bool SetDocument(std::unique_ptr<TDStrip> strip, const DocumentFileInfo* info);
    // Closes the present strip and takes the new one with its tables.
    void AttachStrip(std::unique_ptr<TDStrip> strip);
    void CloseDocument() override;
    // A changed edit of a cell is written back as one undo step and the edit goes on.
    void CommitPendingEdit() override;
    // False without a path or strip, or when the file cannot be written (the modified flag then
    // stays). The selection is cleared and unused fonts and colours dropped first.
    bool SaveBinary(const char* path, const char* name) override;
    bool SaveXml(const char* path, const char* name) override;
    void SetMetaInfo(const TDMetaRecord& record) override;
    bool HasDescription() const override;
    const TDBaseDocument* GetDocument() const override;
    const TDStrip* GetStrip() const { return Strip.get(); }
    // One action of the window's (after a dialog): `change` is handed the strip writable; one
    // undo step when its bytes changed. Nothing without a strip.
    void Edit(const std::function<void(TDStrip&)>& change);

    // Selection.
    void SelectAll(int mode);
    void SetCellMarked(const TDStripIndices& place, int mode);
    // Marks exactly the cells whose rectangle meets the band.
    void SelectCellsInBand();
    int CountCells(int state) const;
    TDConstStripDescriptor GetSingleMarkedCell() const;
    int GetCurrentBlockIndex() const;
    void InvalidateCell(const TDStripIndices& place);
    void InvalidateRow(const TDStripIndices& place);

    // Geometry and painting (strip_editor_paint.cpp).
    TDRect GetDocumentExtent() const override;
    TDRect GetCurrentObjectRect() const override;
    void Paint() override;
    void RefreshCurrent() override;
    const TDRect& GetBand() const { return Band; }
    bool IsBanding() const { return Banding; }
    TDStripIndices GetHotCell() const { return Hot; }

    // Pointer and keys (strip_editor_input.cpp). Buttons 0x10 left, 0x20 middle, 0x40 right;
    // modifiers 1 Shift, 2 Ctrl, 4 Alt.
    TDHitInfo HitTest(int32_t x, int32_t y) const;
    void UpdateHitInfo(int32_t x, int32_t y) { LastHit = HitTest(x, y); }
    TDHitInfo GetLastHitInfo() const { return LastHit; }
    // The screen point of the hit; 0, 0 without one.
    void GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const;
    void MouseDown(uint32_t modifiers, uint32_t button, int32_t x, int32_t y);
    void MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y);
    void MouseUp(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y, bool& popup,
                 TDHitInfo& hit, bool& selectionDone);
    // Answers whether the key was handled.
    bool KeyDown(uint32_t key, uint32_t modifiers, bool& popup);
    // 0 next, 1 previous (both wrapping), 2 left, 3 right, 4 down, 5 up, 6 first, 7 last cell,
    // 8 the marked cell itself: the target becomes the only marked cell and is scrolled into
    // view.
    void MoveCurrent(int code);
    uint8_t GetEditMode() const override { return EditMode; }
    void SetEditMode(uint8_t mode) override;
    // The window shows the arrow in select and text edit mode, the zoom cursor in zoom mode.
    void UpdateCursor();

    // Contents of the marked cells (strip_editor_content.cpp).
    void InsertText(const char16_t* text) { InsertTextWithAttributes(text, nullptr); }
    void InsertTextWithAttributes(const char16_t* text, const TDTextAttributes* attributes);
    // Fills cells with the run's texts: from the single marked cell on, over the marked cells
    // when several are, else over the whole strip; with appendBlocks the strip grows by emptied
    // copies of the walk's last block while texts remain. One undo step.
    bool DistributeText(const TDStripTextRun& run, bool appendBlocks, const TDFontSelection& font);
    uint8_t GetSelectionContentType() const;
    uint8_t GetSelectionHorizontalAlign() const;
    uint8_t GetSelectionVerticalAlign() const;
    uint8_t GetSelectionOrientation() const;
    int32_t GetSelectionMargin(int side) const;
    uint8_t GetSelectionProportional() const;
    // The strip's own text, or null for none or differing texts.
    const char16_t* GetSelectionText() const;
    void SetSelectionHorizontalAlign(uint8_t align);
    void SetSelectionVerticalAlign(uint8_t align);
    void SetSelectionOrientation(uint8_t orientation);
    void SetSelectionMargin(int side, int32_t margin);
    void SetSelectionText(const char16_t* text);
    void AppendSelectionText(const char16_t* text);
    void SetSelectionProportional(bool proportional);
    void RotateSelection();
    void DeleteSelection();
    // The copied contents, round-robin, into the marked cells or, with none marked, every cell.
    bool Paste();
    // The marked cells' contents onto the clipboard, a single cell's also as plain text (CR LF
    // line ends), metafile or bitmap; false when the clipboard cannot be opened or emptied.
    bool Copy();
    // Copy, then the marked cells emptied.
    bool Cut();
    // The clipboard's text, as typed text; false when the clipboard cannot be opened.
    bool PasteText();
    // Every marked cell takes a copy of the clipboard's metafile or bitmap, as one undo step;
    // false, nothing changed, without a strip or when the clipboard cannot be opened or holds no
    // valid picture of the kind.
    bool PasteMetafile();
    bool PasteBitmap();
    // Text contents only: the font width factor by the delta (per mille).
    void ChangeSelectionTextWidth(int32_t delta);
    // Colour and font of Empty and Text contents.
    void SetSelectionColor(const TDTextColor& color);
    void SetSelectionFont(const TDVirtualFont& font);
    // The colour the marked Empty and Text cells share (pictures have none), else a default
    // colour kept for the program's life.
    const TDTextColor& GetSelectionColor() const;
    // Attributes made from the font dialog's record for the Empty and Text cells; the window's
    // state is left for the caller to refresh.
    void SetSelectionFontRecord(const TDFontSelection& record);
    // Narrow text in the strip's code page, as SetSelectionText.
    void SetSelectionTextAnsi(const char* text);
    // Texts that overflow their cell get a font that fits.
    void AdjustSelectionFonts();
    // Whether some marked cell's content overflows its cell.
    bool NeedsFontAdjustment();
    // Every marked cell's content fitted, whatever its type; no notification.
    void AdjustAllFonts();
    // The text attributes of the marked cells merged (differing parts mixed), kept by the editor
    // until the next call; null when no marked cell has text attributes.
    TDTextAttributes* GetSelectionTextAttributes();
    // The font record of those attributes; the default record without them.
    TDFontSelection GetSelectionFontRecord();
    // The strip's default text attributes (made on first use); null without a strip.
    const TDTextAttributes* GetDefaultTextAttributes();
    // The strip's default text attributes from the record; no undo step, not a change.
    void SetDefaultTextAttributes(const TDFontSelection& selection);
    bool Undo();
    bool Redo();
    uint32_t GetCommandState() const;

    // Structure (strip_editor_structure.cpp).
    // New strips are not modified and have no undo step.
    void NewContinuousStrip(const TDStripBlockRecord& record);
    void NewLabelStrip(const TDLabelStripParams& layout);
    void AddBlock(const TDStripBlockRecord& record);
    bool InsertBlocksFromFile(const char* path, const DocumentKind& kind, int* result);
    // Writes the blocks holding a marked cell as an XML strip; the edited strip is untouched.
    bool SaveSelectionAsStencil(const char* path);
    void CombineCells();
    void DuplicateBlock(int32_t count, int32_t position);
    void DeleteSelectedBlocks();
    int32_t GetStripHeight() const;
    int32_t GetSelectionCellWidth() const;
    int32_t GetSelectionRowHeight() const;
    int32_t GetSelectionTrailing() const;
    int32_t GetSelectionTerminals() const;
    int32_t GetSelectionTerminalWidth() const;
    int32_t GetSelectionCellCount() const;
    void SetSelectionCellWidth(int32_t width);
    void SetSelectionTrailing(int32_t width);
    void SetSelectionTerminals(int32_t terminals);
    void SetSelectionTerminalWidth(int32_t width);
    void SetSelectionCellCount(int32_t count);

protected:
    const TDBinaryWritable* GetEditDocument() const override;
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) override;
    TDMetaInformation* GetEditedMeta() override;
    // The strip's device, a new one when it has none.
    TDDevice* GetEditedDevice() override;

private:
    // The import feeding writes the strip inside the import's step.
    friend class TDStripImportTarget;
    bool SaveStrip(const char* path, const char* name, bool binary);
    // Swaps in the strip of the previous (undo) or next snapshot.
    bool Restore(bool undo);
    // The client rectangle of the cell without offsets, in window pixels.
    TDRect CellPixels(const TDStripIndices& place) const;
    // Starts the in-place edit of the cell's content, all its text selected.
    void BeginCellEdit(const TDStripIndices& cell);
    // Ends the edit, committing a changed edit after an undo snapshot; with keepEditing the edit
    // goes on after the commit.
    void CommitCellEdit(bool keepEditing = false);
    // Commits a changed edit as its own undo step and ends the edit, whether changed or not: a
    // change of the cells' dimensions may move or delete the edited cell. The mode stays.
    void EndCellEdit();
    // Applies change to every marked cell's content after one undo snapshot; then, with notify,
    // the window's state.
    void ChangeMarkedContents(const std::function<void(TDContent&)>& change, bool notify = true);
    // Calls value(content) for every marked cell and answers the common value or mixed.
    int32_t CommonValue(const std::function<int32_t(const TDStripDescriptor&)>& value,
                        int32_t mixed) const;
    // Shows a new block: its first cell becomes the only marked one and comes into view.
    void ShowBlock(int32_t block);
    // The strip and what is made for it go; the flags and the journal stay.
    void DropStrip();

    std::unique_ptr<TDStrip> Strip;
    TDHitInfo LastHit;
    TDStripIndices Hot;
    // The outer rectangle of the cell whose text is edited, taken when its edit begins.
    TDRect EditedCellArea;
    TDRect Band;
    // From a left press to the next release in select mode, whatever the band's size.
    bool Banding = false;
    uint8_t EditMode = kModeNone;
    std::unique_ptr<TDTextAttributes> SelectionAttributes;
};
