#pragma once

// What the property side window's frames use of a document editor: the values of its selection
// and their setters. Every setter is one action of the editor's: one undo step when it changed
// the document, none when the selection already held the value; a mixed value handed to a
// setter is ignored by the editor.

#include "marking/contents/content.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TDBaseDocument;

// The mixed value of a length or count of the selection.
constexpr int32_t kMixedSelectionValue = INT32_MIN;

// Content types of the selection.
enum : uint8_t {
    kSelectionEmpty = 0,
    kSelectionText = 1,
    kSelectionMetafile = 2,
    kSelectionBitmap = 3,
    kSelectionMixed = 255
};

// The text properties shared by the marking and strip editors. Alignments: 1 left or top,
// 2 centre or middle, 3 right or bottom, 0 mixed. Orientation 0 to 3 quarter turns, 255 mixed.
// Proportional 0 off, 1 on, 2 mixed. Lengths in micrometres; margin sides are TDMarginSide.
class TDSelectionPropertiesEditor {
public:
    virtual uint8_t GetSelectionContentType() = 0;
    // No text when the selected texts differ.
    virtual std::optional<std::u16string> GetSelectionText() = 0;
    virtual void SetSelectionText(const std::u16string& text) = 0;
    virtual uint8_t GetSelectionHorizontalAlign() = 0;
    virtual void SetSelectionHorizontalAlign(uint8_t align) = 0;
    virtual uint8_t GetSelectionVerticalAlign() = 0;
    virtual void SetSelectionVerticalAlign(uint8_t align) = 0;
    virtual uint8_t GetSelectionOrientation() = 0;
    virtual void SetSelectionOrientation(uint8_t orientation) = 0;
    virtual int32_t GetSelectionMargin(uint8_t side) = 0;
    virtual void SetSelectionMargin(uint8_t side, int32_t micrometres) = 0;
    virtual uint8_t GetSelectionProportional() = 0;
    virtual void SetSelectionProportional(bool proportional) = 0;
    // Runs the setters one user action applies (one field's Enter) as that one action: one
    // undo step, one notice.
    virtual void ApplyAsOneAction(const std::function<void()>& apply) = 0;

protected:
    ~TDSelectionPropertiesEditor() = default;
};

// The strip editor adds its document and the values of the selected blocks, rows and cells;
// each is the common value of the selection or kMixedSelectionValue.
class TDStripSelectionEditor : public TDSelectionPropertiesEditor {
public:
    // The strip edited, or null.
    virtual const TDBaseDocument* GetDocument() const = 0;

    virtual int32_t GetSelectionTerminator() = 0;
    virtual void SetSelectionTerminator(int32_t micrometres) = 0;
    virtual int32_t GetSelectionTerminals() = 0;
    virtual void SetSelectionTerminals(int32_t count) = 0;
    virtual int32_t GetSelectionTerminalWidth() = 0;
    virtual void SetSelectionTerminalWidth(int32_t micrometres) = 0;
    virtual int32_t GetSelectionRowHeight() = 0;
    virtual int32_t GetSelectionCells() = 0;
    virtual void SetSelectionCells(int32_t count) = 0;
    virtual int32_t GetSelectionCellWidth() = 0;
    virtual void SetSelectionCellWidth(int32_t micrometres) = 0;

protected:
    ~TDStripSelectionEditor() = default;
};
