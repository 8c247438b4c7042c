/*
 * Exercises the Windows-style clipboard calls in platform against Qt's own clipboard. A test opens
 * a session, empties or changes it, and closes it. Closing is the step that publishes, so results
 * for other programs are read through QGuiApplication afterwards, while results for this program
 * are read in a new session. The open state and Qt's clipboard are shared by the whole process, so
 * the fixture clears the contents before a test and closes a leftover session after it.
 */
#include "platform/process/clipboard.h"

#include "qt_gui_app.h"

#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// What others see under the MIME type; a null array when nothing is there.
QByteArray Published(const QString& type) {
    // mimeData() may return null. The format is checked first, so that a missing format gives a
    // null array, which the tests can tell apart from published bytes.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(type) ? data->data(type) : QByteArray();
}

// Lists are searched by value, so the tests don't depend on the order in which formats are
// reported.
bool Holds(const std::vector<uint32_t>& formats, uint32_t format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

class Clipboard : public ::testing::Test {
protected:
    // The application object has to exist before QGuiApplication::clipboard() is used. Clearing
    // keeps formats published by an earlier test out of this one.
    void SetUp() override {
        EnsureQGuiApplication();
        QGuiApplication::clipboard()->clear();
    }
    // A failed ASSERT leaves the test body early with the session still open, and the next test's
    // OpenClipboard() would then return false.
    void TearDown() override {
        if (platform::IsClipboardOpen())
            platform::CloseClipboard();
    }
};

TEST_F(Clipboard, RegisteredNamesTravelAsTheirMimeType) {
    const uint32_t format = platform::RegisterClipboardFormat("Test Format A");
    EXPECT_GE(format, platform::kFirstRegisteredClipboardFormat);
    // Names match without regard to case, yet the first spelling is the one kept: the name and the
    // MIME type below still read "Test Format A".
    EXPECT_EQ(platform::RegisterClipboardFormat("test format a"), format);
    EXPECT_NE(platform::RegisterClipboardFormat("Test Format B"), format);
    EXPECT_EQ(platform::RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(platform::RegisterClipboardFormat(nullptr), 0u);
    EXPECT_EQ(platform::GetClipboardFormatName(format), QStringLiteral("Test Format A"));
    EXPECT_EQ(platform::ClipboardFormatMimeType(format),
              QStringLiteral("application/x-qt-windows-mime;value=\"Test Format A\""));
    EXPECT_TRUE(platform::GetClipboardFormatName(platform::CF_TEXT).isEmpty());

    // The zero bytes show that the given size counts: code treating the data as a C string would
    // stop after the first byte.
    const char bytes[] = {1, 0, 2, 0};
    ASSERT_TRUE(platform::OpenClipboard());
    EXPECT_FALSE(platform::OpenClipboard()); // open already
    ASSERT_TRUE(platform::EmptyClipboard());
    ASSERT_TRUE(platform::SetClipboardData(format, bytes, sizeof(bytes)));
    // Nothing is published before the clipboard is closed.
    EXPECT_TRUE(Published(platform::ClipboardFormatMimeType(format)).isNull());
    ASSERT_TRUE(platform::CloseClipboard());
    EXPECT_EQ(Published(QStringLiteral("application/x-qt-windows-mime;value=\"Test Format A\"")),
              QByteArray(bytes, sizeof(bytes)));

    ASSERT_TRUE(platform::OpenClipboard());
    EXPECT_EQ(platform::GetClipboardData(format), QByteArray(bytes, sizeof(bytes)));
    EXPECT_TRUE(Holds(platform::GetClipboardFormats(), format));
    // The name is registered but has no data on the clipboard, which gives a null array rather
    // than an error or an empty value.
    EXPECT_TRUE(
        platform::GetClipboardData(platform::RegisterClipboardFormat("Test Format B")).isNull());
    platform::CloseClipboard();
}

TEST_F(Clipboard, FormatsOfOtherProgramsAreFoundByName) {
    // Another program registered the name in another case and put text beside it.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"OTHER program format\""),
                  QByteArray("xyz"));
    data->setText(QStringLiteral("Grüße"));
    QGuiApplication::clipboard()->setMimeData(data);

    ASSERT_TRUE(platform::OpenClipboard());
    const std::vector<uint32_t> formats = platform::GetClipboardFormats();
    const uint32_t other = platform::RegisterClipboardFormat("Other Program Format");
    EXPECT_TRUE(Holds(formats, other));
    // setText() alone makes both text formats appear in the list, while CF_DIB stays out because
    // no image was set.
    EXPECT_TRUE(Holds(formats, platform::CF_UNICODETEXT));
    EXPECT_TRUE(Holds(formats, platform::CF_TEXT));
    EXPECT_FALSE(Holds(formats, platform::CF_DIB));
    EXPECT_EQ(platform::GetClipboardData(other), QByteArray("xyz"));
    const QByteArray text = platform::GetClipboardData(platform::CF_UNICODETEXT);
    // The five letters are five UTF-16 units, 5 * 2 = 10 bytes, and the terminating zero unit adds
    // 2. The literal has its own terminator, so comparing 12 bytes covers it as well.
    ASSERT_EQ(text.size(), 12);
    EXPECT_EQ(std::memcmp(text.constData(), u"Grüße", 12), 0);
    platform::CloseClipboard();
}

TEST_F(Clipboard, SettingWithoutEmptyingKeepsTheOtherFormats) {
    const uint32_t first = platform::RegisterClipboardFormat("Kept Format");
    const uint32_t second = platform::RegisterClipboardFormat("Added Format");
    ASSERT_TRUE(platform::OpenClipboard());
    platform::EmptyClipboard();
    platform::SetClipboardData(first, "a", 1);
    platform::CloseClipboard();

    // This session doesn't call EmptyClipboard(), so "a" from the first session has to be carried
    // over when the clipboard is published again.
    ASSERT_TRUE(platform::OpenClipboard());
    EXPECT_TRUE(platform::SetClipboardData(second, "b", 1));
    // The array holds 4 + 1 + 4 + 1 = 10 units, and sizeof passes all 20 bytes. The text ends at
    // the first zero unit, so Qt sees "line" without "rest".
    const char16_t text[] = u"line\0rest";
    EXPECT_TRUE(platform::SetClipboardData(platform::CF_UNICODETEXT, text, sizeof(text)));
    EXPECT_FALSE(platform::SetClipboardData(platform::CF_DIB, "c", 1)); // no DIB header
    // A refused call must leave the earlier data of that format alone: "b" is still read back
    // below.
    EXPECT_FALSE(platform::SetClipboardData(second, nullptr, 1));
    platform::CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("line"));

    ASSERT_TRUE(platform::OpenClipboard());
    EXPECT_EQ(platform::GetClipboardData(first), QByteArray("a"));
    EXPECT_EQ(platform::GetClipboardData(second), QByteArray("b"));
    platform::EmptyClipboard();
    // Emptying shows within the same session, before anything is closed.
    EXPECT_TRUE(platform::GetClipboardFormats().empty());
    platform::CloseClipboard();
}

TEST_F(Clipboard, NothingWorksWhileTheClipboardIsClosed) {
    // Registering a name needs no open session, so the format is valid and the failures below come
    // from the closed clipboard alone.
    const uint32_t format = platform::RegisterClipboardFormat("Closed Format");
    EXPECT_FALSE(platform::CloseClipboard());
    EXPECT_FALSE(platform::EmptyClipboard());
    EXPECT_FALSE(platform::SetClipboardData(format, "a", 1));
    EXPECT_TRUE(platform::GetClipboardData(format).isNull());
    EXPECT_TRUE(platform::GetClipboardFormats().empty());
}

} // namespace
