// The drawing's tool windows on a desktop: the text tool's window opens beside the drawing,
// inside the screen, leaving the main window's menus to the user, and where the user moved it.

#include "program_journey.h"

#include <filesystem>
#include <string>

namespace {

constexpr const char* kTextWindow = "^New text$";
// The screen of the journeys' X server.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

} // namespace

class ToolWindowJourney : public ProgramJourney {
protected:
    // Graphics > Text (its mnemonics): the text tool starts and its window shows.
    std::string StartTheTextTool(const std::string& window) {
        if (!Choose(window, {"alt+g"}, {"t"}))
            return {};
        const std::string text = user->WaitForWindow(kTextWindow);
        EXPECT_FALSE(text.empty()) << user->Tree();
        return text;
    }
};

TEST_F(ToolWindowJourney, TheTextWindowOpensBesideTheDrawingAndWhereTheUserMovedIt) {
    const std::string path = sandbox.Folder() + "/home/Tools.lqdx";
    std::filesystem::copy_file(std::string(PTL_TEST_DATA) + "/journeys/ellipse.lqdx", path);
    QProcess* program = Start({QString::fromStdString(path)});
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(user->WaitForCaption(window, "[Tools.lqdx]")) << user->Caption(window);

    const std::string text = StartTheTextTool(window);
    ASSERT_FALSE(text.empty());
    const auto opened = user->PlaceOf(text);
    ASSERT_TRUE(opened);
    EXPECT_GE(opened->x, 0);
    EXPECT_GE(opened->y, 0);
    EXPECT_LE(opened->x + opened->width, kScreenWidth);
    EXPECT_LE(opened->y + opened->height, kScreenHeight);
    // The menus stay the user's: a click on File opens its menu.
    const size_t before = user->WindowsOfClass("ptl").size();
    ASSERT_TRUE(user->Click(window, 25, 10));
    EXPECT_TRUE(
        ProgramSandbox::WaitFor([&] { return user->WindowsOfClass("ptl").size() > before; }, 5000))
        << "the File menu did not open\n"
        << user->Tree();
    ASSERT_TRUE(user->Press({"Escape"}));

    // Moved by the user, it opens there again after another tool hid it.
    ASSERT_TRUE(user->DragWithAlt(text, -300, 150));
    const auto moved = user->PlaceOf(text);
    ASSERT_TRUE(moved);
    ASSERT_NE(moved->x, opened->x) << "the window did not move";
    ASSERT_TRUE(Choose(window, {"alt+g"}, {"l"}));
    ASSERT_TRUE(user->WaitForNoWindow(kTextWindow)) << user->Tree();
    const std::string again = StartTheTextTool(window);
    ASSERT_FALSE(again.empty());
    const auto reopened = user->PlaceOf(again);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->x, moved->x);
    EXPECT_EQ(reopened->y, moved->y);

    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
}
