// The strip editor on a window with a pointer side: the cursors of its modes and the screen point
// of its pop-up menu.

#include "pointer_form.h"
#include "strip_fixture.h"

#include "editors/core/shared_editor_resources.h"
#include "foundation/geometry/editor_gdi_resources.h"

#include <gtest/gtest.h>

#include <vector>

using namespace editors_test;

namespace {

using E = TDPtlStripEditor;

struct PointedStrip {
    PointerForm form{1000, 800};
    TDPtlStripEditor editor{&form};
    PointedStrip() { editor.SetDocument(MakeStrip({{3, 2}, {3}}), nullptr); }
};

TEST(StripCursors, EachModeShowsItsCursorAndNoModeNone) {
    PointerForm form;
    TDPtlStripEditor editor(&form);
    editor.UpdateCursor(); // no mode before the first strip
    EXPECT_TRUE(form.cursors.empty());
    editor.SetDocument(MakeStrip({{2}}), nullptr);
    for (const uint8_t mode : {E::kModeZoom, E::kModeTextEdit, E::kModeSelect}) {
        editor.SetEditMode(mode);
        editor.UpdateCursor();
    }
    EXPECT_EQ(form.cursors,
              (std::vector<TDEditorCursor>{TDEditorCursor::Zoom, TDEditorCursor::Arrow,
                                           TDEditorCursor::Arrow}));
}

TEST(StripCursors, TheSharedSetIsCountedAndHoldsThePensAndBrushes) {
    TDSharedEditorResources& shared = StripEditorResources();
    const int before = shared.GetUsers();
    ASSERT_TRUE(shared.Acquire());
    ASSERT_TRUE(shared.Acquire());
    EXPECT_EQ(shared.GetUsers(), before + 2);
    EXPECT_GE(GetEditorGdiResourceUsers(), 1);
    shared.Release();
    shared.Release();
    EXPECT_EQ(shared.GetUsers(), before);
    if (before == 0) {
        shared.Release(); // never below no users
        EXPECT_EQ(shared.GetUsers(), 0);
    }
}

TEST(StripPopup, TheMenuOpensAtTheScreenPointOfTheRightClick) {
    PointedStrip f;
    f.editor.MouseDown(0, 0x40, 120, 90);
    bool popup = false, done = false;
    TDHitInfo hit;
    f.editor.MouseUp(0, 0x40, 120, 90, popup, hit, done);
    ASSERT_TRUE(popup);
    int32_t x = -1, y = -1;
    f.editor.GetPopupPosition(&hit, x, y);
    EXPECT_EQ(x, 220);
    EXPECT_EQ(y, 290);
    EXPECT_EQ(hit.DeviceX, 120);
    f.editor.GetPopupPosition(nullptr, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Outside the client area the hit also says how far.
    const TDHitInfo outside = f.editor.HitTest(1010, -5);
    EXPECT_EQ(outside.ScreenX, 1110);
    EXPECT_EQ(outside.OutsideX, 10);
    EXPECT_EQ(outside.OutsideY, -5);
}

} // namespace
