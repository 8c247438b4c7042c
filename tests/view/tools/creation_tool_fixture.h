#pragma once

// The harness with one creation tool chosen, a default colour the committed objects must take,
// and readers of the objects added and of the editor's preview.

#include "tool_harness.h"

#include "vector/shapes/vec_object.h"

#include <gtest/gtest.h>

#include <memory>

// A pixel at zoom 1 in world micrometres; the pick distance is two of them.
constexpr double kPixel = 25400.0 / 96.0;

class CreationToolTest : public ToolHarness {
protected:
    static constexpr int32_t kDrawColor = 0x3366CC;

    void SetUp() override {
        ToolHarness::SetUp();
        Model.SetDefaultColor(kDrawColor);
    }
    void SetUpTool(uint16_t id) { UseTool(id); }
    template <typename Object> const Object* Added(int index = 0) const {
        return dynamic_cast<const Object*>(Model.GetObject(index));
    }
    template <typename Object> const Object* Preview() const {
        return dynamic_cast<const Object*>(Editor.GetPreview());
    }
    // Whether the page shows the model and nothing but the editor's preview: the preview is
    // erased by drawing it again, the page compared with a fresh render, and the preview drawn
    // back.
    ::testing::AssertionResult OnlyThePreviewIsShown() {
        std::unique_ptr<TDVecObject> preview(Editor.GetPreview() ? Editor.GetPreview()->Clone()
                                                                 : nullptr);
        if (preview)
            Editor.DrawObject(preview.get(), true);
        ::testing::AssertionResult result = SurfaceIsFreshRender();
        if (preview)
            Editor.DrawObject(preview.get(), true);
        return result;
    }
    // Ends a sequence that a test leaves open: the right button cancels every creation tool.
    void CancelWithRightButton(double x = 50000, double y = 40000) {
        MouseDown(Qt::RightButton, 0, x, y);
        MouseUp(Qt::RightButton, 0, x, y);
    }
};

inline void ExpectPoint(const TDMatPoint& actual, const TDMatPoint& expected,
                        double tolerance = 0) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}
