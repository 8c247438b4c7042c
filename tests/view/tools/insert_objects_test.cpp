/*
 * Pastes lines from the clipboard and places them with the mouse. The objects read back are handed
 * to the tool's companion, and its Apply starts the placing, or ends the tool if there is nothing
 * to place. Until the left click the objects follow the pointer as a drawing only; the click adds
 * them to the model, and a right press gives up. Once the tool is over, the next mouse event makes
 * the manager switch to the tool for selecting and moving.
 */
#include "view/tools/insert_objects.h"

#include "foundation/persistence/object_factory.h"
#include "platform/input/input_codes.h"
#include "platform/process/clipboard.h"
#include "qt_gui_app.h"
#include "tool_harness.h"
#include "tool_shapes.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_obj_list.h"
#include "view/clipboard_formats.h"
#include "view/object_clipboard.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The frame-scale tool chosen, as in the vector window; pasting goes through the clipboard.
class InsertTool : public ToolHarness {
protected:
    void SetUp() override {
        // Qt's clipboard belongs to the GUI application object, so that has to exist before a test
        // copies anything.
        EnsureQGuiApplication();
        ToolHarness::SetUp();
        UseTool(kToolSelectMoveObjectScaleFrame);
    }
    // The lines copied to the clipboard as the vector window copies them, each selected or not.
    void Copy(std::initializer_list<std::pair<TDMatLine, bool>> lines) {
        // Local to this call, while Paste reads the clipboard later, so what is put there must not
        // depend on this object.
        TDVecClipData data;
        for (const auto& [line, selected] : lines) {
            auto* object = new TDVecLine;
            object->SetPoints(line.P1, line.P2);
            object->SetSelected(selected);
            data.GetObjects().Add(object);
        }
        ASSERT_TRUE(platform::OpenClipboard());
        platform::EmptyClipboard();
        ASSERT_TRUE(CopyObjectToClipboard(&data, kClipboardKindVectorObjects));
        platform::CloseClipboard();
    }
    // The window's paste: the insert tool current, the clipboard's objects handed to its
    // companion, the companion applied.
    void Paste() {
        Manager->SetOperation(kToolInsertObjects);
        ASSERT_EQ(Manager->GetOperationId(), kToolInsertObjects);
        ASSERT_TRUE(platform::OpenClipboard());
        std::unique_ptr<TDAbstractReadable> read(
            ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag,
                                    kClipboardKindVectorObjects));
        platform::CloseClipboard();
        auto* clip = dynamic_cast<TDVecClipData*>(read.get());
        ASSERT_NE(clip, nullptr);
        // The cast is unchecked. It relies on the insert tool being the current operation, as
        // asserted above.
        auto* companion = static_cast<TDVOMInsertObjectsExtVar*>(Variables());
        // Detach takes the object out of the clip data so that the companion can have it. The loop
        // counts upwards to GetCount(), so it relies on the list keeping its length and positions
        // while objects are detached.
        for (int i = 0; i < clip->GetObjects().GetCount(); ++i)
            EXPECT_TRUE(companion->AddObject(clip->GetObjects().Detach(i)));
        companion->Apply();
        ProcessPaint();
    }
    void ReleaseAt(TDMatPoint at, int shift = 0) {
        // A first stop beside the target shows that the result depends on where the click is, not
        // on the way there.
        MouseMove(shift, at.X - 3000, at.Y + 2000);
        MouseMove(shift, at.X, at.Y);
        Click(Qt::LeftButton, shift, at.X, at.Y);
    }
    // Whether the page shows something other than the model about the world point.
    bool Marked(TDMatPoint world) {
        // One differing pixel in a block of 5 by 5 is enough, which allows for rounding in the
        // device position. The point must lie at least two pixels inside the image.
        const QImage shown = Shown(), fresh = FreshRender();
        const QPoint at = Device(world);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (shown.pixel(at.x() + dx, at.y() + dy) != fresh.pixel(at.x() + dx, at.y() + dy))
                    return true;
        return false;
    }
    // The centre of this line is (5000, 0); together with the line below, the centre is (5000,
    // 10000).
    const TDMatLine kA{{0, 0}, {10000, 0}};
    const TDMatLine kB{{0, 20000}, {10000, 20000}};
};

TEST_F(InsertTool, APlainReleasePutsThePastedCentreThereAndShiftKeepsTheCopiedPlace) {
    struct Case {
        int shift;
        TDMatPoint p1;
    };
    // The centre (5000, 0) released at (20000, 20000) means a move by (15000, 20000), which takes
    // P1 from (0, 0) to (15000, 20000). With Shift there is no move and P1 stays at (0, 0).
    for (const Case& c : {Case{0, {15000, 20000}}, Case{platform::kStateShift, {0, 0}}}) {
        Copy({{kA, true}});
        Paste();
        EXPECT_EQ(ToolState(), kOperationInProgress);
        EXPECT_EQ(Editor.CursorSlots.back(), 4);
        // The line of the first round stays in the model, so the new one is found at this index.
        const int before = Model.GetObjectCount();
        ReleaseAt({20000, 20000}, c.shift);
        ASSERT_EQ(Model.GetObjectCount(), before + 1);
        EXPECT_DOUBLE_EQ(LineOf(Model, before).P1.X, c.p1.X) << c.shift;
        EXPECT_DOUBLE_EQ(LineOf(Model, before).P1.Y, c.p1.Y) << c.shift;
        EXPECT_EQ(ToolState(), kOperationOver);
        // Any position will do: the event only gives the manager the occasion to replace the
        // finished tool.
        MouseMove(0, 0, 0);
        EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
        UseTool(kToolSelectMoveObjectScaleFrame);
    }
}

TEST_F(InsertTool, TheRubberBandShowsEveryObjectThatWillBeInserted) {
    Copy({{kA, true}, {kB, false}});
    Paste();
    MouseMove(0, 40000, 40000); // the centre (5000, 10000) goes there
    // Moved by (35000, 30000), the lines run from X 35000 to 45000 at Y 30000 and 50000, so each
    // tested point is the middle of a line.
    EXPECT_TRUE(Marked({40000, 30000})) << "the selected line";
    EXPECT_TRUE(Marked({40000, 50000})) << "the line that was not selected";
    Click(Qt::LeftButton, 0, 40000, 40000);
    ASSERT_EQ(Model.GetObjectCount(), 2);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, 30000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 1).P1.Y, 50000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 1).P1.X, 35000);
}

TEST_F(InsertTool, ARightPressInsertsNothing) {
    Copy({{kA, true}, {kB, true}});
    Paste();
    MouseMove(0, 40000, 40000);
    MouseDown(Qt::RightButton, 0, 40000, 40000);
    // The press alone ends the tool, before the button is released.
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(ToolState(), kOperationOver);
    MouseUp(Qt::RightButton, 0, 40000, 40000);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
}

TEST_F(InsertTool, WaitsForItsObjectsAndIsOverWithoutAny) {
    Manager->SetOperation(kToolInsertObjects);
    EXPECT_EQ(Manager->GetOperationId(), kToolInsertObjects);
    EXPECT_EQ(ToolState(), kOperationReady);
    MouseMove(0, 40000, 40000);
    EXPECT_TRUE(SurfaceIsFreshRender()) << "nothing to show yet";
    // A null object is turned down, so the companion is still empty when it is applied.
    EXPECT_FALSE(static_cast<TDVOMInsertObjectsExtVar*>(Variables())->AddObject(nullptr));
    Variables()->Apply();
    EXPECT_EQ(ToolState(), kOperationOver);
    MouseMove(0, 40000, 40000);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
}

TEST(InsertToolCompanion, MovesAndCopiesItsObjects) {
    TDVOMInsertObjectsExtVar variables(nullptr);
    EXPECT_EQ(variables.CreatePreviewGroup(), nullptr);
    variables.AddObject(new TDVecLine);
    EXPECT_EQ(variables.CreatePreviewGroup(), nullptr) << "one object needs no group";
    auto* second = new TDVecLine;
    second->SetPoints({0, 0}, {4000, 2000});
    second->SetSelected(true);
    variables.AddObject(second);
    variables.MoveAll(1000, 500);
    // MoveAll shifts the objects held by the companion themselves: 4000 + 1000 = 5000.
    EXPECT_DOUBLE_EQ(static_cast<const TDVecLine*>(variables.GetObjects().Get(1))->GetLine().P2.X,
                     5000);
    std::unique_ptr<TDVecGroup> group(variables.CreatePreviewGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 2);
    // The second line was selected, but the group made for the preview is not.
    EXPECT_FALSE(group->IsSelected());
    EXPECT_DOUBLE_EQ(group->GetCenter().X, 3000);
    std::unique_ptr<TDVOPExternalVariables> copy(variables.Clone());
    EXPECT_EQ(static_cast<TDVOMInsertObjectsExtVar*>(copy.get())->GetObjects().GetCount(), 2);
    // The clone has objects of its own and does not share the pointers.
    EXPECT_NE(static_cast<TDVOMInsertObjectsExtVar*>(copy.get())->GetObjects().Get(1), second);
}

} // namespace
