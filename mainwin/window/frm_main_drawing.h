#pragma once

// The main window's drawing tools and start page: the tool windows and drawing commands of the
// vector-drawing windows (mainwin/tools) and the start page (mainwin/start_page), joined to the
// main window's commands, user-interface groups, colour box and default drawing tool.

#include "foundation/program/ptl_tool_form_interface.h"
#include "mainwin/start_page/start_page_host.h"
#include "mainwin/tools/drawing_tools.h"
#include "mainwin/window/tool_window_dock.h"

#include <QObject>

#include <memory>

class TfrmMain;

class TDMainDrawingTools final : public QObject,
                                 public TDDrawingToolsHost,
                                 public TDPtlToolFormInterface {
public:
    explicit TDMainDrawingTools(TfrmMain& main);
    TDMainDrawingTools(const TDMainDrawingTools&) = delete;
    TDMainDrawingTools& operator=(const TDMainDrawingTools&) = delete;

    // The tool windows and the colour box's colours are made on first use: the first frame
    // shows neither (the tool windows float hidden, the drawing tool bar shows with a drawing).
    TDDrawingTools& Tools();
    TDStartPageHost& StartPages() { return startPages_; }

    // TDDrawingToolsHost
    TfrmVecEdit* ActiveDrawing() override;
    std::vector<TfrmVecEdit*> DrawingWindows() override;
    void RequestUiUpdate(int flag) override;
    const UnitContext* Units() override;
    bool IsDevelopmentMode() override;
    void ShowObjectRectangle(const RECT& rect) override;
    void SelectedToolChanged(int16_t tool) override;
    // The dock widget that holds the tool window.
    void ShowToolWindow(QWidget* window, bool show) override;

    // TDPtlToolFormInterface: new captions and units for the tool windows.
    QWidget* GetForm() override;
    void UpdateLanguage() override;
    void SetUnitContext(const UnitContext&) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each tool window goes into a floating dock widget of the main window named as the window
    // (whose own name gets "Form" appended); closing the dock returns to the chosen tool.
    void DockToolWindows();
    void ConnectCommands();
    // The active drawing window's frame and content in screen coordinates, beside which the
    // tool windows open.
    TDToolWindowDock::Drawing DrawingPlace();

    TfrmMain& main_;
    std::unique_ptr<TDDrawingTools> tools_;
    TDStartPageHost startPages_;
};
