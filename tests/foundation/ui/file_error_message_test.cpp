/*
 * Checks the text, type, caption and answer of the message boxes for files that cannot be loaded
 * or saved. Load failures arrive as a code that picks a text from the language table; code 1 and
 * failed saves use the thread's last system error instead. The fixture's hook records and answers
 * the requests, so a test loads a table, sets the last error where one is needed, makes the call
 * and inspects the recorded box.
 */
#include "foundation/ui/file_error_message.h"

#include "foundation/ui/message_box.h"
#include "platform/last_error.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

class FileErrorMessage : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        InitMessageBoxes(nullptr, nullptr, u"VELK MARQWELL");
        SetMessageBoxHook([this](const MessageBoxRequest& box) {
            shown.push_back(box);
            // None of the box types used below has a Cancel button, so getting IDCANCEL back
            // proves that the hook's answer is passed through unchanged.
            return IDCANCEL;
        });
    }
    void TearDown() override {
        // The hook captures this and must be gone before the fixture is.
        SetMessageBoxHook(nullptr);
        FreeLanguageTable();
    }
    std::vector<MessageBoxRequest> shown;
};

} // namespace

TEST_F(FileErrorMessage, EachLoadResultHasItsTextInBothLanguages) {
    struct Case {
        int code;
        std::u16string english;
        std::u16string german;
    };
    // Codes 3 to 6 have a text of their own; the others here, on both sides of that range, share
    // the unknown cause. Code 1 is left out because its text depends on the last error.
    const Case cases[] = {
        {3, u"The file is not a document of this program.",
         u"Die Datei ist kein Dokument dieses Programms."},
        {4, u"The file is damaged and cannot be opened.",
         u"Die Datei ist beschädigt und kann nicht geöffnet werden."},
        {5, u"The file was written by a version of the program that is too old to be read.",
         u"Die Datei wurde von einer zu alten Programmversion geschrieben und kann nicht gelesen "
         u"werden."},
        {6,
         u"The file was written by a newer version of the program. Please update the program to "
         u"open it.",
         u"Die Datei wurde von einer neueren Programmversion geschrieben. Bitte aktualisieren Sie "
         u"das Programm, um sie zu öffnen."},
        {0, u"The file could not be opened. The cause is unknown.",
         u"Die Datei konnte nicht geöffnet werden. Die Ursache ist unbekannt."},
        {2, u"The file could not be opened. The cause is unknown.",
         u"Die Datei konnte nicht geöffnet werden. Die Ursache ist unbekannt."},
        {7, u"The file could not be opened. The cause is unknown.",
         u"Die Datei konnte nicht geöffnet werden. Die Ursache ist unbekannt."},
        {-1, u"The file could not be opened. The cause is unknown.",
         u"Die Datei konnte nicht geöffnet werden. Die Ursache ist unbekannt."},
    };
    for (const auto& [language, german] :
         {std::pair{LANGUAGE_ENGLISH, false}, std::pair{LANGUAGE_GERMAN, true}}) {
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        // The file comes first, on a line of its own.
        const std::u16string named =
            german ? u"Datei: /tmp/Schränke 4.lqcx\n\n" : u"File: /tmp/Schränke 4.lqcx\n\n";
        for (const Case& c : cases) {
            // Emptied for each case, so that exactly one box per call can be asserted and shown[0]
            // belongs to the current code.
            shown.clear();
            EXPECT_EQ(ShowFileErrorMessage(c.code, "/tmp/Schränke 4.lqcx", MB_OK | MB_ICONERROR),
                      IDCANCEL);
            ASSERT_EQ(shown.size(), 1u) << c.code;
            EXPECT_EQ(shown[0].text, named + (german ? c.german : c.english)) << c.code;
            EXPECT_EQ(shown[0].type, MB_OK | MB_ICONERROR) << c.code;
            EXPECT_EQ(shown[0].caption, u"VELK MARQWELL");
        }
    }
}

TEST_F(FileErrorMessage, ASystemErrorShowsTheThreadsLastError) {
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
    // Set after the table is loaded, so that an error left behind by loading cannot take its
    // place.
    platform::SetLastError(ENOENT);
    EXPECT_EQ(ShowFileErrorMessage(1, "/tmp/a.lqcx", MB_YESNO | MB_ICONWARNING), IDCANCEL);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"File: /tmp/a.lqcx\n\n" + FormatSystemError(ENOENT));
    // Looks for the number itself, because the comparison above builds its expected text with the
    // same formatting function. ENOENT is 2 on Linux.
    EXPECT_NE(shown[0].text.find(u"[2]"), std::u16string::npos);
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONWARNING);
}

TEST_F(FileErrorMessage, ARefusedSaveNamesTheFileAndTheSystemsCause) {
    for (const auto& [language, head] :
         {std::pair{LANGUAGE_ENGLISH,
                    std::u16string(u"The file /media/ro/b.lqcx could not be saved.")},
          std::pair{
              LANGUAGE_GERMAN,
              std::u16string(u"Die Datei /media/ro/b.lqcx konnte nicht gespeichert werden.")}}) {
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        shown.clear();
        platform::SetLastError(EROFS);
        EXPECT_EQ(ShowFileSaveErrorMessage("/media/ro/b.lqcx", MB_OK | MB_ICONWARNING), IDCANCEL);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, head + u"\n\n" + FormatSystemError(EROFS));
        EXPECT_NE(shown[0].text.find(u"[30] "), std::u16string::npos);
        EXPECT_EQ(shown[0].type, MB_OK | MB_ICONWARNING);
    }
}
