#pragma once

// The frame of a journey: a sandbox with its own X server (and, when asked, its own print
// server), the program `ptl` as a user starts it there, and the user at that display. Captions
// are read from the English language table, which the program shows in a fresh sandbox.

#include "desktop_user.h"
#include "print_server.h"
#include "x_display.h"

#include "platform/files/program_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>

// The main window's caption begins with the program's name.
inline constexpr const char* kMainWindow = "^VELK MARQWELL";
// The file dialog asked for a file to open, under the toolkit's own caption.
inline constexpr const char* kOpenDialog = "^Open$";

class ProgramJourney : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing;
        if (!XDisplay::ToolsInstalled(&missing))
            GTEST_SKIP() << missing << " is not installed";
        display = std::make_unique<XDisplay>(sandbox);
        ASSERT_FALSE(display->Name().isEmpty()) << "the X server did not start";
        ASSERT_TRUE(display->Managed()) << "the window manager did not start";
        user = std::make_unique<DesktopUser>(*display);
    }

    // Starts the private print server; the program started after it prints there.
    void StartPrintServer() {
        if (!PrintServer::Installed())
            GTEST_SKIP() << "cupsd is not installed";
        printer = std::make_unique<PrintServer>(sandbox);
        ASSERT_TRUE(printer->Ready()) << printer->Error();
    }

    // Starts the program with the arguments in the folder given (else the sandbox's home).
    QProcess* Start(const QStringList& arguments = {}, std::string folder = {}) {
        return StartProgram(platform::ProgramFolder() + "/ptl", sandbox.Environment("xcb"),
                            arguments, folder);
    }
    // Starts a program of the path given so, in the environment given.
    QProcess* StartProgram(const std::string& program, QProcessEnvironment env,
                           const QStringList& arguments = {}, std::string folder = {}) {
        env = display->On(env);
        env.remove("PTL_TEST_LOG");
        if (printer)
            env = printer->On(env);
        if (folder.empty())
            folder = sandbox.Folder() + "/home";
        return sandbox.StartProgram(QString::fromStdString(program), arguments, env, folder,
                                    unprivileged);
    }

    // The main window once it is shown; fails the test when it does not appear.
    std::string MainWindow() {
        const std::string window = user->WaitForWindow(kMainWindow);
        EXPECT_FALSE(window.empty()) << "no main window\n" << user->Tree();
        return window;
    }

    // Opens a menu from the keyboard and waits until it shows (a press the program missed while
    // busy is tried again, a few times), then walks its items.
    bool Choose(const std::string& window, const QStringList& open, const QStringList& items) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const size_t before = user->WindowsOfClass("ptl").size();
            if (!user->Keys(window, open))
                return false;
            if (ProgramSandbox::WaitFor([&] { return user->WindowsOfClass("ptl").size() > before; },
                                        5000))
                return user->Press(items);
            user->Press({"Escape", "Escape"});
        }
        return false;
    }
    // The File menu: Alt moves to the menu bar, Down opens the menu on its first item; then the
    // given number of steps down over the enabled items, and Return.
    bool ChooseFileItem(const std::string& window, int steps) {
        QStringList items;
        for (int i = 0; i < steps; ++i)
            items << "Down";
        return Choose(window, {"alt", "Down"}, items << "Return");
    }

    // File > Exit: Up from the first item wraps round to the last.
    bool Exit(const std::string& window) {
        return Choose(window, {"alt", "Down"}, {"Up", "Return"});
    }

    // Chooses a file in the file dialog of the caption given by typing its path.
    void ChooseInFileDialog(const std::string& captionPattern, const std::string& path) {
        const std::string dialog = user->WaitForWindow(captionPattern);
        ASSERT_FALSE(dialog.empty()) << "no dialog " << captionPattern << "\n" << user->Tree();
        ASSERT_TRUE(user->Type(dialog, path));
        ASSERT_TRUE(user->Keys(dialog, {"Return"}));
        ASSERT_TRUE(user->WaitForNoWindow(captionPattern)) << user->Tree();
    }
    // File > New from template (the File menu opens on "New marking...", the next item), the
    // template's path typed into the file dialog (relative to the folder it opens in, or
    // absolute): a new, untitled marking.
    void NewFromTemplate(const std::string& window, const std::string& path) {
        ASSERT_TRUE(ChooseFileItem(window, 1));
        ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(kOpenDialog, path));
        ASSERT_TRUE(user->WaitForCaption(window, "[" + Caption("IDS_NEWNAME_DOC") + "]"))
            << user->Caption(window);
    }
    // Waits until the program has ended on its own.
    static bool Ended(QProcess* program) { return program->waitForFinished(30000); }

    // The English caption of a key, without its mnemonic mark.
    static std::string Caption(const std::string& key) {
        std::ifstream in(std::string(PTL_TEST_DATA) + "/../../data/languages/lqs_en.lng");
        const std::regex row("<text id=\"" + key + "\">([^<]*)</text>");
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, row))
                return std::regex_replace(match[1].str(), std::regex("&amp;"), "");
        }
        ADD_FAILURE() << "no caption for " << key;
        return {};
    }

    ProgramSandbox sandbox;
    // Programs start as the unprivileged user when the test runs as root (after
    // sandbox.GiveToUnprivileged), so that the folders a user may not write are such for them.
    bool unprivileged = false;
    std::unique_ptr<XDisplay> display;
    std::unique_ptr<DesktopUser> user;
    std::unique_ptr<PrintServer> printer;
};
