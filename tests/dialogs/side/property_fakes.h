/*
 * Test doubles with public state: a test sets values on the editor, binds a window to a frame and
 * then compares the recorded calls with the expected list. Setters record and do not store, so a
 * getter answers the same value after a write until the test changes it. The windows hold the
 * editor by pointer without owning it.
 */
#pragma once

// Editor windows and an editor for the property side window's tests: the editor answers with
// the values set on it and records every setter call; the windows are plain widgets with the
// faces the side window looks for.

#include "dialogs/side/property_windows.h"
#include "dialogs/side/selection_editors.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class FakeSelectionEditor : public TDStripSelectionEditor {
public:
    // One setter call: its name and value (the text for SetSelectionText).
    struct Call {
        Call(std::string n, int32_t v = 0, std::u16string t = {})
            : name(std::move(n)), value(v), text(std::move(t)) {}
        std::string name;
        int32_t value = 0;
        std::u16string text;
        bool operator==(const Call&) const = default;
        // GoogleTest finds this friend through the argument's type and uses it in failure
        // messages, giving for example Terminals 4 or Text 0 "abc".
        friend void PrintTo(const Call& call, std::ostream* out) {
            *out << call.name << ' ' << call.value;
            if (!call.text.empty())
                *out << " \"" << QString::fromStdU16String(call.text).toStdString() << '"';
        }
    };

    TDBaseDocument* document = nullptr;
    uint8_t contentType = kSelectionText;
    // No value means that the selected texts differ; an empty string is a text they have in
    // common.
    std::optional<std::u16string> text = u"";
    uint8_t horizontal = 1, vertical = 1, orientation = 0, proportional = 0;
    // Lengths are in micrometres, terminals and cells are counts; kMixedSelectionValue in one of
    // them stands for a selection whose values differ.
    int32_t margin = 0, terminator = 0, terminals = 0, terminalWidth = 0, rowHeight = 0, cells = 0,
            cellWidth = 0;
    std::vector<Call> calls;

    uint8_t GetSelectionContentType() override { return contentType; }
    std::optional<std::u16string> GetSelectionText() override { return text; }
    void SetSelectionText(const std::u16string& value) override {
        calls.push_back({"Text", 0, value});
    }
    uint8_t GetSelectionHorizontalAlign() override { return horizontal; }
    void SetSelectionHorizontalAlign(uint8_t v) override { Record("HorizontalAlign", v); }
    uint8_t GetSelectionVerticalAlign() override { return vertical; }
    void SetSelectionVerticalAlign(uint8_t v) override { Record("VerticalAlign", v); }
    uint8_t GetSelectionOrientation() override { return orientation; }
    void SetSelectionOrientation(uint8_t v) override { Record("Orientation", v); }
    int32_t GetSelectionMargin(uint8_t) override { return margin; }
    void SetSelectionMargin(uint8_t side, int32_t v) override {
        // The side becomes part of the name, so side 4 is recorded as Margin4 and a test can check
        // which sides were set and in what order.
        Record("Margin" + std::to_string(side), v);
    }
    uint8_t GetSelectionProportional() override { return proportional; }
    void SetSelectionProportional(bool v) override { Record("Proportional", v); }
    void ApplyAsOneAction(const std::function<void()>& apply) override {
        // The two marks enclose the setter calls made by apply, which runs before this method
        // returns, so the record shows which writes were grouped.
        calls.push_back({"Begin"});
        apply();
        calls.push_back({"End"});
    }

    const TDBaseDocument* GetDocument() const override { return document; }
    int32_t GetSelectionTerminator() override { return terminator; }
    void SetSelectionTerminator(int32_t v) override { Record("Terminator", v); }
    int32_t GetSelectionTerminals() override { return terminals; }
    void SetSelectionTerminals(int32_t v) override { Record("Terminals", v); }
    int32_t GetSelectionTerminalWidth() override { return terminalWidth; }
    void SetSelectionTerminalWidth(int32_t v) override { Record("TerminalWidth", v); }
    int32_t GetSelectionRowHeight() override { return rowHeight; }
    int32_t GetSelectionCells() override { return cells; }
    void SetSelectionCells(int32_t v) override { Record("Cells", v); }
    int32_t GetSelectionCellWidth() override { return cellWidth; }
    void SetSelectionCellWidth(int32_t v) override { Record("CellWidth", v); }

private:
    void Record(std::string name, int32_t value) { calls.push_back({std::move(name), value, {}}); }
};

// A child window with the given face; its editor may be null.
template <typename Face> class FakeWindow : public QWidget, public Face {
public:
    FakeSelectionEditor* editor = nullptr;
    uint32_t commandState = 0;
    int fontDialogs = 0;

    // All bits of the mask have to be set: state 6 enables mask 4 but not mask 5, whose lowest bit
    // is missing.
    bool IsCommandEnabled(uint32_t mask) override { return (commandState & mask) == mask; }
    void ChooseFont() override { ++fontDialogs; }
};

// The two faces ask for the editor through methods of different name and type, so each subclass
// answers for its own face.
class FakeMarkingWindow : public FakeWindow<TDMarkingPropertiesWindow> {
public:
    TDSelectionPropertiesEditor* GetPropertiesEditor() override { return editor; }
};

class FakeStripWindow : public FakeWindow<TDStripPropertiesWindow> {
public:
    TDStripSelectionEditor* GetStripEditor() override { return editor; }
};
