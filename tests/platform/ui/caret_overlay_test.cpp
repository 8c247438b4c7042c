/*
 * Checks CaretOverlayService, which shows a text caret as a child widget laid over a window. The
 * fixture holds a window with a known picture and a service, and the tests compare grabbed images
 * or ask for the visible state. Creating comes first: until then, showing and moving are refused.
 * Visibility depends on a count of hides and on the blink phase.
 */
#include "platform/ui/caret_overlay.h"

#include "qt_app.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using platform::CaretOverlayService;
using platform::HandleOf;

namespace {

// A drawing window whose picture is white with one grey pixel column at x = 10.
class PictureWindow : public QWidget {
public:
    PictureWindow() { resize(60, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(10, 0, 1, 40), QColor(0x40, 0x40, 0x40));
    }
};

// Grabbing renders the window with its child widgets, so the overlay is in the picture although
// the window is not shown on a screen.
QImage Shot(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A base class, so that its constructor runs before the fixture's members. A QWidget needs the
// application to exist first.
struct WithApplication {
    WithApplication() { EnsureQApplication(); }
};

struct CaretOverlay : testing::Test, WithApplication {
    PictureWindow window;
    // Declared after the window and therefore destroyed before it.
    CaretOverlayService caret;
};

TEST_F(CaretOverlay, InvertsThePixelsUnderItAndLeavesThePictureAlone) {
    const QImage before = Shot(window);
    ASSERT_TRUE(caret.CreateCaret(HandleOf(&window), 2, 16));
    ASSERT_TRUE(caret.SetCaretPos(9, 5));
    ASSERT_TRUE(caret.ShowCaret(HandleOf(&window)));
    EXPECT_TRUE(caret.IsVisible());
    EXPECT_EQ(caret.Owner(), &window);
    const QImage shown = Shot(window);
    for (int x = 0; x < 60; x += 1)
        for (int y = 0; y < 40; y += 1) {
            const bool under = x >= 9 && x < 11 && y >= 5 && y < 21;
            // Inverting flips the alpha bits too, so they are set again. White turns black and the
            // grey 0x404040 becomes 0xBFBFBF. The caret covers columns 9 and 10, one of each
            // colour.
            const QRgb expected = under ? (~before.pixel(x, y) | 0xFF000000u) : before.pixel(x, y);
            ASSERT_EQ(shown.pixel(x, y), expected) << x << "," << y;
        }
    // Hidden, the picture is the same as before, pixel for pixel.
    ASSERT_TRUE(caret.HideCaret(HandleOf(&window)));
    EXPECT_FALSE(caret.IsVisible());
    EXPECT_EQ(Shot(window), before);
    // Asks whether the overlay would be seen if the window were shown. A plain visibility check
    // would be false here in either state.
    EXPECT_FALSE(caret.Overlay()->isVisibleTo(&window));
}

TEST_F(CaretOverlay, ShowAndHideCountAndBelongToTheOwner) {
    PictureWindow other;
    EXPECT_FALSE(caret.ShowCaret(HandleOf(&window))); // no caret yet
    EXPECT_FALSE(caret.SetCaretPos(1, 1));
    EXPECT_FALSE(caret.CreateCaret(0, 1, 10));
    EXPECT_FALSE(caret.CreateCaret(HandleOf(&caret), 1, 10)); // no widget
    ASSERT_TRUE(caret.CreateCaret(HandleOf(&window), 1, 10));
    EXPECT_FALSE(caret.IsVisible()); // created hidden
    EXPECT_FALSE(caret.ShowCaret(HandleOf(&other)));
    EXPECT_FALSE(caret.IsVisible());
    // A handle of 0 stands for whichever window owns the caret.
    EXPECT_TRUE(caret.ShowCaret(0));
    EXPECT_TRUE(caret.IsVisible());
    EXPECT_TRUE(caret.ShowCaret(HandleOf(&window))); // shown already: nothing more
    EXPECT_TRUE(caret.HideCaret(HandleOf(&window)));
    EXPECT_FALSE(caret.IsVisible());
    // The second hide counts although the caret is hidden already, so two shows are needed. Extra
    // shows are not saved up: the one above did not outweigh the first hide.
    EXPECT_TRUE(caret.HideCaret(HandleOf(&window)));
    EXPECT_TRUE(caret.ShowCaret(HandleOf(&window)));
    EXPECT_FALSE(caret.IsVisible()); // hidden twice, shown once
    EXPECT_TRUE(caret.ShowCaret(HandleOf(&window)));
    EXPECT_TRUE(caret.IsVisible());

    // A caret for another window replaces this one.
    ASSERT_TRUE(caret.CreateCaret(HandleOf(&other), 1, 10));
    EXPECT_EQ(caret.Owner(), &other);
    EXPECT_TRUE(window.findChildren<platform::CaretOverlay*>().isEmpty());
    EXPECT_TRUE(caret.DestroyCaret());
    EXPECT_FALSE(caret.DestroyCaret());
    EXPECT_EQ(caret.Owner(), nullptr);
    EXPECT_TRUE(other.findChildren<platform::CaretOverlay*>().isEmpty());
}

TEST_F(CaretOverlay, BlinksAndShowsAtOnceWhenMoved) {
    ASSERT_TRUE(caret.CreateCaret(HandleOf(&window), 1, 10));
    caret.Blink(); // a hidden caret does not blink
    ASSERT_TRUE(caret.ShowCaret(0));
    EXPECT_TRUE(caret.IsVisible());
    caret.Blink();
    EXPECT_FALSE(caret.IsVisible());
    EXPECT_FALSE(caret.Overlay()->isVisibleTo(&window));
    caret.Blink();
    EXPECT_TRUE(caret.IsVisible());
    caret.Blink();
    // The blink before this had turned the caret off. Moving it turns it on again, so it stays in
    // sight while the user types.
    ASSERT_TRUE(caret.SetCaretPos(20, 3));
    EXPECT_TRUE(caret.IsVisible());
    EXPECT_EQ(caret.Overlay()->geometry(), QRect(20, 3, 1, 10));
}

TEST_F(CaretOverlay, GoesWithItsWindow) {
    auto owner = std::make_unique<PictureWindow>();
    ASSERT_TRUE(caret.CreateCaret(HandleOf(owner.get()), 1, 10));
    // Taken while the window lives, to show that its old handle is refused afterwards.
    const platform::WindowHandle handle = HandleOf(owner.get());
    owner.reset();
    EXPECT_EQ(caret.Owner(), nullptr);
    EXPECT_FALSE(caret.ShowCaret(handle));
    EXPECT_FALSE(caret.SetCaretPos(1, 1));
    EXPECT_FALSE(caret.DestroyCaret());
}

TEST_F(CaretOverlay, InstalledAsTheProcessCaret) {
    CaretOverlayService& installed = platform::InstallCaretOverlayService();
    EXPECT_EQ(&platform::Caret(), &installed);
    EXPECT_EQ(&platform::InstallCaretOverlayService(), &installed);
    ASSERT_TRUE(platform::Caret().CreateCaret(HandleOf(&window), 1, 10));
    EXPECT_EQ(installed.Owner(), &window);
    // The installed service outlasts this test but the window does not, so the caret is given back
    // here.
    EXPECT_TRUE(platform::Caret().DestroyCaret());
}

} // namespace
