/*
 * Answers the dialog request of BrowseForFolderDialog from a hook instead of a user, then reads
 * back what arrived in the caller's char buffer.
 */
#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/forms/dlg_folder.h"

#include "dialog_test_support.h"

#include <cstring>
#include <string>

namespace {

class FolderDialog : public DialogTest {
protected:
    // The hook captures this, so it has to be removed before the fixture is gone.
    ~FolderDialog() override { SetFileDialogHook(nullptr); }

    void Answer(std::optional<QString> answer) {
        SetFileDialogHook([this, answer](const FileDialogRequest& r) {
            request = r;
            return answer;
        });
    }
    FileDialogRequest request;
};

TEST_F(FolderDialog, TheChosenFolderIsWrittenIntoTheBuffer) {
    Answer(QStringLiteral("/tmp/Ordner \u00E4"));
    char buffer[kFolderPathBuffer] = "old";
    ASSERT_TRUE(BrowseForFolderDialog(nullptr, buffer));
    EXPECT_STREQ(buffer, "/tmp/Ordner \xC3\xA4");
    EXPECT_EQ(request.kind, FileDialogKind::Folder);
    EXPECT_EQ(request.caption, "Choose a folder:");
}

TEST_F(FolderDialog, CancelATooLongPathOrNoBufferLeaveTheBuffer) {
    char buffer[kFolderPathBuffer] = "old";
    Answer(std::nullopt);
    EXPECT_FALSE(BrowseForFolderDialog(nullptr, buffer));
    // The slash and kFolderPathBuffer - 1 letters fill the whole buffer and leave no room for the
    // terminating zero, so the path is refused; with one letter fewer it fits exactly.
    Answer(QString(kFolderPathBuffer - 1, QChar('a')).prepend('/'));
    EXPECT_FALSE(BrowseForFolderDialog(nullptr, buffer));
    EXPECT_STREQ(buffer, "old");
    Answer(QString(kFolderPathBuffer - 2, QChar('a')).prepend('/'));
    EXPECT_TRUE(BrowseForFolderDialog(nullptr, buffer));
    EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(kFolderPathBuffer - 1));
    EXPECT_FALSE(BrowseForFolderDialog(nullptr, nullptr));
}

} // namespace
