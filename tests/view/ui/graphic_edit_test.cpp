/*
 * Exercises a widget that draws into its own surface image and hands paint, scroll, key, mouse and
 * focus events to handlers assigned by its user. Invalidation gathers a region, Update passes it
 * to OnPaint, and the viewport shows the resulting image. Scroll bars only ask for a position and
 * stay put unless the program sets them. GraphicEdit opens a real window for this; ScrollCodes
 * adds recorded scroll requests, and DrawingWindow adds a view transform that works through the
 * widget's drawing window. The final test needs no widget and moves the system cursor.
 */
#include "view/ui/graphic_edit.h"

#include "marking/text/editor_drawing.h"
#include "marking/text/glide_cursor.h"
#include "marking/text/view_transform.h"
#include "view/ui/desktop_pointer.h"

#include "platform/input_codes.h"
#include "platform/screen_cursors.h"
#include "platform/ui/caret_overlay.h"
#include "qt_app.h"
#include "scroll_bar_parts.h"

#include <QCursor>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Reads the surface image, not the screen, so whatever is laid over it, such as the caret, does
// not show here. The mask drops the alpha byte, leaving 0xRRGGBB.
QRgb Pixel(const TDGraphicEdit& edit, int x, int y) {
    return const_cast<TDGraphicEdit&>(edit).Surface().Image().pixel(x, y) & 0xFFFFFFu;
}

// Renders the viewport as the user sees it, caret included. Comparing it with Pixel tells what is
// in the image from what is only laid over it.
QImage Shot(TDGraphicEdit& edit) {
    return edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window holding the drawing surface and a line edit to take the focus away to.
struct GraphicEdit : testing::Test {
    GraphicEdit() {
        // Qt allows no widget to be created before the application object exists.
        EnsureQApplication();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        edit = new TDGraphicEdit(window.get());
        layout->addWidget(other);
        layout->addWidget(edit);
        window->resize(300, 260);
        window->show();
        window->activateWindow();
        // EXPECT rather than ASSERT, because the fatal gtest macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Without it the first paint of a test would still carry the whole view, and tests that
        // compare the painted region or count paints would fail.
        edit->Update(); // the first paint, of the whole view
    }

    // Draws straight into the surface without invalidating anything, so OnPaint does not run and a
    // test gets a known background.
    void Fill(COLORREF color) {
        const QSize size = edit->Surface().Size();
        edit->Surface().FillRect(RECT{0, 0, size.width(), size.height()}, color);
    }

    std::unique_ptr<QWidget> window;
    // Both widgets are children of window, which deletes them. A test may still delete edit
    // itself, since a destroyed child removes itself from its parent.
    QLineEdit* other;
    TDGraphicEdit* edit;
};

TEST_F(GraphicEdit, SurfaceHasTheViewportSizeAndFollowsIt) {
    EXPECT_EQ(edit->Surface().Size(), edit->viewport()->size());
    std::vector<int> resizes;
    std::vector<QRegion> painted;
    edit->OnResize = [&](int type) { resizes.push_back(type); };
    edit->OnPaint = [&](const TDPaintInfo& info) { painted.push_back(info.Region); };
    window->resize(340, 300);
    // Lets the layout pass the window's new size on to the widget; only then are there a new
    // viewport size and a resize notice to check.
    QCoreApplication::processEvents();
    edit->Update();
    EXPECT_EQ(edit->Surface().Size(), edit->viewport()->size());
    EXPECT_EQ(resizes, std::vector<int>{0});
    // The resized view is painted whole.
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.back(), QRegion(edit->viewport()->rect()));
}

TEST_F(GraphicEdit, ResolutionIsTheLogicalDpi) {
    // The pixel numbers in the DrawingWindow tests rest on this value: an inch of 25400 units
    // comes out as 96 pixels there.
    EXPECT_EQ(edit->DpiX(), 96);
    EXPECT_EQ(edit->DpiY(), 96);
}

TEST_F(GraphicEdit, DisplayChangeReportsDepthAndScreenSize) {
    std::vector<std::vector<int>> changes;
    edit->OnDisplayChange = [&](int bits, int x, int y) { changes.push_back({bits, x, y}); };
    QScreen* screen = window->windowHandle()->screen();
    ASSERT_NE(screen, nullptr);
    // The signal is raised by hand with the geometry the screen already has, so the widget must
    // report on the signal itself and not only when a size differs.
    Q_EMIT screen->geometryChanged(screen->geometry());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::vector<int>{screen->depth(), screen->geometry().width(),
                                            screen->geometry().height()}));
}

TEST_F(GraphicEdit, PaintGetsTheInvalidRegionAsClipAndItsBoundsAsRcPaint) {
    Fill(RGB(0, 0, 255));
    std::vector<TDPaintInfo> paints;
    QRegion clipSeen;
    edit->OnPaint = [&](const TDPaintInfo& info) {
        paints.push_back(info);
        // Read inside the handler because the clip exists only while the paint runs; the state
        // saved afterwards is no longer clipped.
        clipSeen = info.Surface->ClipArea();
        // Draws everywhere; only the invalid region may change.
        const QSize size = info.Surface->Size();
        info.Surface->SelectBrush({platform::BS_SOLID, kRed});
        info.Surface->SelectPen({platform::PS_NULL, 1, 0});
        // With a null pen a GDI rectangle ends one pixel earlier on the right and at the bottom,
        // so one is added to reach the last column and row.
        info.Surface->Rectangle(0, 0, size.width() + 1, size.height() + 1);
    };
    const platform::SurfaceState before = edit->Surface().SaveState();
    edit->Invalidate(QRect(10, 10, 20, 20));
    // The second call adds to the region instead of replacing it, and the one Update that follows
    // gives a single paint for both rectangles.
    edit->Invalidate(QRect(50, 40, 10, 10));
    edit->Update();
    ASSERT_EQ(paints.size(), 1u);
    const QRegion expected = QRegion(10, 10, 20, 20) + QRegion(50, 40, 10, 10);
    EXPECT_EQ(paints[0].Region, expected);
    EXPECT_EQ(clipSeen, expected);
    EXPECT_EQ(paints[0].rcPaint.left, 10);
    EXPECT_EQ(paints[0].rcPaint.top, 10);
    // Right and bottom are exclusive: 50 + 10 = 60 and 40 + 10 = 50. The last pixel painted is
    // therefore (59, 49), which is checked below.
    EXPECT_EQ(paints[0].rcPaint.right, 60);
    EXPECT_EQ(paints[0].rcPaint.bottom, 50);
    EXPECT_EQ(Pixel(*edit, 10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(*edit, 59, 49), 0xFF0000u);
    EXPECT_EQ(Pixel(*edit, 40, 20), 0x0000FFu); // inside rcPaint, outside the region
    EXPECT_EQ(Pixel(*edit, 100, 100), 0x0000FFu);
    // The editor's device state is as it left it, the paint's clip gone.
    const platform::SurfaceState after = edit->Surface().SaveState();
    EXPECT_FALSE(after.clipped);
    // The brush and pen selected in the handler outlive the paint; only the clip is taken back.
    // Editor code may rely on a selection made in an earlier paint.
    EXPECT_EQ(after.brush.color, kRed);
    EXPECT_EQ(before.pen, platform::SurfacePen{});
    EXPECT_EQ(after.pen.style, platform::PS_NULL);
    // The region is spent: a paint without new invalidation only shows the image.
    EXPECT_TRUE(edit->InvalidRegion().isEmpty());
    edit->viewport()->repaint();
    EXPECT_EQ(paints.size(), 1u);
    EXPECT_EQ(Shot(*edit).pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(GraphicEdit, DrawingOutsidePaintIsShownWithoutRepainting) {
    int paints = 0;
    edit->OnPaint = [&](const TDPaintInfo&) { ++paints; };
    edit->Surface().FillRect(RECT{5, 5, 25, 15}, kRed);
    QCoreApplication::processEvents();
    const QImage shot = Shot(*edit);
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
    // The filled rectangle ends before x = 25, so this pixel still has the white of the fixture's
    // first paint, which ran without a handler.
    EXPECT_EQ(shot.pixel(25, 5) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(paints, 0);
}

// Without OnPaint the widget clears the invalid area to white. With a handler, even an empty one,
// it leaves the old pixels, so a handler has to paint its own background.
TEST_F(GraphicEdit, InvalidAreaIsErasedWhiteOnlyWithoutPaintHandler) {
    struct Case {
        bool handler;
        QRgb inside;
    };
    for (const Case& c : {Case{false, 0xFFFFFFu}, Case{true, 0xFF0000u}}) {
        SCOPED_TRACE(c.handler);
        // The widget is shared by both cases, so the handler is reset before each one.
        edit->OnPaint = nullptr;
        if (c.handler)
            edit->OnPaint = [](const TDPaintInfo&) {};
        Fill(kRed);
        edit->Invalidate(QRect(20, 20, 30, 10));
        edit->Update();
        EXPECT_EQ(Pixel(*edit, 20, 20), c.inside);
        EXPECT_EQ(Pixel(*edit, 49, 29), c.inside);
        // The invalid area covers x from 20 to 49 and y from 20 to 29. The pixels at 50 and 19 lie
        // just outside it and keep the red fill.
        EXPECT_EQ(Pixel(*edit, 50, 29), 0xFF0000u);
        EXPECT_EQ(Pixel(*edit, 19, 20), 0xFF0000u);
    }
}

// One scroll request as a handler received it. The position is copied out of the reference
// parameter at the time of the call.
struct Scrolled {
    bool vertical;
    TDScrollCode code;
    int position;
};

struct ScrollCodes : GraphicEdit {
    ScrollCodes() {
        for (QScrollBar* bar : {edit->verticalScrollBar(), edit->horizontalScrollBar()}) {
            // The range comes before the value, since Qt clamps a value to the range in force.
            bar->setRange(0, 100);
            bar->setPageStep(10);
            bar->setSingleStep(1);
            bar->setValue(50);
        }
        // The recording handlers leave the position untouched and do not set the bar, so in these
        // tests a bar must stay at 50 whatever is asked.
        edit->OnScrollVertical = [this](TDScrollCode code, int& position) {
            got.push_back({true, code, position});
        };
        edit->OnScrollHorizontal = [this](TDScrollCode code, int& position) {
            got.push_back({false, code, position});
        };
    }

    std::vector<Scrolled> got;
};

TEST_F(ScrollCodes, EveryBarActionGivesItsCodeAndTheBarStays) {
    struct Case {
        QAbstractSlider::SliderAction action;
        TDScrollCode code;
        int position;
    };
    // The positions follow from the fixture's bars, which stand at 50: one line is 1, one page is
    // 10, and the ends are 0 and 100.
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepSub, scLineUp, 49},
        {QAbstractSlider::SliderSingleStepAdd, scLineDown, 51},
        {QAbstractSlider::SliderPageStepSub, scPageUp, 40},
        {QAbstractSlider::SliderPageStepAdd, scPageDown, 60},
        {QAbstractSlider::SliderToMinimum, scTop, 0},
        {QAbstractSlider::SliderToMaximum, scBottom, 100},
    };
    for (const bool vertical : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << vertical << " " << c.code);
            QScrollBar* bar = vertical ? edit->verticalScrollBar() : edit->horizontalScrollBar();
            got.clear();
            bar->triggerAction(c.action);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].vertical, vertical);
            EXPECT_EQ(got[0].code, c.code);
            EXPECT_EQ(got[0].position, c.position);
            EXPECT_EQ(bar->value(), 50);
            // Qt moves the slider position before it takes it over as the value. Checking the
            // value alone would miss a thumb left displaced.
            EXPECT_EQ(bar->sliderPosition(), 50);
        }
}

TEST_F(ScrollCodes, TheEditorMovesTheBar) {
    QScrollBar* bar = edit->verticalScrollBar();
    // Replaces the recording handler. The bar set from within the handler must keep 60, that is 50
    // plus a page of 10, and not be put back to 50 when the handler returns.
    edit->OnScrollVertical = [bar](TDScrollCode, int& position) { bar->setValue(position); };
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 60);
    EXPECT_EQ(bar->sliderPosition(), 60);
}

TEST_F(ScrollCodes, ArrowClickGivesLineThenEndScroll) {
    QScrollBar* bar = edit->verticalScrollBar();
    // Where an arrow lies depends on the style, so its place is looked up instead of written as
    // pixels.
    const QPoint down = ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, down);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, down);
    // The press asks for the line step and the release ends the scroll. Releasing at once keeps
    // the button's auto-repeat from adding further steps.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, scLineDown);
    EXPECT_EQ(got[0].position, 51);
    EXPECT_EQ(got[1].code, scEndScroll);
    EXPECT_EQ(bar->value(), 50);

    got.clear();
    QScrollBar* across = edit->horizontalScrollBar();
    const QPoint left = ScrollBarPart(across, QStyle::SC_ScrollBarSubLine).center();
    QTest::mousePress(across, Qt::LeftButton, Qt::NoModifier, left);
    QTest::mouseRelease(across, Qt::LeftButton, Qt::NoModifier, left);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].vertical);
    EXPECT_EQ(got[0].code, scLineUp);
    EXPECT_EQ(got[1].code, scEndScroll);
    EXPECT_EQ(across->value(), 50);
}

TEST_F(ScrollCodes, PageClickGivesPageThenEndScroll) {
    QScrollBar* bar = edit->verticalScrollBar();
    const QRect page = ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage);
    ASSERT_FALSE(page.isEmpty());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, page.center());
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, page.center());
    // Only the first and the last request are fixed here; the number of page steps between them is
    // left open.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.front().code, scPageDown);
    EXPECT_EQ(got.front().position, 60);
    EXPECT_EQ(got.back().code, scEndScroll);
    EXPECT_EQ(bar->value(), 50);
}

TEST_F(ScrollCodes, ThumbDragTracksThenReleasesAtItsPositionThenEnds) {
    QScrollBar* bar = edit->verticalScrollBar();
    const QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(bar, thumb + QPoint(0, 30));
    EXPECT_EQ(bar->value(), 50); // the thumb moved, the value did not
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(0, 30));
    // At least one track, the final position and the end. This also keeps the index got.size() - 3
    // used below within range.
    ASSERT_GE(got.size(), 3u);
    // Runs over all requests but the last two. Written as i + 2 < size, the condition involves no
    // unsigned subtraction.
    for (size_t i = 0; i + 2 < got.size(); ++i)
        EXPECT_EQ(got[i].code, scTrack) << i;
    const Scrolled& released = got[got.size() - 2];
    EXPECT_EQ(released.code, scPosition);
    EXPECT_GT(released.position, 50);
    // The release must ask for the same position as the last track, so an editor that follows the
    // tracking does not jump when the thumb is let go.
    EXPECT_EQ(released.position, got[got.size() - 3].position);
    EXPECT_EQ(got.back().code, scEndScroll);
    // Nobody set the bar: it stands where it stood.
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(bar->sliderPosition(), 50);
}

TEST_F(ScrollCodes, WheelAsksForAPositionAndTheBarStays) {
    QWidget* view = edit->viewport();
    // A delta of -120 is one notch towards the user, which scrolls down. How far a notch goes
    // depends on the system's settings, so only the direction is checked below.
    QWheelEvent wheel(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].vertical);
    EXPECT_EQ(got[0].code, scTrack);
    EXPECT_GT(got[0].position, 50);
    EXPECT_EQ(edit->verticalScrollBar()->value(), 50);
    EXPECT_EQ(edit->verticalScrollBar()->sliderPosition(), 50);
}

TEST_F(GraphicEdit, KeysDoNotMoveTheBars) {
    edit->verticalScrollBar()->setRange(0, 100);
    edit->verticalScrollBar()->setValue(50);
    edit->setFocus();
    std::vector<std::pair<int, int>> downs, ups;
    std::u16string typed;
    edit->OnKeyDown = [&](int key, int state) { downs.push_back({key, state}); };
    edit->OnKeyUp = [&](int key, int state) { ups.push_back({key, state}); };
    edit->OnKeyPress = [&](char16_t c) { typed += c; };
    // The key handlers receive Windows virtual key codes, not Qt's: Down is 0x28, Page Down 0x22,
    // Shift 0x10 and A 0x41.
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_A, Qt::NoModifier);
    // Shift itself is a key, pressed before and released after the key it modifies.
    EXPECT_EQ(downs,
              (std::vector<std::pair<int, int>>{{0x28, 0}, {0x10, 1}, {0x22, 1}, {0x41, 0}}));
    // Shift's own release reports state 0, because it no longer counts as held, while its press
    // already reported 1.
    EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{0x28, 0}, {0x22, 1}, {0x10, 0}, {0x41, 0}}));
    // Only A produces a character, and in lower case, although its key code 0x41 is the same with
    // or without Shift.
    EXPECT_EQ(typed, u"a");
    EXPECT_EQ(edit->verticalScrollBar()->value(), 50);
}

TEST_F(GraphicEdit, PressTakesTheFocusBeforeTheMouseDown) {
    // The focus has to be elsewhere first, or the press would have nothing to take and OnSetFocus
    // would not run.
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    std::vector<std::string> seen;
    platform::WindowHandle lost = 0;
    edit->OnSetFocus = [&](platform::WindowHandle from) {
        lost = from;
        seen.push_back("focus");
    };
    edit->OnMouseDown = [&](int button, int state, int x, int y) {
        seen.push_back("down " + std::to_string(button) + " " + std::to_string(state) + " " +
                       std::to_string(x) + "," + std::to_string(y));
    };
    QTest::mousePress(edit->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
    EXPECT_TRUE(edit->hasFocus());
    // Both handlers write to one list, so their order is checked too. The state 65 is the right
    // button's 64 plus 1 for Shift.
    EXPECT_EQ(seen, (std::vector<std::string>{"focus", "down 64 65 30,40"}));
    EXPECT_EQ(lost, platform::HandleOf(other));
    QTest::mouseRelease(edit->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
}

TEST_F(GraphicEdit, DoubleClickArrivesAsPressThenDoubleClick) {
    std::vector<std::string> seen;
    edit->OnMouseDown = [&](int button, int, int x, int y) {
        seen.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," +
                       std::to_string(y));
    };
    edit->OnMouseUp = [&](int, int, int, int) { seen.push_back("up"); };
    edit->OnDblClick = [&] { seen.push_back("dbl"); };
    // What the toolkit sends for a double click: press, release, double click, release.
    QWidget* view = edit->viewport();
    const QPoint at(12, 7);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    // Qt sends this event in place of the second press. The widget has to report a press of its
    // own before OnDblClick, or an editor would see a release without its press.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), view->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &dbl);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 16 12,7", "up", "down 16 12,7", "dbl", "up"}));
}

TEST_F(GraphicEdit, CaretIsHiddenDuringPaintAndNeverInTheImage) {
    auto& caret = platform::InstallCaretOverlayService();
    edit->setFocus();
    // Two pixels wide and twelve high, placed at (20, 10) by the next call, the caret covers x 20
    // to 21 and y 10 to 21. So (21, 21) is its last pixel and (22, 10) is beside it.
    ASSERT_TRUE(caret.CreateCaret(edit->Handle(), 2, 12));
    ASSERT_TRUE(caret.SetCaretPos(20, 10));
    ASSERT_TRUE(caret.ShowCaret(edit->Handle()));
    ASSERT_TRUE(caret.IsVisible());
    bool visibleDuringPaint = true;
    edit->OnPaint = [&](const TDPaintInfo& info) {
        // The caret must be off the screen before the handler draws, since it is shown by
        // inverting what lies below it.
        visibleDuringPaint = caret.IsVisible();
        info.Surface->FillRect(RECT{0, 0, 100, 100}, RGB(255, 255, 255));
    };
    edit->InvalidateAll();
    edit->Update();
    EXPECT_FALSE(visibleDuringPaint);
    EXPECT_TRUE(caret.IsVisible());
    // The image stays white under the caret; the screen shows it inverted.
    EXPECT_EQ(Pixel(*edit, 20, 10), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*edit, 21, 21), 0xFFFFFFu);
    const QImage shot = Shot(*edit);
    EXPECT_EQ(shot.pixel(20, 10) & 0xFFFFFFu, 0u);
    EXPECT_EQ(shot.pixel(21, 21) & 0xFFFFFFu, 0u);
    EXPECT_EQ(shot.pixel(22, 10) & 0xFFFFFFu, 0xFFFFFFu);
    // A hidden caret stays hidden through the paint.
    ASSERT_TRUE(caret.HideCaret(edit->Handle()));
    edit->InvalidateAll();
    edit->Update();
    EXPECT_FALSE(caret.IsVisible());
    // One ShowCaret makes up for the one HideCaret above, so the paint must undo exactly as much
    // hiding as it did itself.
    EXPECT_TRUE(caret.ShowCaret(edit->Handle()));
    EXPECT_TRUE(caret.IsVisible());
}

TEST_F(GraphicEdit, CaretIsDestroyedWhenTheFocusLeaves) {
    auto& caret = platform::InstallCaretOverlayService();
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    ASSERT_TRUE(caret.CreateCaret(edit->Handle(), 2, 12));
    platform::WindowHandle gaining = 0;
    bool hadCaret = false;
    edit->OnKillFocus = [&](platform::WindowHandle to) {
        gaining = to;
        // Order matters here: OnKillFocus runs first and the caret is destroyed afterwards, so a
        // handler can still work with it.
        hadCaret = caret.Owner() != nullptr; // still there for the handler
    };
    other->setFocus();
    EXPECT_EQ(gaining, platform::HandleOf(other));
    EXPECT_TRUE(hadCaret);
    EXPECT_EQ(caret.Owner(), nullptr);
}

// The focus leaves the surface while the widget below it goes; by then the surface is gone and
// none of its handlers may run (these capture on the heap, as the windows' handlers may).
TEST_F(GraphicEdit, ADestroyedSurfaceCallsNoHandler) {
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    // Each of the three handlers holds its own copy of this pointer, which brings the count to 4.
    // It falls back to 1 only if the surface destroys its handlers.
    auto calls = std::make_shared<std::vector<std::string>>();
    edit->OnKillFocus = [calls](platform::WindowHandle) { calls->push_back("kill focus"); };
    edit->OnSetFocus = [calls](platform::WindowHandle) { calls->push_back("set focus"); };
    edit->OnResize = [calls](int) { calls->push_back("resize"); };
    delete edit;
    edit = nullptr;
    other->setFocus();
    EXPECT_TRUE(calls->empty());
    EXPECT_EQ(calls.use_count(), 1); // the handlers went with the surface
}

TEST_F(GraphicEdit, CursorsComeFromTheSharedTableById) {
    edit->SetCursorId(0);
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
    // The cursor table is shared beyond this widget, so the test's entry is taken out again below
    // to leave nothing behind for other tests.
    platform::SetScreenCursor(41, QCursor(Qt::CrossCursor));
    edit->SetCursorId(41);
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::CrossCursor);
    platform::ResetScreenCursor(41);
    // An id without a cursor of its own is the arrow.
    edit->SetCursorId(42);
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GraphicEdit, SetCursorHandlerIsAskedOnMovesOverTheClient) {
    std::vector<std::pair<int, int>> asked;
    edit->OnSetCursor = [&](int hit, int message) {
        asked.push_back({hit, message});
        edit->SetCursorId(0);
    };
    QTest::mouseMove(edit->viewport(), QPoint(15, 15));
    ASSERT_FALSE(asked.empty());
    // These are the Windows values a handler expects: hit 1 for the client area and message 0x200
    // for a mouse move.
    EXPECT_EQ(asked.back(), (std::pair<int, int>{1, 0x200}));
}

TEST_F(GraphicEdit, HeldButtonOutsideTheClientRepeatsTheMove) {
    std::vector<QPoint> moves;
    edit->OnMouseMove = [&](int state, int x, int y) {
        EXPECT_EQ(state, platform::kStateLeft);
        moves.push_back({x, y});
    };
    QWidget* view = edit->viewport();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Built by hand to place the pointer five pixels above the viewport with the left button still
    // held.
    QMouseEvent outside(QEvent::MouseMove, QPointF(10, -5), view->mapToGlobal(QPointF(10, -5)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &outside);
    QTest::qWait(300);
    // Only one move was sent, so at least two of these are repeats made by the widget during the
    // wait. An editor can use them to keep scrolling while the mouse rests outside.
    ASSERT_GE(moves.size(), 3u);
    for (const QPoint& at : moves)
        EXPECT_EQ(at, QPoint(10, -5));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, -5));
    const size_t released = moves.size();
    QTest::qWait(200);
    // The release must stop the repetition; otherwise the count would go on growing during the
    // second wait.
    EXPECT_EQ(moves.size(), released);
}

TEST_F(GraphicEdit, MovesInsideTheClientAreNotRepeated) {
    int moves = 0;
    edit->OnMouseMove = [&](int, int, int) { ++moves; };
    QWidget* view = edit->viewport();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent inside(QEvent::MouseMove, QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &inside);
    QTest::qWait(200);
    // The wait is as long as the one after the release above. A held button alone does not start
    // the repetition; the pointer must also be outside.
    EXPECT_EQ(moves, 1);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}

} // namespace

namespace {

// The editors' view transform drawing through the widget's drawing window.
struct DrawingWindow : GraphicEdit {
    DrawingWindow() {
        // The transform needs the drawing window for invalidation and the surface for drawing;
        // both belong to the same widget.
        view.AttachDrawing(edit->DrawingWindow(), &edit->Surface());
        view.SetMarginX(10);
        view.SetMarginY(10);
    }
    // As a member of the derived fixture it is destroyed before the base's window, so it does not
    // outlive the drawing window and surface attached to it.
    TDViewTransform view;
};

TEST_F(DrawingWindow, InvalidatedDocumentRectIsTheNextPaintsRcPaint) {
    std::vector<TDPaintInfo> paints;
    edit->OnPaint = [&](const TDPaintInfo& info) { paints.push_back(info); };
    // The margin of 10 less the scroll of 4 puts the document's top at pixel 6, while its left
    // edge stays at 10. The rectangle is 96 pixels wide and 48 high.
    view.SetScrollY(4);
    // An inch across and half an inch down at 96 dots an inch, its corners swapped.
    view.InvalidateDocRect(TDRect(RECT{25400, 12700, 0, 0}));
    edit->Update();
    ASSERT_EQ(paints.size(), 1u);
    // (10, 6) to (106, 54) in pixels, grown by 2.
    EXPECT_EQ(paints[0].rcPaint.left, 8);
    EXPECT_EQ(paints[0].rcPaint.top, 4);
    EXPECT_EQ(paints[0].rcPaint.right, 108);
    EXPECT_EQ(paints[0].rcPaint.bottom, 56);
    // QRegion takes a width and a height: 108 - 8 = 100 and 56 - 4 = 52.
    EXPECT_EQ(paints[0].Region, QRegion(8, 4, 100, 52));
    // An empty rectangle paints nothing.
    view.InvalidateDocRect(TDRect(RECT{300, 300, 300, 900}));
    // The rectangle has a height but no width. If it were grown by 2 before being tested for
    // emptiness, a strip four pixels wide would be painted.
    EXPECT_TRUE(edit->InvalidRegion().isEmpty());
}

TEST_F(DrawingWindow, ClientRectAndResolutionAreTheViewports) {
    TDDrawingWindow* window = edit->DrawingWindow();
    const RECT client = window->GetClientRect();
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, edit->viewport()->width());
    EXPECT_EQ(client.bottom, edit->viewport()->height());
    EXPECT_EQ(window->GetLogPixelsX(), edit->DpiX());
    EXPECT_EQ(window->GetLogPixelsY(), edit->DpiY());
}

TEST_F(DrawingWindow, ScreenPointsCursorsAndPaintingNowGoThroughTheViewport) {
    TDDrawingWindow* window = edit->DrawingWindow();
    // The reference point is mapped from the viewport, not from the widget, whose frame would
    // shift it.
    const QPoint global = edit->viewport()->mapToGlobal(QPoint(7, 9));
    const POINT screen = window->ClientToScreen(POINT{7, 9});
    EXPECT_EQ(screen.x, global.x());
    EXPECT_EQ(screen.y, global.y());
    platform::SetScreenCursor(43, QCursor(Qt::IBeamCursor));
    window->SetCursorSlot(43);
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::IBeamCursor);
    platform::ResetScreenCursor(43);
    window->SetCursorSlot(0);
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
    int painted = 0;
    edit->OnPaint = [&](const TDPaintInfo&) { ++painted; };
    window->InvalidateRect(RECT{0, 0, 10, 10});
    window->UpdateNow();
    // No events are processed in between, so the paint must have happened within UpdateNow itself.
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(edit->InvalidRegion().isEmpty());
}

TEST_F(DrawingWindow, ScrollBarSettingsAppearOnTheBars) {
    struct Case {
        TDScrollBarSetting setting;
        int minimum, maximum, page, value;
    };
    // Worked through: 999 - (200 - 1) = 800, and a position of 900 is cut to that. A page of 0
    // takes nothing off the maximum, and a position of 5 is raised to the minimum 10. A page of
    // 500 over 0 to 99 becomes 100, which leaves 0 as the only position.
    const Case cases[] = {
        // The last position is Max - (Page - 1).
        {{0, 999, 200, 300}, 0, 800, 200, 300},
        {{0, 999, 200, 900}, 0, 800, 200, 800},
        {{10, 50, 0, 5}, 10, 50, 0, 10},
        // A page beyond the range is the range.
        {{0, 99, 500, 40}, 0, 0, 100, 0},
        {{}, 0, 0, 0, 0},
    };
    for (const TDScrollBarKind kind : {TDScrollBarKind::Horizontal, TDScrollBarKind::Vertical})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << int(kind) << " " << c.setting.Max << " " << c.setting.Pos);
            QScrollBar* bar = kind == TDScrollBarKind::Vertical ? edit->verticalScrollBar()
                                                                : edit->horizontalScrollBar();
            edit->DrawingWindow()->SetScrollBar(kind, c.setting);
            // The values are read after the pending events, so they must also survive any new
            // layout caused by a bar that appears or goes.
            QCoreApplication::processEvents();
            EXPECT_EQ(bar->minimum(), c.minimum);
            EXPECT_EQ(bar->maximum(), c.maximum);
            EXPECT_EQ(bar->pageStep(), c.page);
            EXPECT_EQ(bar->value(), c.value);
            EXPECT_EQ(bar->sliderPosition(), c.value);
        }
}

TEST_F(DrawingWindow, BarsStayWhereTheEditorSetsThem) {
    QScrollBar* bar = edit->verticalScrollBar();
    std::vector<int> asked;
    edit->OnScrollVertical = [&](TDScrollCode, int& position) { asked.push_back(position); };
    edit->DrawingWindow()->SetScrollBar(TDScrollBarKind::Vertical, {0, 499, 100, 50});
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page of 100 on from 50. The last position is 499 - 99 = 400, so nothing is cut off.
    EXPECT_EQ(asked, std::vector<int>{150});
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(bar->sliderPosition(), 50);
    // Through the editors' reset both bars go to all zero.
    edit->DrawingWindow()->SetScrollBar(TDScrollBarKind::Horizontal, {0, 499, 100, 70});
    ResetScrollBars(edit->DrawingWindow());
    for (QScrollBar* each : {edit->verticalScrollBar(), edit->horizontalScrollBar()}) {
        EXPECT_EQ(each->maximum(), 0);
        EXPECT_EQ(each->pageStep(), 0);
        EXPECT_EQ(each->value(), 0);
    }
}

TEST(DesktopPointer, PlacesTheSystemCursorOnTheScreen) {
    EnsureQApplication();
    // The test moves the real system cursor, so its place is kept and restored at the end. The
    // checks between are EXPECTs, which do not return early and so cannot skip that.
    const QPoint before = QCursor::pos();
    TDDesktopPointer pointer;
    TDBlockingSleep sleep;
    // Each step places the cursor where the glide puts it; the last one stays.
    EXPECT_EQ(GlideCursor(pointer, sleep, POINT{20, 30}, POINT{60, 10}, 2, 1), 3);
    EXPECT_EQ(QCursor::pos(), QPoint(60, 10));
    QCursor::setPos(before);
}

} // namespace
