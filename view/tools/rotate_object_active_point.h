#pragma once

// The rotate tool: turns the selected objects, or copies of them, by the angle of the host's
// rotate tool bar about the point where the left button is released; a turned rubber band of
// the selection follows the pointer. The host writes the angle and the copy and select-result
// options into the companion when the tool asks (its Applied flag is then false) and reads the
// pointer position from it at every move.

#include "view/operations/view_operation.h"
#include "view/tools/rotation_preview.h"

#include <memory>

class TDVecGroup;
class TDVecObject;

class TDVOMRotateObjectActPtExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOMRotateObjectActPtExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOMRotateObjectActPtExtVar>(*this);
    }

    // Whole degrees, truncated toward zero.
    void SetAngle(double degrees);
    double GetAngle() const { return Angle; }
    void SetActivePoint(double x, double y) { ActivePoint = TDMatPoint(x, y); }
    TDMatPoint GetActivePoint() const { return ActivePoint; }
    void SetCopy(bool copy) { Copy = copy; }
    bool GetCopy() const { return Copy; }
    void SetSelectResult(bool select) { SelectResult = select; }
    bool GetSelectResult() const { return SelectResult; }
    void SetApplied(bool applied) { Applied = applied; }
    bool GetApplied() const { return Applied; }
    void SetSelectedCount(int32_t count) { SelectedCount = count; }
    int32_t GetSelectedCount() const { return SelectedCount; }

private:
    int32_t SelectedCount = 0; // selected objects when the tool was activated
    int32_t Angle = 0;
    TDMatPoint ActivePoint; // the pointer, where the rotation would be centred
    bool Copy = false;
    bool SelectResult = false;
    bool Applied = false; // the tool took the values over since it was activated
};

class TDVOMRotateObjectActivePoint : public TDVOModify {
public:
    TDVOMRotateObjectActivePoint(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager);
    TDVOMRotateObjectActivePoint(const TDVOMRotateObjectActivePoint& other);
    ~TDVOMRotateObjectActivePoint() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMRotateObjectActivePoint>(*this);
    }
    // The right button leaves the tool for the chosen one; the left starts a rotation.
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    // The left button rotates about the release point.
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    // Moves the rubber band to the pointer once the host's values are in.
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}
    // Takes the selection afresh and asks the host for its values; over with nothing selected.
    void Activate() override;
    void ApplyExternalVariables() override;

    TDVOMRotateObjectActPtExtVar* GetVariables() const { return Variables; }

private:
    // The band's shapes from the previews, turned by the current angle.
    void MakeBand();
    void RotateOne(const TDMatPoint& centre);
    void RotateSeveral(const TDMatPoint& centre);

    TDVOMRotateObjectActPtExtVar* Variables;
    std::unique_ptr<TDVecObject> Preview;     // the one selected object, as activated
    std::unique_ptr<TDVecGroup> GroupPreview; // several selected objects, as activated
    TDRotationPreview Band;
    bool BandCurrent = false; // the band holds the previews at the current angle
    bool Applied = false;
    double Angle = 0.0;
    bool SelectResult = false;
    bool Copy = false;
};
