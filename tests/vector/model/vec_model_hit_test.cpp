// The model's hit test as the editor asks it: the topmost object under the pointer, kept right by
// the model's box index through every edit the model and its objects make.

#include "recording_engine.h"
#include "vector_test_support.h"

#include "foundation/documents/undo_redo_buffer.h"
#include "vector/model/vec_model.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using test_support::NewLine;
using test_support::RecordingEngine;

namespace {

constexpr int32_t kTolerance = 5;

TDVecPolygon* NewTriangle(double x, double y) {
    auto* polygon = new TDVecPolygon;
    polygon->AddPoint(TDMatPoint(x, y));
    polygon->AddPoint(TDMatPoint(x + 1000, y));
    polygon->AddPoint(TDMatPoint(x + 500, y + 800));
    return polygon;
}

void SelectFirstTwo(TDVecModel& model) {
    TDLongArray both;
    both.Add(0);
    both.Add(1);
    model.SelectIndices(both);
}

// The topmost object the point hits, each object asked in turn.
int TopmostByEachObject(const TDVecModel& model, TDGraphicEngine& engine, double x, double y) {
    for (int i = model.GetObjectCount() - 1; i >= 0; --i)
        if (const TDVecObject* object = model.GetObject(i))
            if (object->HitTest(&engine, x, y, kTolerance))
                return i;
    return -1;
}

// Every probe of a grid over the drawing gets the answer of asking each object.
void ExpectAgreesOverTheDrawing(const TDVecModel& model, TDGraphicEngine& engine) {
    for (double y = -1000; y <= 9000; y += 125)
        for (double x = -1000; x <= 9000; x += 125)
            ASSERT_EQ(model.HitObject(&engine, x, y, kTolerance),
                      TopmostByEachObject(model, engine, x, y))
                << x << " " << y;
}

// A drawing of lines, triangles and an ellipse; the line at index 0 from (0, 0) to (1000, 0).
void Fill(TDVecModel& model) {
    model.AddObject(NewLine(0, 0, 1000, 0));
    for (int i = 0; i < 6; ++i) {
        model.AddObject(NewLine(1000 * i, 2000, 1000 * i + 700, 2600));
        model.AddObject(NewTriangle(1000 * i, 4000 + 300 * (i % 2)));
    }
    auto* ellipse = new TDVecEllipse;
    ellipse->SetGeometry(TDMatEllipse{6000, 6000, 1500, 800, 0});
    model.AddObject(ellipse);
}

TEST(VecModelHit, TopmostObjectUnderThePoint) {
    RecordingEngine engine(10.0);
    TDVecModel model;
    EXPECT_EQ(model.HitObject(&engine, 0, 0, kTolerance), -1);
    Fill(model);
    EXPECT_EQ(model.HitObject(nullptr, 500, 0, kTolerance), -1);
    EXPECT_EQ(model.HitObject(&engine, 500, 0, kTolerance), 0);
    EXPECT_EQ(model.HitObject(&engine, 500, 30, kTolerance), 0);     // within 5 pixels
    EXPECT_EQ(model.HitObject(&engine, 500, 80, kTolerance), -1);    // beyond
    EXPECT_EQ(model.HitObject(&engine, 7500, 6000, kTolerance), 13); // on the ellipse
    // Where two objects cross, the upper one.
    model.AddObject(NewLine(500, -500, 500, 500));
    EXPECT_EQ(model.HitObject(&engine, 500, 0, kTolerance), 14);
    ExpectAgreesOverTheDrawing(model, engine);
}

// Each edit through the model's interface, made after a hit test has built the index: the line
// at index 0 is found where the edit put it and no longer where it was.
TEST(VecModelHit, IndexFollowsEveryEdit) {
    RecordingEngine engine(10.0);
    struct Edit {
        const char* what;
        std::function<void(TDVecModel&)> apply;
        double x, y; // a point on the line afterwards
        int index;   // the index the point then hits
    };
    const Edit edits[] = {
        {"move",
         [](TDVecModel& m) {
             m.SelectOnly(0);
             m.MoveSelected(0, 8000);
         },
         500, 8000, 0},
        {"rotate about a point",
         [](TDVecModel& m) {
             m.SelectOnly(0);
             m.RotateSelectedAbout(90, 0, 0);
         },
         0, 500, 0},
        {"rotate about its centre",
         [](TDVecModel& m) {
             m.SelectOnly(0);
             m.RotateSelected(90);
         },
         500, 400, 0},
        {"node moved by a tool",
         [](TDVecModel& m) {
             TDVecObject* line = m.GetObject(0);
             line->MoveNode(1, 0, 8000, TDMatPoint());
             line->Update();
         },
         1000, 8000, 0},
        {"insert", [](TDVecModel& m) { m.AddObject(NewLine(0, 8500, 1000, 8500)); }, 500, 8500, 14},
        {"insert a list",
         [](TDVecModel& m) {
             TDVecObjList list;
             list.Add(NewLine(0, 8500, 1000, 8500));
             m.AddObjects(list);
         },
         500, 8500, 14},
        {"delete and pack",
         [](TDVecModel& m) {
             m.DeleteObject(1);
             m.Pack();
         },
         500, 0, 0},
        {"delete the selection",
         [](TDVecModel& m) {
             m.SelectOnly(1);
             m.DeleteSelected();
         },
         500, 0, 0},
        {"detach",
         [](TDVecModel& m) {
             delete m.DetachObject(0);
             m.AddObject(NewLine(0, 8500, 1000, 8500));
         },
         500, 8500, 14},
        {"group",
         [](TDVecModel& m) {
             SelectFirstTwo(m);
             m.GroupSelected();
         },
         500, 0, 12},
        {"group and ungroup",
         [](TDVecModel& m) {
             SelectFirstTwo(m);
             m.GroupSelected();
             m.MoveSelected(0, 8000);
             m.UngroupSelected();
         },
         500, 8000, 12},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        TDVecModel model;
        Fill(model);
        ASSERT_EQ(model.HitObject(&engine, 500, 0, kTolerance), 0);
        e.apply(model);
        EXPECT_EQ(model.HitObject(&engine, e.x, e.y, kTolerance), e.index);
        ExpectAgreesOverTheDrawing(model, engine);
    }
}

// Undo restores the drawing as a new model from its snapshot: its hit test answers the state
// before the edit.
TEST(VecModelHit, UndoRestoresTheHitTest) {
    RecordingEngine engine(10.0);
    TDVecModel model;
    Fill(model);
    TDPtlUndoRedoBuffer undo(20);
    ASSERT_TRUE(undo.Push(&model));
    ASSERT_EQ(model.HitObject(&engine, 500, 0, kTolerance), 0);
    model.SelectOnly(0);
    model.MoveSelected(0, 8000);
    ASSERT_EQ(model.HitObject(&engine, 500, 0, kTolerance), -1);
    std::unique_ptr<TDVecModel> before = undo.Undo<TDVecModel>(TDVecModel::kClassTag, &model);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->HitObject(&engine, 500, 0, kTolerance), 0);
    EXPECT_EQ(before->HitObject(&engine, 500, 8000, kTolerance), -1);
    ExpectAgreesOverTheDrawing(*before, engine);
}

} // namespace
