#pragma once

// The base of every document editor: the model-side half of an editor window. It holds the
// window's and the main window's interfaces, the modified and read-only flags with their
// notifications, the unit lengths are shown in, and the drawing window with its device context.
// The device context is the window's own: the editor takes it once, keeps it for its whole life
// and hands the pen, brush and font it found selected back when it goes.

#include "editors/core/edit_transaction.h"
#include "editors/core/editor_form_interface.h"
#include "foundation/geometry/rect.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/text_device.h"
#include "platform/types/win_types.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDDataMainInterface;
class TDDevice;
class TDMetaInformation;
struct TDMetaRecord;
struct UnitContext;

class TDPtlBaseEditor : protected TDEditTarget {
public:
    explicit TDPtlBaseEditor(TDPtlEditorFormInterface* form);
    TDPtlBaseEditor(const TDPtlBaseEditor&) = delete;
    TDPtlBaseEditor& operator=(const TDPtlBaseEditor&) = delete;
    virtual ~TDPtlBaseEditor();

    // The document written to the path in the binary or the XML form under the name; false
    // when it cannot be written.
    virtual bool SaveBinary(const char* path, const char* name) = 0;
    virtual bool SaveXml(const char* path, const char* name) = 0;
    // The document's meta information from the flat record.
    virtual void SetMetaInfo(const TDMetaRecord& record) = 0;
    virtual bool HasDescription() const = 0;

    // Set and cleared by the edit journal alone (editors/core/edit_transaction.h).
    bool IsModified() const { return Edits.IsModified(); }
    virtual bool IsReadOnly() const { return ReadOnly; }
    // Notifies the main window when the flag changes.
    virtual void SetReadOnly(bool readOnly);

    // Edit mode: 0 select, 1 zoom, 2 text edit, 3 place.
    virtual uint8_t GetEditMode() const = 0;
    virtual void SetEditMode(uint8_t mode) = 0;
    // Zoom per mille (1000 = 100 %); the fixed point (client pixels) may be null.
    virtual int32_t GetZoom() const = 0;
    virtual int32_t SetZoom(int32_t zoom, const POINT* fixed) = 0;
    // The current object's rectangle in document micrometres.
    virtual TDRect GetCurrentObjectRect() const = 0;

    // With a window: the whole client area repainted without erasing, then the scroll bars set.
    virtual void Invalidate();
    // The same without the scroll bars, for a change that keeps the document's extent.
    void RepaintClient();
    virtual void Refresh() { Invalidate(); }
    // The window's client size changed.
    virtual void Resize() = 0;
    // Paints the whole client area into the device context.
    virtual void Paint() = 0;
    virtual void UpdateScrollBars() = 0;
    // A typed character; the base consumes none.
    virtual void KeyChar(char16_t character, bool& handled);
    // Back to no document: both flags cleared without notifications.
    virtual void CloseDocument();
    // When the document was printed, recorded as the program's own value (no undo step, kept
    // by every undo and redo); nothing for a document without meta information.
    virtual void RecordPrintTime(const SYSTEMTIME& time);
    // What `store` writes into the document's device (the choices of a print dialog), recorded
    // as the program's own: no undo step, kept by every undo and redo, the modified flag as it
    // was.
    virtual void RecordDeviceChoices(std::function<void(TDDevice&)> store);
    // Writes a text typed but not yet written back into the document, as its own undo step, so
    // that a save holds what the view shows; the edit goes on.
    virtual void CommitPendingEdit() {}

    // The action under way: every command opens its transaction here.
    TDEditJournal& GetEditJournal() { return Edits; }

    void SetUnitContext(UnitContext* context) { Units = context; }
    UnitContext* GetUnitContext() const { return Units; }

    platform::WindowHandle GetWindowHandle() const { return Draw.Window; }
    // The device context: the drawing surface, and the text device fonts are made for.
    platform::DrawingSurface* GetDC() const { return Draw.Surface; }
    platform::TextDevice* GetTextDevice() const { return Draw.Text; }
    // (0, 0, client width, client height); empty without a window.
    TDRect GetClientRect() const;

protected:
    // The edit target: no undo history here and no document to compare or restore; the
    // modified flag's changes go to the main window, a committed action tells the window to
    // recompute its controls.
    TDPtlUndoRedoBuffer* GetEditHistory() override { return nullptr; }
    const TDBinaryWritable* GetEditDocument() const override { return nullptr; }
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry&) override { return false; }
    void EditModifiedChanged() override;
    void EditNotify() override;
    // A document of the present one's class rebuilt from the snapshot; null without a present
    // one or when the snapshot rebuilds none.
    template <class Document>
    static std::unique_ptr<Document> RebuiltFrom(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot,
                                                 const std::unique_ptr<Document>& present) {
        return present ? TDPtlUndoRedoBuffer::RestoreSnapshot<Document>(snapshot,
                                                                        present->GetClassTag())
                       : nullptr;
    }
    // The meta information of the document edited, or null.
    virtual TDMetaInformation* GetEditedMeta() { return nullptr; }
    // The device of the document edited, or null.
    virtual TDDevice* GetEditedDevice() { return nullptr; }

    // One action on the document, when there is one: `change` is handed it writable, and one
    // undo step is taken when its bytes changed. The editors offer it to their windows typed.
    template <class Document, class Change> void EditDocument(Document* document, Change&& change) {
        if (!document)
            return;
        TDEditTransaction edit(Edits);
        change(*document);
        edit.Commit();
    }
    // What the documents this editor reads take their default text attributes from.
    TDDataMainInterface* ReadingDefaults() const;

    TDPtlEditorFormInterface* Form;
    TDPtlMainInterface* Main;
    bool ReadOnly = false;
    UnitContext* Units = nullptr;
    TDEditorDrawHandle Draw;
    TDEditJournal Edits{*this};

private:
    // What the device context held when the editor took it.
    platform::SurfacePen SavedPen;
    platform::SurfaceBrush SavedBrush;
    std::shared_ptr<const platform::TextFace> SavedFont;
};
