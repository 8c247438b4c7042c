/*
 * Checks the base editor against a fake form that counts the notifications of its main window and
 * records repaint requests. The modified and read-only flags notify when they change, not when
 * they are set again; repainting needs a window; and the device context gets back what was
 * selected before the editor existed.
 */
#include "test_editors.h"

#include <gtest/gtest.h>

using namespace editors_test;

namespace {

TEST(BaseEditor, ModifiedAndReadOnlyNotifyOncePerChange) {
    FakeForm form;
    PlainEditor editor(&form);
    editor.GetEditJournal().Unsaved();
    editor.GetEditJournal().Unsaved();
    // The second Unsaved finds the flag set already and reports nothing; of the two Saved calls
    // below only the first adds one, giving 2.
    EXPECT_EQ(form.main.modified, 1);
    editor.GetEditJournal().Saved();
    editor.GetEditJournal().Saved();
    EXPECT_EQ(form.main.modified, 2);
    EXPECT_FALSE(editor.IsModified());

    editor.SetReadOnly(false);
    EXPECT_EQ(form.main.readOnly, 0);
    editor.SetReadOnly(true);
    editor.SetReadOnly(true);
    EXPECT_EQ(form.main.readOnly, 1);
    EXPECT_TRUE(editor.IsReadOnly());
}

TEST(BaseEditor, CloseDocumentClearsFlagsSilently) {
    FakeForm form;
    PlainEditor editor(&form);
    editor.GetEditJournal().Unsaved();
    editor.SetReadOnly(true);
    editor.CloseDocument();
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(editor.IsReadOnly());
    // The counts are those from before CloseDocument: clearing the two flags adds no notification.
    EXPECT_EQ(form.main.modified, 1);
    EXPECT_EQ(form.main.readOnly, 1);
}

TEST(BaseEditor, InvalidateRepaintsTheClientAreaAndSetsTheScrollBars) {
    FakeForm form(120, 80);
    PlainEditor editor(&form);
    editor.Invalidate();
    ASSERT_EQ(form.window.invalidated.size(), 1u);
    EXPECT_EQ(form.window.invalidated[0].right, 120);
    EXPECT_EQ(form.window.invalidated[0].bottom, 80);
    EXPECT_EQ(editor.scrollBarUpdates, 1);
    EXPECT_EQ(editor.GetClientRect().Width, 120);
}

TEST(BaseEditor, InvalidateWithoutWindowDoesNothing) {
    FakeForm form(120, 80, false);
    PlainEditor editor(&form);
    editor.Invalidate();
    editor.Refresh();
    EXPECT_TRUE(form.window.invalidated.empty());
    EXPECT_EQ(editor.scrollBarUpdates, 0);
    EXPECT_EQ(editor.GetWindowHandle(), 0u);
    EXPECT_EQ(editor.GetDC(), nullptr);
}

TEST(BaseEditor, LeavesTheDeviceContextAsItFoundIt) {
    FakeForm form;
    const platform::SurfacePen pen{platform::PS_DOT, 1, RGB(1, 2, 3)};
    const platform::SurfaceBrush brush{platform::BS_SOLID, RGB(4, 5, 6)};
    form.surface.SelectPen(pen);
    form.surface.SelectBrush(brush);
    const auto font = form.text.CurrentFont();
    {
        PlainEditor editor(&form);
        // Other objects are selected while the editor lives and are left selected, so the checks
        // after the block hold only if the editor saved the earlier ones on construction and
        // selects them again on destruction.
        form.surface.SelectPen(platform::SurfacePen{platform::PS_SOLID, 3, RGB(9, 9, 9)});
        form.surface.SelectBrush(platform::SurfaceBrush{platform::BS_HOLLOW, 0});
        LOGFONTA other{};
        other.lfHeight = 40;
        form.text.SelectFont(platform::TextFace::Create(other));
    }
    EXPECT_EQ(form.surface.Pen(), pen);
    EXPECT_EQ(form.surface.Brush(), brush);
    EXPECT_EQ(form.text.CurrentFont(), font);
}

} // namespace
