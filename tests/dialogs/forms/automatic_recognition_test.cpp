/*
 * Checks how the recognition dialog turns a firmware reply and a fixture reply into offered
 * template and stencil files, and how OK turns the chosen names into paths. Record builds the
 * caller's data, SetData fills the boxes from the table file named in it, and OK writes the joined
 * paths back into the same record. The record must therefore outlive its use by the dialog.
 */
#include "dialogs/forms/dlg_automatic_recognition.h"

#include "dialog_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <string>

namespace {

// Record uses this table unless a test names another one.
const std::string kTable = std::string(PTL_TEST_DATA) + "/dialogs/020.dat";

// Cuts the text to size - 1 bytes and clears the rest, so the field ends in a terminator whatever
// the length. The size must be at least 1, or size - 1 would wrap around.
void Put(char* target, size_t size, const std::string& text) {
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

// Sets the four inputs and leaves TemplatePath and StencilPaths with the fill byte, by which the
// Cancel test recognises that nothing was written.
TDDlgAutoRecognitionData Record(const std::string& firmware, const std::string& fixtures,
                                const std::string& table = kTable) {
    TDDlgAutoRecognitionData data;
    std::memset(&data, 0x55, sizeof data); // the out paths hold rubbish before OK
    Put(data.FirmwareReply, sizeof data.FirmwareReply, firmware);
    Put(data.FixtureReply, sizeof data.FixtureReply, fixtures);
    Put(data.LibraryRoot, sizeof data.LibraryRoot, "/lib/root");
    Put(data.TablePath, sizeof data.TablePath, table);
    return data;
}

// Keeps the order of the box, because the order is part of what the tests compare.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

using AutomaticRecognition = DialogTest;

} // namespace

TEST_F(AutomaticRecognition, TheReportedPageSizeComesLastAndIsShown) {
    struct Case {
        const char* firmware;
        QStringList items;
    };
    // A reply naming A4 moves the A4 template to the end. One without a size ends with the A3
    // template, as does one that names A3 last.
    const Case cases[] = {
        {"QP770 V2.01 A4", {"templates/a3_page.lqt", "templates/a4_page.lqt"}},
        {"QP770 V2.01 a4 A3", {"templates/a4_page.lqt", "templates/a3_page.lqt"}},
        {"", {"templates/a4_page.lqt", "templates/a3_page.lqt"}},
    };
    for (const Case& c : cases) {
        TDDlgAutoRecognitionData data = Record(c.firmware, "");
        TdlgAutomaticRecognition dialog(nullptr);
        dialog.SetData(&data);
        EXPECT_EQ(Items(dialog.cboType), c.items) << c.firmware;
        EXPECT_EQ(dialog.cboType->currentText(), c.items.back()) << c.firmware;
        EXPECT_EQ(dialog.lblMyType->text(), c.firmware);
    }
}

TEST_F(AutomaticRecognition, FixtureCodesFillThePlacesInOrder) {
    // The double blank must not count as an empty place, and 0 is a code like the others: 24, 0
    // and 260 go to places 0, 1 and 2, and place 3 gets nothing.
    TDDlgAutoRecognitionData data = Record("A4", "24  0 260");
    TdlgAutomaticRecognition dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Automatic recognition");
    EXPECT_EQ(dialog.lblPlace[3]->text(), "Place 4:");
    EXPECT_EQ(dialog.cmdHelp, nullptr);
    dialog.SetData(&data);
    EXPECT_EQ(dialog.lblMyStancil->text(), "24  0 260");
    EXPECT_EQ(dialog.cboPlace[0]->currentText(), "stencils/fixture24.lqs");
    EXPECT_EQ(dialog.cboPlace[1]->currentText(), "stencils/fixture0.lqs");
    // Every row of a key is offered; the last one is the text.
    EXPECT_EQ(Items(dialog.cboPlace[2]),
              QStringList({"stencils/fixture260.lqs", "stencils/fixture260b.lqs"}));
    EXPECT_EQ(dialog.cboPlace[2]->currentText(), "stencils/fixture260b.lqs");
    EXPECT_EQ(dialog.cboPlace[3]->count(), 0);
    EXPECT_EQ(dialog.cboPlace[3]->currentText(), "");
    // The caller's replies stay as they were.
    EXPECT_STREQ(data.FixtureReply, "24  0 260");
}

TEST_F(AutomaticRecognition, OkJoinsTheChosenNamesToTheLibraryRoot) {
    // The blanks at both ends take no place either, so 24 is the first code and 999, which has no
    // rows, the second.
    TDDlgAutoRecognitionData data = Record("A4", " 24 999 ");
    TdlgAutomaticRecognition dialog(nullptr);
    dialog.SetData(&data);
    // A name typed into the box counts like a chosen one, although no code belongs to this place.
    dialog.cboPlace[3]->setEditText("typed/own.lqs");
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    EXPECT_STREQ(data.TemplatePath, "/lib/root/templates/a4_page.lqt");
    EXPECT_STREQ(data.StencilPaths[0], "/lib/root/stencils/fixture24.lqs");
    // A key without rows, and a place without a code, leave the root and its separator.
    EXPECT_STREQ(data.StencilPaths[1], "/lib/root/");
    EXPECT_STREQ(data.StencilPaths[2], "/lib/root/");
    EXPECT_STREQ(data.StencilPaths[3], "/lib/root/typed/own.lqs");
}

TEST_F(AutomaticRecognition, AMissingTableLeavesTheBoxesEmptyAndLongTextsAreBounded) {
    TDDlgAutoRecognitionData data = Record("A4", "24 0", "/nonexistent/020.dat");
    // Replies that fill their buffers without a terminator are read to their end only.
    std::memset(data.FirmwareReply, 'A', sizeof data.FirmwareReply);
    // The whole buffer is a single code without a blank or a terminator, so a reader that looks
    // for either would run past its end.
    std::memset(data.FixtureReply, '7', sizeof data.FixtureReply);
    TdlgAutomaticRecognition dialog(nullptr);
    dialog.SetData(&data);
    EXPECT_EQ(dialog.cboType->count(), 0);
    EXPECT_EQ(dialog.cboPlace[0]->currentText(), "");
    EXPECT_EQ(dialog.lblMyType->text().size(), 256);
    dialog.cboType->setEditText(QString(400, u'n'));
    dialog.cmdOK->click();
    // Root, separator and 400 letters make 410 characters, more than the path holds. The result is
    // cut to leave one byte for the terminator.
    EXPECT_EQ(std::strlen(data.TemplatePath), size_t(kRecognitionPathSize - 1));
    // rfind with position 0 tests for a prefix: the cut takes the end of the name and leaves the
    // root whole.
    EXPECT_EQ(std::string(data.TemplatePath).rfind("/lib/root/nnn", 0), 0u);
    EXPECT_STREQ(data.StencilPaths[0], "/lib/root/");
}

TEST_F(AutomaticRecognition, CancelWritesNoPath) {
    TDDlgAutoRecognitionData data = Record("A4", "24");
    TdlgAutomaticRecognition dialog(nullptr);
    dialog.SetData(&data);
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), kModalCancel);
    // The first byte still has the value Record filled in.
    EXPECT_EQ(static_cast<unsigned char>(data.TemplatePath[0]), 0x55);
}
