// The strip editor on a window with a pointer side: the cursors of its modes and the screen point
// of its pop-up menu.

#include "pointer_form.h"
#include "strip_fixture.h"

#include "editors/shared_editor_resources.h"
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

} // namespace
