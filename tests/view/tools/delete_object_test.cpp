/*
 * Deletes objects in two left clicks: the first marks the object under the pointer and the second
 * on the same object removes it. The mark is what the tool carries from click to click; a click
 * elsewhere moves or drops it, and a deletion uses it up. A mark is drawn over the page without
 * changing the model, so the tests detect it by comparing the surface with a fresh render.
 */
#include "view/tools/delete_object.h"

#include "tool_harness.h"
#include "tool_shapes.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

namespace {

// Lines A, B and C apart from each other.
class DeleteTool : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        AddLinesABC(Model);
        UseTool(kToolDeleteObject);
    }
    void ClickA() { Click(Qt::LeftButton, 0, 20000, 10000); }
    void ClickB() { Click(Qt::LeftButton, 0, 20000, 40000); }
    void ClickEmpty() { Click(Qt::LeftButton, 0, 90000, 70000); }
    // The first point of each line left, top to bottom in the model.
    std::vector<double> Remaining() const {
        // The Y value of P1 tells the lines apart: 10000 is A, 40000 is B and 20000 is C.
        std::vector<double> ys;
        for (int i = 0; i < Model.GetObjectCount(); ++i)
            ys.push_back(LineOf(Model, i).P1.Y);
        return ys;
    }
};

TEST_F(DeleteTool, ShowsItsCursorAndWaitsInProgress) {
    EXPECT_EQ(Editor.CursorSlots.back(), 26);
    EXPECT_EQ(ToolState(), kOperationInProgress);
}

TEST_F(DeleteTool, TheSecondClickOnTheMarkedObjectDeletesIt) {
    ClickA();
    EXPECT_EQ(Model.GetObjectCount(), 3);
    EXPECT_FALSE(SurfaceIsFreshRender()) << "A is marked";
    ClickA();
    EXPECT_EQ(Remaining(), (std::vector<double>{40000, 20000}));
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(DeleteTool, AClickOnAnotherObjectMovesTheMark) {
    ClickA();
    ClickB();
    // The click before only moved the mark from A to B; this one deletes B, and A stays.
    ClickB();
    EXPECT_EQ(Remaining(), (std::vector<double>{10000, 20000}));
}

TEST_F(DeleteTool, AClickOnEmptySpaceRemovesTheMark) {
    ClickA();
    ClickEmpty();
    EXPECT_TRUE(SurfaceIsFreshRender()) << "the mark is gone";
    ClickA(); // marks A again
    EXPECT_EQ(Model.GetObjectCount(), 3);
    ClickA();
    EXPECT_EQ(Remaining(), (std::vector<double>{40000, 20000}));
}

TEST_F(DeleteTool, AfterADeletionTheNextClickOnlyMarks) {
    ClickA();
    ClickA();
    ClickB();
    EXPECT_EQ(Model.GetObjectCount(), 2);
    ClickB();
    EXPECT_EQ(Remaining(), (std::vector<double>{20000}));
}

TEST_F(DeleteTool, OtherButtonsNeitherMarkNorDelete) {
    ClickA();
    Click(Qt::RightButton, 0, 20000, 10000);
    Click(Qt::MiddleButton, 0, 20000, 10000);
    EXPECT_EQ(Model.GetObjectCount(), 3);
    ClickA();
    EXPECT_EQ(Model.GetObjectCount(), 2) << "the mark stayed on A";
}

TEST_F(DeleteTool, ASelectedObjectCountsAsHitByItsNode) {
    // The corner node of the ellipse's frame lies far from its outline.
    AddEllipse(Model, 60000, 65000, 10000, 5000);
    // The lines hold the indexes 0 to 2, so the ellipse added after them is 3.
    Model.SelectOnly(3);
    Editor.InvalidateViews();
    ProcessPaint();
    // The frame's corner is at 60000 - 10000 = 50000 and 65000 - 5000 = 60000.
    Click(Qt::LeftButton, 0, 50000, 60000);
    Click(Qt::LeftButton, 0, 50000, 60000);
    EXPECT_EQ(Model.GetObjectCount(), 3);
    // The last object left is a line, so it was the ellipse that went.
    EXPECT_EQ(Model.GetObject(2)->GetType(), kVecLine);
}

} // namespace
