/*
 * Exercises the editors directly, without a window, on views that draw into memory surfaces. It
 * covers the list of attached views, the key table, the way of mouse and key events through the
 * manager to the tools, the preview, painting and hit tests. Picture checks draw the expected
 * result by hand in a second fixture and compare whole images. A manager is given the editor's
 * address and has to end before the editor does.
 */
#include "view/vec_edit_cad.h"

#include "operations/operation_fakes.h"
#include "platform/input/input_codes.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon.h"
#include "view/operations/operation_manager.h"
#include "view/vector_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

// Coordinates are world micrometres. The caller gets a raw pointer and either hands it to a model
// or wraps it in a unique_ptr.
TDVecLine* MakeLine(double x1, double y1, double x2, double y2) {
    auto* line = new TDVecLine();
    line->SetPoints(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    return line;
}

// A line that counts how often it is drawn.
class CountingLine : public TDVecLine {
public:
    void Draw(TDGraphicEngine* engine, bool xorMode) const override {
        ++Draws;
        // Still draws the line, so that a picture with counting lines can be compared with other
        // pictures.
        TDVecLine::Draw(engine, xorMode);
    }
    // Mutable because Draw is const.
    mutable int Draws = 0;
};

// A 96 dpi view of 400 by 300 pixels over a 100 by 80 mm page with 10 mm margins, linked to a CAD
// editor.
struct EditFixture {
    // The order of the members matters: the view takes the surface's address, and the editor,
    // declared last, is destroyed while its view still exists.
    DrawingSurface surface{QSize(400, 300)};
    TDVecModel model;
    TDVecView view{&surface};
    TRMVecEditCad editor;
    EditFixture() {
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(100000, 80000));
        view.SetModel(&model);
        view.SetMarginX(10000);
        view.SetMarginY(10000);
        editor.SetModel(&model);
        editor.AddView(&view);
    }
    // Returns a copy, so that later drawing on the surface leaves the returned picture alone.
    QImage Render() {
        view.Paint();
        return surface.Image().copy();
    }
};

TEST(VecEdit, NinthViewIsNotAttachedAndHearsNothing) {
    std::vector<std::unique_ptr<DrawingSurface>> surfaces;
    std::vector<std::unique_ptr<TDVecView>> views;
    // Sized before the handlers are set, because each of them keeps a reference to it and its own
    // index by value.
    std::vector<int> redraws(9, 0);
    TRMVecEdit editor;
    for (int i = 0; i < 9; ++i) {
        surfaces.push_back(std::make_unique<DrawingSurface>(QSize(50, 40)));
        views.push_back(std::make_unique<TDVecView>(surfaces.back().get()));
        views.back()->SetInvalidateHandler([&redraws, i] { ++redraws[size_t(i)]; });
        // AddView returns the view it was given when it attached it; the ninth call has to return
        // something else.
        const bool attached = editor.AddView(views.back().get()) == views.back().get();
        EXPECT_EQ(attached, i < 8) << i;
    }
    EXPECT_EQ(editor.GetViewCount(), 8);
    editor.SetCursorIndex(5);
    editor.InvalidateViews();
    EXPECT_EQ(editor.GetCursorIndex(), 5);
    for (int i = 0; i < 9; ++i) {
        // The ninth view keeps slot 0 and a count of 0. The count of 1 for the others covers
        // attaching, the cursor change and InvalidateViews together, so a redraw in any further
        // step would show.
        EXPECT_EQ(views[size_t(i)]->GetCursorSlot(), i < 8 ? 5 : 0) << i;
        EXPECT_EQ(redraws[size_t(i)], i < 8 ? 1 : 0) << i;
    }
}

TEST(VecEdit, ExtentIsTheModelsOrZero) {
    TRMVecEdit editor;
    EXPECT_EQ(editor.GetBottomRight().X, 0);
    // Without a model the call reports false and the extent stays zero.
    EXPECT_FALSE(editor.SetModel(nullptr));
    TDVecModel model;
    model.SetBottomRight(TDMatPoint(30000, 20000));
    EXPECT_TRUE(editor.SetModel(&model));
    EXPECT_EQ(editor.GetBottomRight().X, 30000);
    EXPECT_EQ(editor.GetBottomRight().Y, 20000);
}

TEST(VecEditCad, KeyTableOfTheWindow) {
    TRMVecEditCad editor;
    // An empty table answers 0, which stands for no command; the default commands therefore start
    // at 1. The letter A below stays at 0 even with the defaults in place.
    EXPECT_EQ(editor.FindKeyCommand(VK_DELETE), 0);
    editor.AddDefaultKeyBindings();
    const struct {
        int key;
        uint8_t command;
    } cases[] = {{46, 1}, {27, 2}, {32, 3}, {107, 4}, {109, 5},
                 {40, 6}, {38, 7}, {37, 8}, {39, 9},  {'A', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(editor.FindKeyCommand(uint16_t(c.key)), c.command) << c.key;
    // The first binding of a code wins.
    editor.AddKeyBinding(VK_DELETE, 7);
    // The table now holds 46 twice, first with command 1 and then with 7, and the search ends at
    // the first.
    EXPECT_EQ(editor.FindKeyCommand(VK_DELETE), 1);
}

class VecEditCadForwarding : public OperationFixture {
protected:
    // Scripts for the tools have to be set before this call, since it builds the manager. Clearing
    // the log afterwards drops what the construction logged.
    void OpenWith() {
        Manager = std::make_unique<TDViewOperationManager>(&Model, &editor, &Tools);
        EventLog().clear();
    }
    // The button and modifier codes of the latest event the tool heard.
    std::string LastCodes() const {
        // back() on an empty vector is undefined, so a missing event gives an empty text, which
        // then fails the comparison.
        if (EventLog().empty())
            return "";
        std::string entry = EventLog().back();
        // "what id button modifier x y"
        const size_t second = entry.find(' ', entry.find(' ') + 1);
        // Cuts out the tool id, so the expected texts don't depend on which tool is running. In
        // "down 7 1 0 10 20" the second space is at index 6, which leaves "down" and " 1 0 10 20".
        return entry.substr(0, entry.find(' ')) + entry.substr(second);
    }

    TRMVecEditCad editor; // outlives the manager, which TearDown ends
};

TEST_F(VecEditCadForwarding, ButtonAndModifierCodes) {
    DrawingSurface surface(QSize(40, 30));
    TDVecView view(&surface);
    // Every fake tool takes moves and releases.
    for (uint16_t id : {kToolSelectMoveNodeObject, kToolLine, kToolSelectObject, kToolMoveNode,
                        kToolInsertObjects, kToolZoomInOut})
        Scripts()[id].InitialState = kOperationInProgress;
    OpenWith();
    ASSERT_EQ(editor.GetManager(), Manager.get());
    // For a press or release the button code comes from the button argument, for a move from the
    // state. Left goes before right there, and so does middle; with nothing held the code is 0.
    // Among modifiers Shift goes before Ctrl and Ctrl before Alt, so Ctrl with Alt gives 2, not 6.
    const struct {
        int event; // 0 down, 1 up, 2 move
        Qt::MouseButton button;
        int state;
        const char* heard;
    } cases[] = {
        {0, Qt::LeftButton, 0, "down 1 0 10 20"},
        {0, Qt::RightButton, kStateShift | kStateCtrl, "down 3 1 10 20"},
        {1, Qt::MiddleButton, kStateCtrl | kStateAlt, "up 2 2 10 20"},
        {1, Qt::LeftButton, kStateAlt, "up 1 4 10 20"},
        {2, Qt::NoButton, kStateLeft | kStateRight, "move 1 0 10 20"},
        {2, Qt::NoButton, kStateMiddle | kStateRight | kStateAlt, "move 2 4 10 20"},
        {2, Qt::NoButton, kStateRight, "move 3 0 10 20"},
        {2, Qt::NoButton, 0, "move 0 0 10 20"},
    };
    for (const auto& c : cases) {
        if (c.event == 0)
            editor.MouseDown(&view, c.button, c.state, 10, 20);
        else if (c.event == 1)
            editor.MouseUp(&view, c.button, c.state, 10, 20);
        else
            editor.MouseMove(&view, c.state, 10, 20);
        EXPECT_EQ(LastCodes(), c.heard);
        EXPECT_EQ(editor.GetLastView(), &view);
        EXPECT_EQ(editor.GetLastEngine(), &view.Engine());
    }
    // Ending the manager has to clear the editor's pointer to it, or the next event would go to a
    // deleted object.
    Manager.reset();
    EXPECT_EQ(editor.GetManager(), nullptr);
    // Without a manager the event only records its view.
    DrawingSurface other(QSize(40, 30));
    TDVecView second(&other);
    editor.MouseDown(&second, Qt::LeftButton, 0, 1, 2);
    EXPECT_EQ(editor.GetLastView(), &second);
}

TEST_F(VecEditCadForwarding, KeysReachTheManagerAsCommands) {
    editor.AddDefaultKeyBindings();
    DrawingSurface surface(QSize(40, 30));
    TDVecView view(&surface);
    Model.AddObject(MakeLine(0, 0, 1000, 1000));
    Model.GetObject(0)->SetSelected(true);
    OpenWith();
    Manager->SetSelectedToolId(Manager->GetOperationId());
    // A variable because KeyDown and KeyUp take the key by reference.
    uint16_t key = 'A'; // not in the table: command 0 does nothing
    editor.KeyDown(&view, key, 0);
    EXPECT_EQ(Model.GetObjectCount(), 1);
    key = VK_DELETE;
    editor.KeyUp(&view, key, 0); // released keys reach no tool
    EXPECT_EQ(Model.GetObjectCount(), 1);
    // The table is searched by key code alone: Delete with Shift held still becomes command 1,
    // which removes the selected line.
    editor.KeyDown(&view, key, kStateShift);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

TEST(VecEditCadPreview, PolygonTurningIntoLineStaysDrawn) {
    EditFixture f;
    TDVecPolygon polygon;
    polygon.AddPoint(TDMatPoint(5000, 5000));
    polygon.AddPoint(TDMatPoint(30000, 5000));
    polygon.AddPoint(TDMatPoint(30000, 25000));
    polygon.Update();
    std::unique_ptr<TDVecLine> line(MakeLine(5000, 25000, 20000, 15000));
    f.Render();
    f.editor.ShowPreview(&polygon, true);
    f.editor.ShowPreview(line.get(), true);
    const QImage shown = f.surface.Image().copy();
    // Expected: the polygon drawn normally, then the line in xor mode.
    EditFixture g;
    g.Render();
    // The order counts, because xor works on the pixels already there: the line has to be laid
    // over the finished polygon.
    g.editor.DrawObject(&polygon, false);
    g.editor.DrawObject(line.get(), true);
    EXPECT_EQ(shown, g.surface.Image());
    // Rules out that the two pictures agree merely because the polygon is missing from both, by
    // comparing with the line alone.
    EXPECT_NE(shown, [] {
        EditFixture h;
        h.Render();
        std::unique_ptr<TDVecLine> only(MakeLine(5000, 25000, 20000, 15000));
        h.editor.DrawObject(only.get(), true);
        return h.surface.Image().copy();
    }());
}

TEST(VecEditCadPreview, LineTurningIntoEllipseIsErased) {
    EditFixture f;
    std::unique_ptr<TDVecLine> line(MakeLine(5000, 25000, 20000, 15000));
    TDVecEllipse ellipse;
    ellipse.SetCenter(15000, 15000);
    ellipse.SetRadiusX(8000);
    ellipse.SetRadiusY(5000);
    ellipse.Update();
    f.Render();
    f.editor.ShowPreview(line.get(), true);
    f.editor.ShowPreview(&ellipse, true);
    const QImage shown = f.surface.Image().copy();
    EditFixture g;
    g.Render();
    // An xor drawing repeated at the same place restores the pixels. The line's second drawing has
    // to remove it, so the expected picture holds the ellipse and no trace of the line.
    g.editor.DrawObject(&ellipse, true);
    EXPECT_EQ(shown, g.surface.Image());
    // Moving the preview of one type erases the previous copy; dropping it draws nothing.
    ellipse.Move(3000, 0);
    f.editor.ShowPreview(&ellipse, true);
    // The ellipse's centre went from 15000 to 18000. The expected picture shows it there alone, so
    // a remnant at the old place would make the images differ.
    EditFixture h;
    h.Render();
    h.editor.DrawObject(&ellipse, true);
    EXPECT_EQ(f.surface.Image(), h.surface.Image());
    f.editor.DropPreview();
    EXPECT_EQ(f.editor.GetPreview(), nullptr);
    EXPECT_EQ(f.surface.Image(), h.surface.Image());
}

TEST(VecEditCadPaint, DrawsOnlyVisibleObjects) {
    EditFixture f;
    auto* near = new CountingLine();
    near->SetPoints(TDMatPoint(1000, 1000), TDMatPoint(20000, 10000));
    auto* far = new CountingLine();
    // 300 pixels at 96 dpi are 79375 micrometres. With the 10000 margin this line starts at 80000,
    // just below the lower edge, although its x range fits the width of 105833.
    far->SetPoints(TDMatPoint(90000, 70000), TDMatPoint(95000, 75000));
    f.model.AddObject(near);
    f.model.AddObject(far);
    f.Render();
    // Checked before the plain view below paints the same objects, which may add to the counts.
    EXPECT_EQ(near->Draws, 1);
    EXPECT_EQ(far->Draws, 0);
    // The painted objects are the ones the plain view paints, marks aside.
    const QImage edited = f.surface.Image().copy();
    DrawingSurface plainSurface(QSize(400, 300));
    TDVecView plain(&plainSurface);
    plain.SetModel(&f.model);
    plain.SetMarginX(10000);
    plain.SetMarginY(10000);
    plain.Paint();
    EXPECT_EQ(edited, plainSurface.Image());
}

TEST(VecEditCadHit, TopmostObjectWins) {
    EditFixture f;
    TDGraphicEngineScreen* engine = &f.view.Engine();
    EXPECT_EQ(f.editor.HitTestObjects(engine, 10000, 10000), -1);
    f.model.AddObject(MakeLine(0, 10000, 30000, 10000));
    f.model.AddObject(MakeLine(10000, 0, 10000, 30000));
    // The two lines cross at this point, and the one added later lies on top, so index 1 wins. At
    // 20000, 10000 only the first line passes, which gives 0.
    EXPECT_EQ(f.editor.HitTestObjects(engine, 10000, 10000), 1);
    EXPECT_EQ(f.editor.HitTestObjectsOrHandles(engine, 10000, 10000), 1);
    EXPECT_EQ(f.editor.HitTestObjects(engine, 20000, 10000), 0);
    EXPECT_EQ(f.editor.HitTestObjects(engine, 20000, 20000), -1);
    // An editor without a model has nothing to hit and answers -1 like an empty one.
    TRMVecEditCad unlinked;
    EXPECT_EQ(unlinked.HitTestObjects(engine, 10000, 10000), -1);
}

TEST(VecEditCadHit, SelectedObjectAboveWinsByNodeOrHandle) {
    EditFixture f;
    TDGraphicEngineScreen* engine = &f.view.Engine();
    f.model.AddObject(MakeLine(0, 40000, 60000, 40000));
    f.model.AddObject(MakeLine(20000, 20000, 40000, 40000));
    // The upper line's end node lies on the lower line, its frame corner too.
    EXPECT_EQ(f.editor.HitTestObjects(engine, 40000, 40000), 1);
    // The point lies on the lower line and 20000 away from both ends of the upper one; it touches
    // merely the corner of the upper line's frame, which doesn't count while that line is
    // unselected.
    EXPECT_EQ(f.editor.HitTestObjectsOrHandles(engine, 20000, 40000), 0);
    f.model.GetObject(1)->SetSelected(true);
    EXPECT_EQ(f.editor.HitTestObjectsOrHandles(engine, 20000, 40000), 1);
    // The plain test doesn't consider handles, so selecting the upper line leaves its answer at
    // the lower line.
    EXPECT_EQ(f.editor.HitTestObjects(engine, 20000, 40000), 0);
}

} // namespace
