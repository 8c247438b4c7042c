#pragma once

// What the import feeding needs of the editor it pours records into. The marking and strip
// editors implement these; the feeding takes the one undo snapshot of the import itself.

#include <cstdint>

class TDStrip;

// The undo step, common to both editors; its end marks the document modified when the import
// changed it.
class TDImportTarget {
public:
    virtual ~TDImportTarget() = default;
    // The feeding's one undo step begins before its first change (the state undo returns to)
    // and ends after its last; the editor's own changes in between join it.
    virtual void BeginImportStep() = 0;
    virtual void EndImportStep() = 0;
};

// One record as the marking editor places it (content codes: alignments 0 keep, 1 to 3;
// orientation 255 keep, 0 to 3).
struct TDImportPlacement {
    const char16_t* Text = nullptr;
    uint8_t HorizontalAlign = 0;
    uint8_t VerticalAlign = 0;
    uint8_t Orientation = 255;
    int32_t Margins[4] = {0, 0, 0, 0}; // left, right, top, bottom: set, not kept
    int32_t ElementWidth = 0;          // 0: the element keeps its width
};

class TDImportMarkingTarget : public TDImportTarget {
public:
    // The index of the carrier the editor stands in (its current position).
    virtual int32_t GetCurrentCarrier() const = 0;
    // Moves to the next carrier, adding a page when none follows.
    virtual void NextCarrier() = 0;
    // Writes the text into the border elements of the current carrier.
    virtual void SetBorderText(const char16_t* text) = 0;
    // Places the record at the current content and moves on (into the next carrier when the
    // current one is full).
    virtual void PutRecord(const TDImportPlacement& placement) = 0;
};

class TDImportStripTarget : public TDImportTarget {
public:
    // The edited strip, its cells' marked flags being the editor's selection; null without one.
    virtual TDStrip* GetStrip() = 0;
    // The strip changed: the editor repaints.
    virtual void Invalidate() = 0;
};
