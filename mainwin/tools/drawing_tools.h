#pragma once

// The main window's side of the drawing tools: the drawing commands routed to the active
// vector-drawing window, the tool windows that show and edit the option values of its current
// tool (through the tool's companion record), the text window's values, and the colour box.
// The main window reaches it through the host below; user-interface groups 36 to 41 are
// recomputed here when the main window's update asks for them.

#include "mainwin/tools/text_panel_state.h"
#include "platform/types/win_types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QWidget;
class TDCurveWindow;
class TDLineInfoWindow;
class TDRotateWindow;
class TDRoundRectWindow;
class TDVecTextWindow;
class TDVOPExternalVariables;
class TfrmVecEdit;
struct UnitContext;

// What the drawing tools need of the main window.
class TDDrawingToolsHost {
public:
    // The active child window when it is a drawing window, else null.
    virtual TfrmVecEdit* ActiveDrawing() = 0;
    // Every open drawing window.
    virtual std::vector<TfrmVecEdit*> DrawingWindows() = 0;
    // Asks for user-interface group flag to be recomputed with the next update.
    virtual void RequestUiUpdate(int flag) = 0;
    // The unit lengths are shown in.
    virtual const UnitContext* Units() = 0;
    virtual bool IsDevelopmentMode() = 0;
    // The selected object's rectangle (left, top, right, bottom) for the status bar.
    virtual void ShowObjectRectangle(const RECT& rect) = 0;
    // Shows or hides a tool window (where the main window keeps it).
    virtual void ShowToolWindow(QWidget* window, bool show);
    // The tool every drawing window returns to changed (frame selection switched).
    virtual void SelectedToolChanged(int16_t tool) = 0;

protected:
    ~TDDrawingToolsHost() = default;
};

class TDDrawingTools {
public:
    // The tool windows are made as children of parent; the colour box too unless one is given,
    // which then takes the fifteen colours as its entries.
    TDDrawingTools(QWidget* parent, TDDrawingToolsHost& host, QComboBox* colorBox = nullptr);
    TDDrawingTools(const TDDrawingTools&) = delete;
    TDDrawingTools& operator=(const TDDrawingTools&) = delete;

    // The tool every drawing window returns to: 114 with frame selection, else 109.
    int16_t GetSelectedTool() const { return selectedTool_; }
    void SetFrameSelection(bool frame);

    // A new drawing window takes the selected tool and the view's look; hooking it routes its
    // tools' option changes here.
    void PrepareDrawingWindow(TfrmVecEdit* window);
    void HookDrawingWindow(TfrmVecEdit* window);

    // The drawing commands; each does nothing without an active drawing window.
    void StartTool(int16_t id);
    // Shows the curve window's drawing form (1 B-spline, 3 poly-curve), then starts its tool.
    void StartCurveTool(int form);
    // Fresh default text values in the text window, then the frame-text or vector-text tool.
    void StartTextTool(bool frameText);
    // The active-point rotation, while its method is chosen.
    void StartRotateTool();
    // The selected tool again (cancel of the text and curve windows).
    void StartSelectedTool();
    // The window's chosen tool again (cancel of the rotate and round-rectangle windows, closing
    // any tool window).
    void RestoreDrawingTool();
    void GroupSelection();
    void UngroupSelection();
    void ShowDrawingProperties();
    void ShowObjectProperties();
    void SetObjectsLocked(bool locked);
    void SetDrawingGridVisible(bool visible);
    void SetDrawingGridSnap(bool snap);
    // The colour box's entry chosen (-1: none): the selection's colour, or that of new objects
    // when nothing is selected.
    void ChooseColor(int entry);

    // The tool windows' apply buttons.
    void ApplyTextPanel();
    void ApplyCurvePanel();
    void ApplyRotatePanel();
    void ApplyRoundRectPanel();

    // The current tool of the drawing window reported new option values.
    void OnDrawingToolChanged(TfrmVecEdit* window);
    // The edit mode's edit tool started: the window shows the values of the texts it edits.
    void TakeEditedTextValues();

    // Recomputes user-interface group flag when it is one of the tool windows' (36 to 40) or
    // the colour box's (41); false for any other.
    bool UpdateUi(int flag);
    // New captions; lengths in the host's unit.
    void UpdateLanguage();

    const TDTextPanelState& TextPanel() const { return panel_; }
    void FillTextPanel();
    void SetTextPanelModified(bool modified);

    TDVecTextWindow* tlwVecText;
    TDCurveWindow* tlwCurve;
    TDRotateWindow* tlwRotate;
    TDRoundRectWindow* tlwRoundRect;
    TDLineInfoWindow* tlwLineInfo;
    QComboBox* cmbColor;

private:
    // The current tool of the active drawing window; 0 without one.
    int16_t CurrentTool() const;
    // The active drawing's current tool options written through its editor, as part of the
    // action under way or as one of their own.
    void WriteToolOptions(const std::function<void(TDVOPExternalVariables&)>& write);
    void WriteTextToolValues();
    void WriteTextToolValues(TDVOPExternalVariables& variables);
    void ReadTextToolValues();
    void ReadTextPanel(int32_t& angle);
    void OnTextChanged();
    void WriteCurveOptions(int16_t tool);
    void WriteCurveOptions(int16_t tool, TDVOPExternalVariables& options);
    // With applied, the options count as applied by the user.
    void WriteRoundRectOptions(bool applied = false);
    void WriteRotateOptions();
    void ShowToolWindow(QWidget* window, bool show);
    void UpdateTextWindow();
    void UpdateCurveWindow();
    void UpdateLineInfoWindow();
    void UpdateColorBox();
    QString UnitName() const;
    QString Length(int32_t micrometres) const;

    TDDrawingToolsHost& host_;
    TDTextPanelState panel_;
    int16_t selectedTool_ = 114;
    // While the window is filled from the values its change signals are not the user's.
    bool filling_ = false;
};
