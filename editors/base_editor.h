#pragma once

// The base of every document editor: the model-side half of an editor window. It holds the
// window's and the main window's interfaces, the modified and read-only flags with their
// notifications, the unit lengths are shown in, and the drawing window with its device context.
// The device context is the window's own: the editor takes it once, keeps it for its whole life
// and hands the pen, brush and font it found selected back when it goes.

#include "editors/edit_transaction.h"
#include "editors/editor_form_interface.h"
#include "foundation/geometry/rect.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/text_device.h"

#include <cstdint>
#include <memory>

class TDDataMainInterface;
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

    virtual bool IsModified() const { return Modified; }
    // Notifies the main window when the flag changes.
    virtual void SetModified(bool modified);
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
    // The edit target: no undo history here; a change sets the modified flag, a committed
    // action tells the window to recompute its controls.
    TDPtlUndoRedoBuffer* GetEditHistory() override { return nullptr; }
    const TDBinaryWritable* GetEditDocument() const override { return nullptr; }
    void EditChangedDocument() override { SetModified(true); }
    void EditNotify() override;

    // What the documents this editor reads take their default text attributes from.
    TDDataMainInterface* ReadingDefaults() const;

    TDPtlEditorFormInterface* Form;
    TDPtlMainInterface* Main;
    bool Modified = false;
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
