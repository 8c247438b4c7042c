#pragma once

// The zoom tool: a click zooms the view it lands in one step about the clicked point, in with
// the left button and out with the right. The host picks the new zoom from the click its
// companion reports.

#include "view/operations/view_operation.h"

#include <memory>

class TDVOPZoomInOut;

// The click the zoom tool reports and the zoom the host answers (plain factors, 1.0 is 100 %).
class TDVOPZoomInOutExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOPZoomInOutExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOPZoomInOutExtVar>(*this);
    }

    // The previous new zoom becomes the old one.
    void SetZoom(double zoom);
    double GetNewZoom() const { return NewZoom; }
    double GetOldZoom() const { return OldZoom; }
    void SetOldZoom(double zoom) { OldZoom = zoom; }
    uint8_t GetButton() const { return Button; }
    int32_t GetModifier() const { return Modifier; }

private:
    friend class TDVOPZoomInOut;

    uint8_t Button = 0;   // of the latest press: 1 left, 2 middle, 3 right
    int32_t Modifier = 0; // of the latest press: 1 Shift, 2 Ctrl, 4 Alt, 0
    double NewZoom = 1.0;
    double OldZoom = 1.0;
};

class TDVOPZoomInOut : public TDViewOperation {
public:
    TDVOPZoomInOut(TDVecModel* model, TDViewOperationEditor* editor,
                   TDViewOperationManager* manager);
    TDVOPZoomInOut(const TDVOPZoomInOut& other);
    ~TDVOPZoomInOut() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOPZoomInOut>(*this);
    }
    // Reports the press to the host and, for the left or right button, zooms the editor's
    // latest view to the host's answer about the pressed point.
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t, uint8_t, double, double) override {}
    void MouseMove(uint8_t, uint8_t, double, double) override {}
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}
    void Reset() override {}

    TDVOPZoomInOutExtVar* GetVariables() const { return Variables; }

private:
    TDVOPZoomInOutExtVar* Variables;
};
