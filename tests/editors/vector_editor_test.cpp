// The vector editor through what its window hands it: the view's events reach its editor
// component in world micrometres, the window's commands its member functions. Each user action
// is one undo step and one notice to the main window; an action that changes nothing is none.

#include "editor_fakes.h"

#include "editors/vector/vector_editor.h"
#include "platform/input/input_codes.h"
#include "platform/surface/drawing_surface.h"
#include "vector/model/vec_document.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"
#include "view/vec_view_input.h"
#include "view/vector_view.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editors_test;

namespace {

// A window that shows a 400 by 300 pixel view and counts what it is told.
class FakeVectorWindow : public TDVectorEditorHost, public TDPtlEditorFormInterface {
public:
    TDPtlMainInterface* GetMainInterface() override { return &main; }
    // The view draws itself: the editor takes no device context.
    TDEditorDrawHandle GetDrawHandle() override { return {}; }
    void UpdateState() override {}
    void UpdatePages() override {}
    std::string GetFileNameText() override { return {}; }
    TDVecView& GetVectorView() override { return view; }
    void RepaintView() override { ++repaints; }
    void OperationVariablesChanged() override {}
    void ToolStartedOrEnding() override { ++toolChanges; }
    void ContextMenuRequested() override {}

    FakeMain main;
    platform::DrawingSurface surface{QSize(400, 300)};
    TDVecView view{&surface};
    int repaints = 0, toolChanges = 0;
};

struct Seen {
    int steps;
    int notices;
    bool operator==(const Seen&) const = default;
};

// A 100 by 80 mm drawing with a horizontal line from (10, 10) to (60, 10) mm, opened under the
// select-and-move tool as the main window opens one.
struct VectorEdits {
    FakeVectorWindow window;
    TDPtlVectorEditor editor{&window, window, 20};

    VectorEdits() {
        auto* drawing = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(60000, 10000));
        drawing->GetModel()->AddObject(line);
        editor.GetViewInput()->AddView(&window.view);
        editor.SetDocument(std::unique_ptr<TDVecDocument>(drawing));
        editor.SetSelectedToolId(kToolSelectMoveNodeObject);
        editor.SetOperation(kToolSelectMoveNodeObject);
        editor.GetEditJournal().Saved();
    }
    const TDVecModel& Model() { return *editor.GetModel(); }
    Seen Now() { return {editor.GetUndoBuffer().GetIndex(), window.main.document}; }
    Seen After(const std::function<void()>& action) {
        const Seen before = Now();
        action();
        const Seen after = Now();
        return {after.steps - before.steps, after.notices - before.notices};
    }
    // A drag with the left button from a to b through moves in between.
    void Drag(TDMatPoint a, TDMatPoint b, int moves) {
        TDVecViewInput* cad = editor.GetViewInput();
        cad->MouseDown(&window.view, Qt::LeftButton, platform::kStateLeft, a.X, a.Y);
        for (int i = 1; i <= moves; ++i)
            cad->MouseMove(&window.view, platform::kStateLeft, a.X + (b.X - a.X) * i / moves,
                           a.Y + (b.Y - a.Y) * i / moves);
        cad->MouseUp(&window.view, Qt::LeftButton, 0, b.X, b.Y);
    }
    // A press and release of the left button at a.
    void Click(TDMatPoint a) { Drag(a, a, 0); }
    TDMatPoint LineStart() { return Model().GetObject(0)->GetBoundingCorners().P1; }
};

} // namespace

TEST(VectorEditor, ADragIsOneStepAndOneNoticeHoweverManyMovesItHas) {
    VectorEdits f;
    const TDMatPoint start = f.LineStart();
    EXPECT_EQ(f.After([&] { f.Drag(TDMatPoint(30000, 10000), TDMatPoint(30000, 40000), 12); }),
              (Seen{1, 1}));
    EXPECT_NE(f.LineStart().Y, start.Y);
    EXPECT_TRUE(f.editor.IsModified());
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.LineStart().Y, start.Y);
}

TEST(VectorEditor, AToolsWorkIsOneStepAndChoosingToolsNone) {
    VectorEdits f;
    EXPECT_EQ(f.After([&] {
        for (int16_t id :
             {kToolRectangleNotRotated, kToolLine, kToolMoveObject, kToolSelectMoveNodeObject})
            f.editor.SetOperation(id);
    }),
              (Seen{0, 0}));
    EXPECT_FALSE(f.editor.IsModified());
    f.editor.SetOperation(kToolRectangleNotRotated);
    EXPECT_EQ(f.After([&] { f.Drag(TDMatPoint(20000, 30000), TDMatPoint(70000, 60000), 6); }),
              (Seen{1, 1}));
    EXPECT_EQ(f.Model().GetObjectCount(), 2);
    EXPECT_EQ(f.editor.GetOperation(), kToolSelectMoveNodeObject);
}

TEST(VectorEditor, APressOnNothingAndACommandOnNothingTakeNoStep) {
    VectorEdits f;
    EXPECT_EQ(f.After([&] { f.Drag(TDMatPoint(90000, 70000), TDMatPoint(90000, 70000), 0); }),
              (Seen{0, 0}));
    EXPECT_EQ(f.After([&] { f.editor.DeleteSelection(); }), (Seen{0, 0}));
    EXPECT_EQ(f.After([&] { f.editor.RotateSelection(90); }), (Seen{0, 0}));
    EXPECT_FALSE(f.editor.IsModified());
}

TEST(VectorEditor, ACommandIsOneStepAndOneNotice) {
    VectorEdits f;
    ASSERT_TRUE(f.editor.SelectAll());
    EXPECT_EQ(f.After([&] { EXPECT_TRUE(f.editor.RotateSelection(90)); }), (Seen{1, 1}));
    EXPECT_EQ(f.After([&] { EXPECT_TRUE(f.editor.DeleteSelection()); }), (Seen{1, 1}));
    EXPECT_EQ(f.Model().GetObjectCount(), 0);
    EXPECT_TRUE(f.editor.IsModified());
}

// The drawing's file keeps the colour of new objects: a new one is a change like any other, the
// same again none.
TEST(VectorEditor, TheDefaultColourIsOneStepAndMarksTheDrawing) {
    VectorEdits f;
    const int32_t before = f.editor.GetDefaultColor();
    ASSERT_NE(before, 0x00FF00);
    EXPECT_EQ(f.After([&] { EXPECT_TRUE(f.editor.SetDefaultColor(0x00FF00)); }), (Seen{1, 1}));
    EXPECT_TRUE(f.editor.IsModified());
    EXPECT_EQ(f.After([&] { EXPECT_FALSE(f.editor.SetDefaultColor(0x00FF00)); }), (Seen{0, 0}));
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.editor.GetDefaultColor(), before);
}

// A click that only selects marks the drawing but is no step: the undo after it takes back the
// last edit, and it leaves what there is to redo.
TEST(VectorEditor, AClickThatOnlySelectsIsNoStepButMarksTheDrawing) {
    VectorEdits f;
    f.editor.SetOperation(kToolLine);
    EXPECT_EQ(f.After([&] { f.Drag(TDMatPoint(20000, 50000), TDMatPoint(70000, 50000), 4); }),
              (Seen{1, 1}));
    ASSERT_EQ(f.Model().GetObjectCount(), 2);
    f.editor.GetEditJournal().Saved();
    const TDMatPoint onFirst(30000, 10000), onSecond(40000, 50000);
    EXPECT_EQ(f.After([&] { f.Click(onFirst); }), (Seen{0, 1}));
    EXPECT_TRUE(f.editor.IsModified());
    EXPECT_EQ(f.After([&] { f.Click(onSecond); }), (Seen{0, 1}));
    ASSERT_EQ(f.editor.GetSelectedCount(), 1);
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Model().GetObjectCount(), 1);
    f.Click(onFirst);
    ASSERT_EQ(f.editor.GetSelectedCount(), 1);
    ASSERT_TRUE(f.editor.Redo());
    EXPECT_EQ(f.Model().GetObjectCount(), 2);
    // The selection the redo brings back is the one the drawing had when it was undone.
    EXPECT_TRUE(f.Model().GetObject(1)->IsSelected());
    EXPECT_FALSE(f.Model().GetObject(0)->IsSelected());
    // Selecting everything by the command is the same.
    f.editor.GetEditJournal().Saved();
    EXPECT_EQ(f.After([&] { EXPECT_TRUE(f.editor.SelectAll()); }), (Seen{0, 1}));
    EXPECT_TRUE(f.editor.IsModified());
}

// The drawing changes only inside an action: a writable model kept past one and written later
// is a fault that stops a debug build, whether the drawing or its selection changes.
TEST(VectorEditorDeathTest, AModelNoticeOutsideAnActionIsAFailedAssertion) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::function<void(TDVecModel&)> writes[] = {
        [](TDVecModel& model) {
            model.DeleteObject(0);
            model.Pack();
        },
        [](TDVecModel& model) { model.SelectAll(); },
    };
    for (const auto& write : writes) {
        VectorEdits f;
        TDVecModel* kept = nullptr;
        f.editor.Edit([&kept](TDVecDocument& drawing) {
            kept = drawing.GetModel();
            return false;
        });
        ASSERT_NE(kept, nullptr);
        EXPECT_DEATH(write(*kept), "outside an action");
    }
#endif
}
