/*
 * Drives a shown TRMVecView with Qt events and checks what comes out at the other end: the calls
 * its editor gets, the scroll origin of its view, its bars and the pixels on screen. The
 * VecViewWidget fixture sets up the model and the window, and a test then attaches either a
 * recording editor or a CAD editor whose manager runs fake tools. Expected scroll positions and
 * pictures mostly come from a second view without a widget, given the same model, margins and
 * size. The application must exist before the widget, and the editor must go before the widget
 * does.
 */
#include "view/ui/vector_view_widget.h"

#include "../operations/operation_fakes.h"
#include "platform/input/input_codes.h"
#include "platform/input/screen_cursors.h"
#include "qt_app.h"
#include "scroll_bar_parts.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/ui/desktop_pointer.h"
#include "view/vec_edit.h"
#include "view/vec_edit_cad.h"

#include <QCursor>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// What the editor component received, in order.
struct Received {
    // One of "down", "up", "move", "keydown" and "keyup", as the recorder below writes them.
    std::string what;
    // Compared by address, and left out of the printed form.
    TDVecView* view;
    int button; // Qt::MouseButton, or the key code
    // The kState mask of held buttons and modifiers, such as kStateLeft | kStateShift.
    int state;
    // World micrometres for mouse events; the key handlers store 0, 0.
    double x, y;
    // Compares all fields, the doubles exactly, so an expected position has to come from the same
    // conversion as the received one.
    bool operator==(const Received&) const = default;
};

// GoogleTest finds this by argument lookup, both for printing a failed comparison and for
// SCOPED_TRACE(r). Two entries that differ in the view alone print the same.
std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << r.what << " " << r.button << " " << r.state << " " << r.x << "," << r.y;
}

// The overrides don't call the base class, so an event leaves a log entry and has no other effect
// in the editor.
class RecordingEdit : public TRMVecEdit {
public:
    // The button is kept as Qt's own value, where right is 2 and middle is 4. The tools behind a
    // CAD editor get other codes, right 3 and middle 2.
    void MouseDown(TDVecView* view, Qt::MouseButton button, int state, double x,
                   double y) override {
        Log.push_back({"down", view, int(button), state, x, y});
    }
    void MouseUp(TDVecView* view, Qt::MouseButton button, int state, double x, double y) override {
        Log.push_back({"up", view, int(button), state, x, y});
    }
    // A move has no button of its own, so 0 is stored; the buttons held during it are in the
    // state.
    void MouseMove(TDVecView* view, int state, double x, double y) override {
        Log.push_back({"move", view, 0, state, x, y});
    }
    void KeyDown(TDVecView* view, uint16_t& key, int state) override {
        Log.push_back({"keydown", view, key, state, 0, 0});
    }
    void KeyUp(TDVecView* view, uint16_t& key, int state) override {
        Log.push_back({"keyup", view, key, state, 0, 0});
    }
    // Grows in order of arrival. Tests clear it between steps, so that each comparison covers one
    // gesture.
    std::vector<Received> Log;
};

// A widget over a 100 by 80 mm page with 10 mm margins, smaller than the page so that it scrolls
// both ways, with one line on the page.
struct VecViewWidget : testing::Test {
    // Qt needs the application object before the first widget, so the widget is made here and not
    // in a member initializer. The exposure check is an EXPECT because the ASSERT macros return
    // from the function, which a constructor doesn't allow.
    VecViewWidget() {
        EnsureQApplication();
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(100000, 80000));
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(5000, 5000), TDMatPoint(60000, 40000));
        model.AddObject(line);
        widget = std::make_unique<TRMVecView>();
        View().SetModel(&model);
        View().SetMarginX(10000);
        View().SetMarginY(10000);
        // At 96 dots an inch the page alone is about 378 by 302 pixels (100000 / 25400 * 96 and
        // 80000 / 25400 * 96), so it overflows 260 by 220 in both directions even without the
        // margins.
        widget->resize(260, 220);
        widget->show();
        widget->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        widget->setFocus();
    }
    ~VecViewWidget() override {
        // The editor unhooks itself from its views, which must still exist.
        edit.reset();
        widget.reset();
    }

    TDVecView& View() { return widget->View(); }
    QWidget* Client() { return widget->viewport(); }
    QSize ClientSize() { return widget->Surface().Size(); }
    // Replaces the fixture's editor, which deletes the former one. The fixture owns the recorder,
    // so the reference holds until edit is reset again.
    RecordingEdit& Recorder() {
        auto* recorder = new RecordingEdit;
        edit.reset(recorder);
        widget->SetVecEdit(recorder);
        return *recorder;
    }
    // QTest::mouseMove takes neither buttons nor modifiers, so the event is built by hand. A move
    // names no button as its cause; the held ones go into the buttons mask. sendEvent returns
    // after delivery, so the caller can read the log at once.
    void SendMove(QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Client()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, held, modifiers);
        QCoreApplication::sendEvent(Client(), &move);
    }
    // The picture a fresh view of the same size, model, margins and scroll position paints.
    QImage FreshRender() {
        // This view has no editor, so it paints the bare objects. Zoom, grid and background colour
        // aren't carried over: after a test changes one of these, the result is no longer
        // comparable with the widget.
        DrawingSurface surface(ClientSize());
        TDVecView fresh(&surface);
        fresh.SetModel(&model);
        fresh.SetMarginX(10000);
        fresh.SetMarginY(10000);
        fresh.Scroll(false, scTrack, View().Engine().GetScrollX());
        fresh.Scroll(true, scTrack, View().Engine().GetScrollY());
        fresh.Paint();
        // A deep copy, because the surface is local and ends with this function.
        return surface.Image().copy();
    }
    // QImage's comparison also looks at the pixel format, so the grabbed picture is brought to
    // RGB32 before it is held against a surface's image.
    QImage Shown() { return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Members are destroyed in reverse order, so the model declared first outlives the widget
    // whose view was given its address.
    TDVecModel model;
    std::unique_ptr<TRMVecView> widget;
    std::unique_ptr<TRMVecEdit> edit;
};

TEST_F(VecViewWidget, MouseReachesTheEditorInSnappedWorldMicrometresWithItsCodes) {
    RecordingEdit& recorder = Recorder();
    // Scrolled, so that a client position that missed the scroll would show.
    View().Scroll(false, scTrack, 30);
    View().Scroll(true, scTrack, 20);
    // Reads the scroll position at the time of the call. The expected values are worked out after
    // the events, which is right as long as nothing scrolls in between.
    const auto world = [&](QPoint at) { return View().ToWorld(at); };
    const QPoint a(30, 40), b(55, 61), c(70, 12);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::ShiftModifier, a);
    SendMove(b, Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::ControlModifier, b);
    QTest::mousePress(Client(), Qt::RightButton, Qt::AltModifier, c);
    QTest::mouseRelease(Client(), Qt::RightButton, Qt::AltModifier, c);
    TDVecView* v = &View();
    // A press already counts its own button in the state, while a release no longer does: left
    // down with Shift gives kStateLeft | kStateShift, left up with Ctrl gives kStateCtrl alone.
    const std::vector<Received> expected{
        {"down", v, Qt::LeftButton, kStateLeft | kStateShift, world(a).X, world(a).Y},
        {"move", v, 0, kStateLeft | kStateCtrl, world(b).X, world(b).Y},
        {"up", v, Qt::LeftButton, kStateCtrl, world(b).X, world(b).Y},
        {"down", v, Qt::RightButton, kStateRight | kStateAlt, world(c).X, world(c).Y},
        {"up", v, Qt::RightButton, kStateAlt, world(c).X, world(c).Y},
    };
    EXPECT_EQ(recorder.Log, expected);
    // The point is the client's pixel in world micrometres: 96 dots an inch at zoom 1.
    const double pixel = 25400.0 / 96;
    // Taking the difference to pixel 0, 0 cancels scroll and margin. 30 pixels of 264.58
    // micrometres make 7937.5, and 40 make 10583.3; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(world(a).X - world(QPoint(0, 0)).X, 30 * pixel, 1);
    EXPECT_NEAR(world(a).Y - world(QPoint(0, 0)).Y, 40 * pixel, 1);

    // With the grid used, every position is snapped.
    View().SetUseGrid(true);
    View().SetGridSpacing(10000);
    // A spacing of 10000 in 10 divisions gives a step of 1000 micrometres, which is why the
    // remainders below are taken by 1000.
    View().SetGridDivisions(10);
    recorder.Log.clear();
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, a);
    SendMove(b, Qt::LeftButton, Qt::NoModifier);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, b);
    // Must stop the test on failure, since Log[0] is read further down.
    ASSERT_EQ(recorder.Log.size(), 3u);
    for (const Received& r : recorder.Log) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(std::fmod(r.x, 1000), 0);
        EXPECT_DOUBLE_EQ(std::fmod(r.y, 1000), 0);
    }
    // Takes the raw pixel through the engine and then through Snap, a separate way to the expected
    // point that doesn't go through ToWorld.
    TDGraphicEngineScreen& e = View().Engine();
    const TDMatPoint snapped =
        View().Snap(TDMatPoint(e.DeviceToWorldX(a.x()), e.DeviceToWorldY(a.y())));
    EXPECT_DOUBLE_EQ(recorder.Log[0].x, snapped.X);
    EXPECT_DOUBLE_EQ(recorder.Log[0].y, snapped.Y);
}

TEST_F(VecViewWidget, DoubleClickArrivesAsASecondPress) {
    RecordingEdit& recorder = Recorder();
    const QPoint at(12, 7);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, at);
    // Qt reports the second press of a double click as MouseButtonDblClick instead of a press. If
    // the widget dropped it, the editor would get two releases for one press.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), Client()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Client(), &dbl);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, at);
    std::vector<std::string> kinds;
    for (const Received& r : recorder.Log)
        kinds.push_back(r.what);
    EXPECT_EQ(kinds, (std::vector<std::string>{"down", "up", "down", "up"}));
}

// Through the CAD editor to the current tool of a manager: the tools' button and modifier codes.
TEST_F(VecViewWidget, ToolsReceiveTheirButtonAndModifierCodes) {
    // The log and the scripts are reached through free functions and outlive a test, so they are
    // cleared at the start and again at the end.
    EventLog().clear();
    Scripts().clear();
    auto* cad = new TRMVecEditCad;
    edit.reset(cad);
    cad->SetModel(&model);
    widget->SetVecEdit(cad);
    // A tool in the middle of a gesture takes presses, moves and releases.
    Scripts()[kToolSelectMoveNodeObject].InitialState = kOperationInProgress;
    // The manager gets the address of this registry, so the registry is declared first and lives
    // longer.
    const TDViewOperationRegistry tools = FakeTools();
    auto manager = std::make_unique<TDViewOperationManager>(&model, cad, &tools);
    // Drops whatever the manager's construction logged, leaving just the events of the gestures.
    EventLog().clear();
    const QPoint at(40, 30);
    const TDMatPoint w = View().ToWorld(at);
    // The fake tools log whole numbers, so the world position is cut to int here too. An expected
    // entry reads: event, tool id, button code, modifier code, x, y.
    const std::string where = " " + std::to_string(int(w.X)) + " " + std::to_string(int(w.Y));
    const std::string tool = std::to_string(kToolSelectMoveNodeObject);
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int buttonCode, modifierCode;
    };
    // Buttons are numbered left 1, middle 2, right 3. The modifier code isn't a mask: Shift is 1,
    // Ctrl 2 and Alt 4, but Shift with Ctrl gives 1, not 3.
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0},
        {Qt::MiddleButton, Qt::AltModifier, 2, 4},
        {Qt::RightButton, Qt::ControlModifier, 3, 2},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonCode);
        EventLog().clear();
        QTest::mousePress(Client(), c.button, c.modifiers, at);
        SendMove(at, c.button, c.modifiers);
        QTest::mouseRelease(Client(), c.button, c.modifiers, at);
        const std::string codes =
            " " + std::to_string(c.buttonCode) + " " + std::to_string(c.modifierCode);
        EXPECT_EQ(EventLog(), (std::vector<std::string>{"down " + tool + codes + where,
                                                        "move " + tool + codes + where,
                                                        "up " + tool + codes + where}));
    }
    // Left and right held on a move: the left button's code.
    EventLog().clear();
    SendMove(at, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"move " + tool + " 1 0" + where});
    EXPECT_EQ(cad->GetLastView(), &View());
    manager.reset(); // it detaches from the editor
    EventLog().clear();
    Scripts().clear();
}

TEST_F(VecViewWidget, KeysArriveAsVirtualKeyCodes) {
    RecordingEdit& recorder = Recorder();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // The keypad modifier decides between two codes for the same Qt key: minus is 109 on the
    // keypad and 0xBD on the main block.
    const Case cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, 46},     {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Space, Qt::NoModifier, 32},      {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109}, {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Up, Qt::NoModifier, 38},         {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Right, Qt::NoModifier, 39},      {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_F5, Qt::NoModifier, 0x74},       {Qt::Key_Minus, Qt::NoModifier, 0xBD},
    };
    // Taken before the loop, since the arrow keys among the cases are the ones that would move a
    // scroll area; compared at the end of the test.
    const int32_t scrollX = View().Engine().GetScrollX(), scrollY = View().Engine().GetScrollY();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        recorder.Log.clear();
        // Keys go to the widget itself, unlike the mouse events, which go to its viewport.
        QTest::keyClick(widget.get(), c.key, c.modifiers);
        // The state is 0 for the keypad cases as well, so the keypad modifier doesn't enter the
        // mask.
        EXPECT_EQ(recorder.Log, (std::vector<Received>{{"keydown", &View(), c.code, 0, 0, 0},
                                                       {"keyup", &View(), c.code, 0, 0, 0}}));
    }
    // Modifiers come as the state mask; Shift itself is a key, pressed before and released after.
    recorder.Log.clear();
    // With a modifier given, QTest also sends the modifier key's own press and release, hence four
    // entries. Shift (0x10) already counts in the state of its own press and is gone from that of
    // its release.
    QTest::keyClick(widget.get(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(recorder.Log, (std::vector<Received>{{"keydown", &View(), 0x10, 1, 0, 0},
                                                   {"keydown", &View(), 46, 1, 0, 0},
                                                   {"keyup", &View(), 46, 1, 0, 0},
                                                   {"keyup", &View(), 0x10, 0, 0, 0}}));
    // The arrow and page keys never move the view.
    QTest::keyClick(widget.get(), Qt::Key_PageDown);
    EXPECT_EQ(View().Engine().GetScrollX(), scrollX);
    EXPECT_EQ(View().Engine().GetScrollY(), scrollY);
}

// The bar actions against a twin view of the same size and page, handed the codes directly.
struct ScrollActions : VecViewWidget {
    QScrollBar* Bar(bool vertical) {
        return vertical ? widget->verticalScrollBar() : widget->horizontalScrollBar();
    }
    int32_t Scroll(bool vertical) {
        return vertical ? View().Engine().GetScrollY() : View().Engine().GetScrollX();
    }
    // Where the twin goes from the same start on the code.
    int32_t Expected(bool vertical, int start, int code, int track = 0) {
        // The twin has no bars, so the result shows what the scroll code does by itself. It is
        // first tracked to the start, then given the code; the other direction stays at 0.
        DrawingSurface surface(ClientSize());
        TDVecView twin(&surface);
        twin.SetModel(&model);
        twin.SetMarginX(10000);
        twin.SetMarginY(10000);
        twin.Scroll(vertical, scTrack, start);
        twin.Scroll(vertical, code, track);
        return vertical ? twin.Engine().GetScrollY() : twin.Engine().GetScrollX();
    }
};

TEST_F(ScrollActions, EveryBarActionMovesTheOriginByItsScrollCode) {
    struct Case {
        QAbstractSlider::SliderAction action;
        TDScrollCode code;
    };
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepSub, scLineUp},
        {QAbstractSlider::SliderSingleStepAdd, scLineDown},
        {QAbstractSlider::SliderPageStepSub, scPageUp},
        {QAbstractSlider::SliderPageStepAdd, scPageDown},
        {QAbstractSlider::SliderToMinimum, scTop},
        {QAbstractSlider::SliderToMaximum, scBottom},
    };
    // Lies away from the start so that the backward actions have somewhere to go. The ASSERT in
    // the loop makes sure the view took it unclamped, and the EXPECT_NE that a case can't pass by
    // standing still.
    constexpr int kStart = 60;
    for (const bool vertical : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << vertical << " " << c.code);
            View().Scroll(vertical, scTrack, kStart);
            ASSERT_EQ(Scroll(vertical), kStart);
            Bar(vertical)->triggerAction(c.action);
            const int32_t expected = Expected(vertical, kStart, c.code);
            EXPECT_NE(expected, kStart);
            EXPECT_EQ(Scroll(vertical), expected);
            // The other way stays; the bar shows the new origin.
            EXPECT_EQ(Bar(vertical)->value(), expected);
            // QAbstractSlider takes its value from the slider position once the handlers of
            // actionTriggered have returned. Both therefore have to end on the view's origin, or
            // the bar would jump away from the picture.
            EXPECT_EQ(Bar(vertical)->sliderPosition(), expected);
        }
    // A line is (n - n / 10) / 8 pixels of the client's n.
    View().Scroll(false, scTop, 0);
    Bar(false)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // With n = 245, for example, n * 100 / 1000 is 24 and (245 - 24) / 8 is 27; both divisions cut
    // the fraction.
    const int n = ClientSize().width();
    EXPECT_EQ(Scroll(false), (n - n * 100 / 1000) / 8);
}

TEST_F(ScrollActions, BarsShowTheScrollAreaTheClientAndTheOrigin) {
    // Read before the zoom, because the last check compares the new range with this old area.
    const QSize area = View().ScrollArea(), client = ClientSize();
    ASSERT_GT(area.width(), client.width());
    ASSERT_GT(area.height(), client.height());
    View().Scroll(true, scTrack, 25);
    // The origin can go as far as the point where the area's last pixel meets the client's edge:
    // an area of 450 and a client of 250 would give a maximum of 200.
    EXPECT_EQ(Bar(false)->maximum(), area.width() - client.width());
    EXPECT_EQ(Bar(false)->pageStep(), client.width());
    EXPECT_EQ(Bar(true)->maximum(), area.height() - client.height());
    EXPECT_EQ(Bar(true)->pageStep(), client.height());
    EXPECT_EQ(Bar(true)->value(), 25);
    // A zoom grows the area, and the bars follow.
    View().SetZoom(nullptr, 2.0);
    EXPECT_EQ(Bar(false)->maximum(), View().ScrollArea().width() - client.width());
    EXPECT_GT(Bar(false)->maximum(), area.width() - client.width());
}

TEST_F(ScrollActions, ArrowClickScrollsALineAndTheEndOfScrollingChangesNothing) {
    QScrollBar* bar = Bar(true);
    const QPoint down = ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, down);
    // Released at once, before the bar's auto-repeat can add more steps. The view still stands at
    // 0, the start handed to the twin.
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, down);
    EXPECT_EQ(Scroll(true), Expected(true, 0, scLineDown));
    EXPECT_EQ(bar->value(), Scroll(true));
}

TEST_F(ScrollActions, ThumbDragMovesTheOriginToTheThumb) {
    QScrollBar* bar = Bar(false);
    const QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(bar, thumb + QPoint(40, 0));
    // The bar scales the thumb's travel to its range, so 40 pixels of mouse needn't mean a scroll
    // of 40. The position is read from the bar instead of being computed.
    const int tracked = bar->sliderPosition();
    EXPECT_GT(tracked, 0);
    EXPECT_EQ(Scroll(false), tracked); // followed while tracking
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(40, 0));
    EXPECT_EQ(Scroll(false), tracked);
    EXPECT_EQ(bar->value(), tracked);
    EXPECT_EQ(bar->sliderPosition(), tracked);
}

TEST_F(ScrollActions, TheWheelIsNotTaken) {
    // Away from the start, so a scroll in either direction would show.
    View().Scroll(true, scTrack, 30);
    QWheelEvent wheel(QPointF(20, 20), Client()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Client(), &wheel);
    EXPECT_EQ(Scroll(true), 30);
    EXPECT_EQ(Bar(true)->value(), 30);
}

TEST_F(VecViewWidget, ResizeHandsTheViewItsClientSizeAndClampsWhenItGrows) {
    // At the far end a larger client leaves the old origin out of range. With an area of 450, a
    // client growing from 250 to 350 has to pull the origin back from 200 to 100.
    View().Scroll(false, scBottom, 0);
    View().Scroll(true, scBottom, 0);
    const QSize area = View().ScrollArea();
    widget->resize(360, 300);
    // Delivers the events still pending after the resize before the client's size is read.
    QCoreApplication::processEvents();
    const QSize client = ClientSize();
    EXPECT_EQ(client, Client()->size());
    EXPECT_EQ(View().Engine().GetScrollX(), area.width() - client.width());
    EXPECT_EQ(View().Engine().GetScrollY(), area.height() - client.height());
    EXPECT_EQ(widget->horizontalScrollBar()->pageStep(), client.width());
    EXPECT_EQ(widget->verticalScrollBar()->maximum(), area.height() - client.height());
    // The resized view is painted whole.
    widget->viewport()->repaint();
    EXPECT_EQ(Shown(), FreshRender());
}

TEST_F(VecViewWidget, PaintShowsTheSurface) {
    // repaint() paints before it returns, where update() would wait for the event loop.
    widget->viewport()->repaint();
    const QImage fresh = FreshRender();
    // The surface and the screen are checked apart, which tells a wrong drawing from a wrong
    // transfer to the viewport.
    EXPECT_EQ(widget->Surface().Image(), fresh);
    EXPECT_EQ(Shown(), fresh);
    // A change the view repaints for reaches the screen.
    View().SetBackgroundColor(0x00FF00);
    View().Scroll(true, scPageDown, 0);
    widget->viewport()->repaint();
    const QImage changed = Shown();
    EXPECT_NE(changed, fresh);
    // pixel() returns the alpha byte too, so it is masked off. Green sits in the middle byte and
    // reads the same with red at either end.
    EXPECT_EQ(changed.pixel(0, 0) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(changed, widget->Surface().Image());
}

TEST_F(VecViewWidget, ObjectsArePaintedThroughTheEditor) {
    auto* cad = new TRMVecEditCad;
    edit.reset(cad);
    cad->SetModel(&model);
    widget->SetVecEdit(cad);
    EXPECT_EQ(cad->GetView(0), &View());
    widget->viewport()->repaint();
    // The reference has no editor, so equality means that an unselected object looks the same
    // whether the editor or the plain view draws it.
    EXPECT_EQ(Shown(), FreshRender());
    // The editor draws the selection's marks: the picture differs from the bare objects'.
    model.GetObject(0)->SetSelected(true);
    View().Redraw();
    widget->viewport()->repaint();
    EXPECT_NE(Shown(), FreshRender());
}

TEST_F(VecViewWidget, CursorMarkLeavesWithThePointer) {
    // The pointer belongs to the whole desktop, so the place it had is put back at the end.
    const QPoint before = QCursor::pos();
    const QPoint at(50, 50);
    QCursor::setPos(Client()->mapToGlobal(at));
    QTest::mouseMove(Client(), at);
    ASSERT_TRUE(View().IsCursorMarkShown());
    // qWait keeps the event loop running, and three intervals give the widget's timer time to
    // fire. The mark has to survive this while the pointer rests over the view.
    QTest::qWait(3 * TRMVecView::kTimerInterval);
    EXPECT_TRUE(View().IsCursorMarkShown()); // still over the view
    QCursor::setPos(widget->mapToGlobal(QPoint(widget->width() + 40, widget->height() + 40)));
    QTest::qWait(3 * TRMVecView::kTimerInterval);
    EXPECT_FALSE(View().IsCursorMarkShown());
    // The mark is erased: the surface is the plain view again.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), FreshRender());
    QCursor::setPos(before);
}

TEST_F(VecViewWidget, PointerIsOverTheClientOnlyWhereNoOtherWindowCoversIt) {
    const QPoint before = QCursor::pos();
    const QPoint inside = Client()->mapToGlobal(QPoint(30, 30));
    QCursor::setPos(inside);
    EXPECT_TRUE(PointerIsOver(Client()));
    QCursor::setPos(Client()->mapToGlobal(QPoint(-3, 30)));
    EXPECT_FALSE(PointerIsOver(Client()));
    // Another window above the view.
    QWidget cover;
    // The cover starts 10 pixels above and to the left of the point and is 40 wide and high, so
    // the point lies well inside it. Having no parent, it is a window of its own.
    cover.setGeometry(QRect(inside - QPoint(10, 10), QSize(40, 40)));
    cover.show();
    cover.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    QCursor::setPos(inside);
    EXPECT_FALSE(PointerIsOver(Client()));
    cover.hide();
    // The pointer hasn't moved since the last check, so the answer has to follow the windows as
    // they are now.
    EXPECT_TRUE(PointerIsOver(Client()));
    QCursor::setPos(before);
}

TEST_F(VecViewWidget, TheClientShowsTheCursorOfTheCurrentSlot) {
    // Two steps lead to the shape: slot 3 of the view names cursor 41, and 41 is registered here
    // as the cross. The registration lies outside the fixture, so the test undoes it at the end.
    SetScreenCursor(41, QCursor(Qt::CrossCursor));
    View().SetCursorShape(3, 41);
    View().SetCursor(3);
    QTest::mouseMove(Client(), QPoint(20, 20));
    EXPECT_EQ(Client()->cursor().shape(), Qt::CrossCursor);
    View().SetCursor(0);
    QTest::mouseMove(Client(), QPoint(22, 20));
    EXPECT_EQ(Client()->cursor().shape(), Qt::ArrowCursor);
    // A slot the editor sets while it handles a press shows before the next move.
    struct SlotOnPress : RecordingEdit {
        // Slot 0 with its arrow was current before the press, so a cross afterwards can only come
        // from this call.
        void MouseDown(TDVecView* view, Qt::MouseButton, int, double, double) override {
            view->SetCursor(3);
        }
    };
    auto* editor = new SlotOnPress;
    edit.reset(editor);
    widget->SetVecEdit(editor);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(22, 20));
    EXPECT_EQ(Client()->cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(22, 20));
    ResetScreenCursor(41);
}

} // namespace
