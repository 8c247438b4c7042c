#pragma once

// The frame of a journey: a sandbox with its own X server (and, when asked, its own print
// server), the program `ptl` as a user starts it there, and the user at that display. Captions
// are read from the English language table, which the program shows in a fresh sandbox.

#include "desktop_user.h"
#include "print_server.h"
#include "x_display.h"

#include "platform/program_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>

// The main window's caption begins with the program's name.
inline constexpr const char* kMainWindow = "^VELK MARQWELL";

class ProgramJourney : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing;
        if (!XDisplay::ToolsInstalled(&missing))
            GTEST_SKIP() << missing << " is not installed";
        display = std::make_unique<XDisplay>(sandbox);
        ASSERT_FALSE(display->Name().isEmpty()) << "the X server did not start";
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
        QProcessEnvironment env = display->On(sandbox.Environment("xcb"));
        env.remove("PTL_TEST_LOG");
        if (printer)
            env = printer->On(env);
        if (folder.empty())
            folder = sandbox.Folder() + "/home";
        return sandbox.StartProgram(QString::fromStdString(platform::ProgramFolder() + "/ptl"),
                                    arguments, env, folder);
    }

    // The main window once it is shown; fails the test when it does not appear.
    std::string MainWindow() {
        const std::string window = user->WaitForWindow(kMainWindow);
        EXPECT_FALSE(window.empty()) << "no main window\n" << user->Tree();
        return window;
    }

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
    std::unique_ptr<XDisplay> display;
    std::unique_ptr<DesktopUser> user;
    std::unique_ptr<PrintServer> printer;
};
