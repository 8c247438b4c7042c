/*
 * Checks the reading of an application title from a window, with its buffer limits, and the shift
 * of client coordinates to window coordinates. The windows are real Qt widgets, so each test first
 * makes sure of an application object.
 */
#include "foundation/ui/window_helpers.h"

#include "qt_app.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <string>

TEST(WindowHelpers, AppTitleOfAnotherProgramIsEmpty) {
    EnsureQApplication();
    QWidget window;
    window.setWindowTitle("Editor");
    char title[16] = "junk";
    EXPECT_EQ(GetAppTitleOfWindowA(&window, title, sizeof(title)), 0);
    EXPECT_STREQ(title, "");
    EXPECT_EQ(GetAppTitleOfWindowA(nullptr, nullptr, 16), 0);
    char16_t wide[16] = u"junk";
    // For the same empty title the wide form returns 1 where the narrow one returns 0, so the two
    // results cannot be read alike.
    EXPECT_EQ(GetAppTitleOfWindowW(&window, wide, 16), 1);
    EXPECT_EQ(wide[0], 0);
    char16_t unbounded[16] = u"junk"; // a negative size is unbounded: the title is written
    EXPECT_EQ(GetAppTitleOfWindowW(&window, unbounded, -1), 1);
    EXPECT_EQ(unbounded[0], 0);
    char16_t none[4] = u"abc";
    EXPECT_EQ(GetAppTitleOfWindowW(&window, none, 0), 0); // size 0 writes nothing
    EXPECT_EQ(none[0], u'a');
}

TEST(WindowHelpers, ClientOffsetOfAChildIsZero) {
    EnsureQApplication();
    QWidget window;
    window.setGeometry(100, 80, 300, 200);
    QWidget* child = new QWidget(&window);
    child->setGeometry(10, 20, 50, 50);
    window.show();
    TDPoint point(5, 7);
    ClientToWindowPoint(child, &point);
    EXPECT_EQ(point.X, 5);
    EXPECT_EQ(point.Y, 7);
    EXPECT_EQ(ClientToWindowY(child, 9), 9);
    // A top-level window adds its frame; the offscreen platform draws none.
    QPoint frame = window.mapToGlobal(QPoint(0, 0)) - window.frameGeometry().topLeft();
    // The child added nothing, so the point still holds (5, 7) and the frame's offset is added to
    // that.
    ClientToWindowPoint(&window, &point);
    EXPECT_EQ(point.X, 5 + frame.x());
    EXPECT_EQ(point.Y, 7 + frame.y());
    // A null widget or a null point must be tolerated; without a widget ClientToWindowY returns
    // the 9 it was given.
    ClientToWindowPoint(nullptr, &point);
    ClientToWindowPoint(&window, nullptr);
    EXPECT_EQ(ClientToWindowY(nullptr, 9), 9);
}
