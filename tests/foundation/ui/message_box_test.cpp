/*
 * Checks message boxes from the message key to the pressed button. Most tests install a hook that
 * records the request and answers at once, so text, caption, owner and type can be compared; the
 * last test uses no hook and operates the real QMessageBox from a timer. Owner, caption and
 * language table are shared state, so the fixture sets them anew for each test.
 */
#include "foundation/ui/message_box.h"

#include "platform/files/last_error.h"
#include "platform/text/code_page.h"
#include "platform/ui/application_window.h"
#include "qt_app.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        // Created here and not as a plain member, because members are constructed before SetUp
        // runs and a QWidget needs the QApplication first.
        ownerWindow = std::make_unique<QWidget>();
        InitMessageBoxes(&owner(), nullptr, u"VELK MARQWELL");
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
    }
    void TearDown() override {
        // The hooks capture locals of the test body, which are gone by now, so no hook may stay
        // installed.
        SetMessageBoxHook(nullptr);
        FreeLanguageTable();
    }
    QWidget& owner() { return *ownerWindow; }
    std::unique_ptr<QWidget> ownerWindow;
};

TEST_F(MessageBoxes, UiMessagesShowTheKeyWhenTheArgumentsDoNotFitTheText) {
    std::vector<std::u16string> shown;
    SetMessageBoxHook([&](const MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    // The text has one place for a string. A wrong or absent argument yields the key between ##
    // marks, so the message can still be identified.
    ShowUiMessage("IDS_IMPORT_CantOpenFile", MB_OK, u"a.txt");
    ShowUiMessage("IDS_IMPORT_CantOpenFile", MB_OK, 5); // a number for the file's name
    ShowUiMessage("IDS_IMPORT_CantOpenFile", MB_OK);    // no argument at all
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], u"The file \"a.txt\" cannot be opened.");
    EXPECT_EQ(shown[1], u"##IDS_IMPORT_CantOpenFile##");
    EXPECT_EQ(shown[2], u"##IDS_IMPORT_CantOpenFile##");
}

TEST_F(MessageBoxes, UiMessagesCarryTextCaptionOwnerAndTypeToTheBox) {
    std::vector<MessageBoxRequest> shown;
    SetMessageBoxHook([&](const MessageBoxRequest& r) {
        shown.push_back(r);
        return IDNO;
    });
    EXPECT_EQ(ShowUiMessage("IDS_ERR_SYSTEM", MB_YESNO | MB_ICONQUESTION), IDNO);
    QWidget other;
    // An unknown key also appears between ## marks, and the argument 5 is ignored. The explicit
    // owner takes precedence over the one from InitMessageBoxes.
    EXPECT_EQ(ShowUiMessageOwner(&other, "IDS_NO_SUCH_KEY", MB_OK, 5), IDNO);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"System error");
    EXPECT_EQ(shown[0].caption, u"VELK MARQWELL");
    EXPECT_EQ(shown[0].owner, &owner());
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[1].text, u"##IDS_NO_SUCH_KEY##");
    EXPECT_EQ(shown[1].owner, &other);

    // Freeing the table forgets the owner too.
    FreeLanguageTable();
    ShowUiMessage("IDS_ERR_SYSTEM", MB_OK);
    EXPECT_EQ(shown.back().owner, nullptr);
    EXPECT_EQ(shown.back().text, u"##IDS_ERR_SYSTEM##");

    // With the application window as owner the boxes belong to its main form, which the
    // program creates after the boxes are initialised.
    platform::ApplicationWindow& application = platform::ApplicationWindow::Instance();
    // Cleared first because the application window is shared with other tests; with no main form
    // yet, the owner is null.
    application.SetMainForm(nullptr);
    InitMessageBoxes(&application, nullptr, u"VELK MARQWELL");
    EXPECT_EQ(GetMessageBoxOwner(), nullptr);
    QWidget form;
    application.SetMainForm(&form);
    // The owner is looked up when the box is shown, so a form set after InitMessageBoxes is found.
    ShowLastErrorMessage(MB_OK);
    EXPECT_EQ(shown.back().owner, &form);
    EXPECT_EQ(shown.back().caption, u"VELK MARQWELL");
    FreeLanguageTable();
    EXPECT_EQ(GetMessageBoxOwner(), nullptr);
    // The form is about to be destroyed, and the shared application window must not keep its
    // address.
    application.SetMainForm(nullptr);
}

TEST_F(MessageBoxes, SystemErrorsCarryCodeAndSystemText) {
    // Taken from strerror and not spelled out, so the test does not depend on the C library's
    // wording.
    const std::u16string noFile = platform::Utf8ToWide(std::strerror(ENOENT));
    EXPECT_EQ(FormatSystemError(ENOENT), u"System error:\n[2] " + noFile);
    EXPECT_EQ(FormatSystemError(0), u"Invalid Error Number: [0]");
    // The code is printed as an unsigned 32-bit number, so -1 appears as 4294967295.
    EXPECT_EQ(FormatSystemError(-1), u"Invalid Error Number: [4294967295]");
    EXPECT_EQ(FormatSystemError(0x10000), u"Invalid Error Number: [65536]");
    EXPECT_EQ(FormatSystemError(9999), u"Invalid Error Number: [9999]"); // no system text

    std::u16string text;
    SetMessageBoxHook([&](const MessageBoxRequest& r) {
        text = r.text;
        return IDOK;
    });
    platform::SetLastError(EACCES);
    EXPECT_EQ(ShowLastErrorMessage(MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(text, FormatSystemError(EACCES));
    EXPECT_NE(text.find(u"[13] "), std::u16string::npos);
}

// The real dialog: buttons in the type's order with the language's captions, icon, default
// button, and the pressed button's id as the result.
TEST_F(MessageBoxes, TheDialogShowsTheTypesButtonsAndAnswersThePressedOne) {
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN)));
    struct Case {
        UINT type;
        // Listed in the order of the message box type, because press and the default button's
        // number are indexes into this list.
        QStringList captions;
        int press; // index of the button to press; -1: Escape, then close the window, then
                   // press the default button, each only while the box is still open
        int expected;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MB_OK, {"OK"}, -1, IDOK, QMessageBox::NoIcon},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
         {"&Ja", "&Nein", "Abbrechen"},
         1,
         IDNO,
         QMessageBox::Question},
        {MB_OKCANCEL | MB_ICONHAND, {"OK", "Abbrechen"}, -1, IDCANCEL, QMessageBox::Critical},
        {MB_ABORTRETRYIGNORE | MB_ICONWARNING,
         {"&Abbrechen", "&Wiederholen", "&Ignorieren"},
         2,
         IDIGNORE,
         QMessageBox::Warning},
        {MB_CANCELTRYCONTINUE | MB_ICONINFORMATION,
         {"Abbrechen", "&Erneut versuchen", "&Weiter"},
         1,
         IDTRYAGAIN,
         QMessageBox::Information},
        {MB_RETRYCANCEL, {"&Wiederholen", "Abbrechen"}, 0, IDRETRY, QMessageBox::NoIcon},
        {MB_YESNO, {"&Ja", "&Nein"}, 0, IDYES, QMessageBox::NoIcon},
        // Without a Cancel button a box with several buttons cannot be escaped or closed.
        {MB_YESNO, {"&Ja", "&Nein"}, -1, IDYES, QMessageBox::NoIcon},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2,
         {"&Abbrechen", "&Wiederholen", "&Ignorieren"},
         -1,
         IDRETRY,
         QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        QStringList captions;
        QString defaultCaption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        // ShowMessageBox does not return while the box is open, so the inspection is queued
        // beforehand and runs inside the box's own event loop. It copies what it finds into
        // locals, because the box has closed by the time they are compared.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            QList<QAbstractButton*> buttons = box->buttons();
            // Qt orders buttons by role for the platform; compare as a set, press by caption.
            for (QAbstractButton* b : buttons)
                captions << b->text();
            if (box->defaultButton())
                defaultCaption = box->defaultButton()->text();
            if (c.press < 0) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &escape);
                // Each further step is taken only if the box is still open: MB_OKCANCEL ends at
                // Escape or close with IDCANCEL, while MB_YESNO withstands both and ends through
                // its default button with IDYES.
                if (box->isVisible())
                    box->close();
                if (box->isVisible() && box->defaultButton())
                    box->defaultButton()->click();
                return;
            }
            for (QAbstractButton* b : buttons)
                if (b->text() == c.captions[c.press])
                    b->click();
        });
        EXPECT_EQ(ShowMessageBox(&owner(), u"Text", u"Caption", c.type), c.expected) << c.type;
        captions.sort();
        QStringList expectedCaptions = c.captions;
        expectedCaptions.sort();
        EXPECT_EQ(captions, expectedCaptions) << c.type;
        EXPECT_EQ(icon, c.icon) << c.type;
        EXPECT_EQ(title, "Caption");
        // Bits 8 to 11 of the type hold the index of the default button: MB_DEFBUTTON2 is 0x100,
        // and 0x100 >> 8 is 1, so the Yes/No/Cancel case expects "&Nein".
        EXPECT_EQ(defaultCaption, c.captions[(c.type >> 8) & 0xF]) << c.type;
    }
}

} // namespace
