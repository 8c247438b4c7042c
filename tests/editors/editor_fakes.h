#pragma once

// The editors' window side for the tests: a main window that counts its notifications, a
// drawing window with an offscreen surface, a text device and a measurer of chosen extents, and
// the editor form that hands them out.

#include "editors/core/editor_form_interface.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/drawing_window.h"
#include "marking/text/text_measuring_device.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/text_device.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace editors_test {

class FakeMain : public TDPtlMainInterface {
public:
    int32_t GetUndoDepth() override { return 20; }
    void ModifiedChanged() override { ++modified; }
    void ReadOnlyChanged() override { ++readOnly; }
    void EditModeChanged() override { ++editMode; }
    void ZoomChanged() override { ++zoom; }
    void DocumentChanged() override { ++document; }
    int32_t GetVectorFontLineWidth() override { return 200; }
    // Times, 20 pixels, green for markings; 11 pixels for strips.
    void GetDefaultTextAttributes(TDFontSelection& selection) override {
        selection = TDFontSelection();
        selection.LogFont.lfHeight = 20;
        std::strcpy(selection.LogFont.lfFaceName, "Liberation Serif");
        selection.Color = RGB(0, 128, 0);
    }
    void GetDefaultStripTextAttributes(TDFontSelection& selection) override {
        selection = TDFontSelection();
        selection.LogFont.lfHeight = 11;
    }
    int modified = 0, readOnly = 0, editMode = 0, zoom = 0, document = 0;
};

class FakeDrawingWindow : public TDDrawingWindow {
public:
    explicit FakeDrawingWindow(RECT client) : client(client) {}
    void InvalidateRect(const RECT& rect) override { invalidated.push_back(rect); }
    void SetScrollBar(TDScrollBarKind bar, const TDScrollBarSetting& setting) override {
        (bar == TDScrollBarKind::Horizontal ? horizontal : vertical) = setting;
        ++scrollBarSets;
    }
    RECT GetClientRect() const override { return client; }
    int32_t GetLogPixelsX() const override { return 96; }
    int32_t GetLogPixelsY() const override { return 96; }
    // The window's client area starts at (ScreenX, ScreenY) on the screen.
    POINT ClientToScreen(const POINT& point) const override {
        return POINT{point.x + kScreenX, point.y + kScreenY};
    }
    void UpdateNow() override { ++updatesNow; }
    void SetCursorSlot(int32_t slot) override { cursorSlots.push_back(slot); }

    static constexpr int kScreenX = 100, kScreenY = 200;
    RECT client;
    int updatesNow = 0;
    std::vector<int32_t> cursorSlots;
    std::vector<RECT> invalidated;
    TDScrollBarSetting horizontal, vertical;
    int scrollBarSets = 0;
};

// Every text of n characters is n × Advance wide and Height high, whatever the font.
class FakeMeasurer : public TDTextMeasuringDevice {
public:
    void SelectFont(const TDPhysicalFont&) override { ++selected; }
    SIZE GetTextExtentPoint32W(std::u16string_view text) override {
        measured.emplace_back(text);
        return SIZE{LONG(text.size()) * Advance, Height};
    }
    SIZE GetTextExtentPoint32A(std::string_view text) override {
        return SIZE{LONG(text.size()) * Advance, Height};
    }
    LONG Advance = 10;
    LONG Height = 20;
    int selected = 0;
    std::vector<std::u16string> measured;
};

class FakeForm : public TDPtlEditorFormInterface {
public:
    // A window of the client size; without window the draw handle is empty.
    explicit FakeForm(int width = 400, int height = 300, bool withWindow = true)
        : window(RECT{0, 0, width, height}), surface(QSize(width, height)), text(96, 96),
          deviceMeasurer(text), hasWindow(withWindow) {}

    TDPtlMainInterface* GetMainInterface() override { return &main; }
    TDEditorDrawHandle GetDrawHandle() override {
        if (!hasWindow)
            return {};
        return {platform::HandleOf(&window), &window, &surface, &text,
                useFakeMeasurer ? static_cast<TDTextMeasuringDevice*>(&measurer) : &deviceMeasurer};
    }
    void UpdateState() override { ++stateUpdates; }
    void UpdatePages() override { ++pageUpdates; }
    std::string GetFileNameText() override { return fileName; }

    void Resize(int width, int height) {
        window.client = RECT{0, 0, width, height};
        surface.Resize(QSize(width, height));
    }

    FakeMain main;
    FakeDrawingWindow window;
    platform::DrawingSurface surface;
    platform::TextDevice text;
    TDTextDeviceMeasurer deviceMeasurer;
    FakeMeasurer measurer;
    bool useFakeMeasurer = false;
    bool hasWindow;
    int stateUpdates = 0, pageUpdates = 0;
    std::string fileName;
};

} // namespace editors_test
