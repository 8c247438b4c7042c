// The user's documents folder as `xdg-user-dir DOCUMENTS` gives it, read from user-dirs.dirs in the
// user's config folder as the shell would read its assignments, without running anything.

#include "platform/files/user_folders.h"

#include "scoped_environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// Gives each test its own home and config folders, kept apart so that a result naming the home
// folder cannot come from a mix-up of the two. Members are destroyed in reverse order, so
// environment goes before the folders its variables name.
class UserDocumentsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        environment.Set("HOME", home.path());
        environment.Set("XDG_CONFIG_HOME", config.path());
    }
    // Opening the stream truncates the file, so each call replaces the former text. Binary mode
    // writes \r\n and NUL bytes as they are, and the temporary stream closes at the end of the
    // statement, so the whole text is there before the lookup reads it.
    void WriteUserDirs(const std::string& text) {
        std::ofstream(config.path() + "/user-dirs.dirs", std::ios::binary) << text;
    }

    TempFolder home;
    TempFolder config;
    ScopedEnvironment environment;
};

TEST_F(UserDocumentsFolder, TheEntryOfUserDirsNamesItElseTheHomeFolder) {
    const std::string h = home.path();
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // An entry that cannot be used gives h, also when it follows a good one: the last entry
    // decides, and the lookup does not go back to "$HOME/a". The NUL row passes its length, 25
    // bytes with the newline, because a string built from the bare literal would end at the NUL.
    const Case cases[] = {
        {"below $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", h + "/Documents"},
        {"among the others, with comments",
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"  "
         "\r\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         h + "/Dokumente"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/papers/\"", "/srv/papers"},
        {"escaped marks", "XDG_DOCUMENTS_DIR=\"$HOME/a \\\"b\\\" \\$c\"\n", h + "/a \"b\" $c"},
        {"the last entry counts",
         "XDG_DOCUMENTS_DIR=\"$HOME/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/last\"\n", h + "/last"},
        {"equal to $HOME", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", h},
        {"missing", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", h},
        {"empty file", "", h},
        {"relative", "XDG_DOCUMENTS_DIR=\"Documents\"\n", h},
        {"not quoted", "XDG_DOCUMENTS_DIR=$HOME/Documents\n", h},
        {"another variable", "XDG_DOCUMENTS_DIR=\"$HOMEX/Documents\"\n", h},
        {"a command", "XDG_DOCUMENTS_DIR=\"$(rm -rf /)\"\n", h},
        {"a command in backquotes", "XDG_DOCUMENTS_DIR=\"/x/`id`\"\n", h},
        {"a NUL byte", std::string("XDG_DOCUMENTS_DIR=\"/x\0y\"\n", 25), h},
        {"a later bad entry", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"a\"\n", h},
        {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", h},
    };
    // The same path is rewritten for each row, so the rows hold only while every call reads the
    // file anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserDirs(c.text);
        EXPECT_EQ(platform::UserDocumentsFolder(), c.expected);
    }
}

// The file in ~/.config without XDG_CONFIG_HOME; none, or anything but a regular file (a pipe
// that would block the start) means the home folder.
TEST_F(UserDocumentsFolder, WithoutAReadableFileItIsTheHomeFolder) {
    EXPECT_EQ(platform::UserDocumentsFolder(), home.path());
    // Opening a pipe for reading waits for a writer, and there is none here: a lookup that simply
    // opened it would hang this test instead of failing it.
    ASSERT_EQ(mkfifo((config.path() + "/user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(platform::UserDocumentsFolder(), home.path());

    // The pipe stays in the config folder; only unsetting the variable turns the lookup to .config
    // below HOME.
    environment.Unset("XDG_CONFIG_HOME");
    ASSERT_EQ(mkdir((home.path() + "/.config").c_str(), 0700), 0);
    std::ofstream(home.path() + "/.config/user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    EXPECT_EQ(platform::UserDocumentsFolder(), home.path() + "/Documents");
}

} // namespace
