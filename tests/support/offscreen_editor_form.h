#pragma once

// An editor window without a widget, for benchmarks and fuzz targets: a main window that
// answers with fixed values, a drawing window of a fixed client size at 96 dpi that ignores
// repaints and scroll bars, and the editor form over an offscreen surface and a text device.

#include "editors/core/editor_form_interface.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/drawing_window.h"
#include "marking/text/text_measuring_device.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/text_device.h"

#include <string>

class OffscreenMain : public TDPtlMainInterface {
public:
    int32_t GetUndoDepth() override { return 20; }
    void GetDefaultTextAttributes(TDFontSelection&) override {}
    void GetDefaultStripTextAttributes(TDFontSelection&) override {}
    int32_t GetVectorFontLineWidth() override { return 200; }
};

class OffscreenWindow : public TDDrawingWindow {
public:
    OffscreenWindow(int width, int height) : client_{0, 0, width, height} {}
    void InvalidateRect(const RECT&) override {}
    void SetScrollBar(TDScrollBarKind, const TDScrollBarSetting&) override {}
    RECT GetClientRect() const override { return client_; }
    int32_t GetLogPixelsX() const override { return 96; }
    int32_t GetLogPixelsY() const override { return 96; }

private:
    RECT client_;
};

class OffscreenEditorForm : public TDPtlEditorFormInterface {
public:
    OffscreenEditorForm(int width, int height)
        : window(width, height), surface(QSize(width, height)) {}
    TDPtlMainInterface* GetMainInterface() override { return &main; }
    TDEditorDrawHandle GetDrawHandle() override {
        return {platform::HandleOf(&window), &window, &surface, &text, &measurer};
    }
    void UpdateState() override {}
    void UpdatePages() override {}
    std::string GetFileNameText() override { return {}; }

    OffscreenMain main;
    OffscreenWindow window;
    platform::DrawingSurface surface;
    platform::TextDevice text{96, 96};
    TDTextDeviceMeasurer measurer{text};
};
