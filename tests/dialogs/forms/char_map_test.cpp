/*
 * Checks the special characters window: its symbol table, the pictures in its list, the text
 * collected by clicks, and its life as a tool window. A click on an item appends that symbol to
 * the edit field, and the apply button hands the field's text to the main interface, played here
 * by RecordingMain. The CharMap fixture loads the built-in vector font first, because the pictures
 * are drawn from it.
 */
#include "dialogs/forms/dlg_char_map.h"

#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/form_tag_bits.h"
#include "foundation/units/length_units.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"

#include "dialog_test_support.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// Stands in for the main program and records what apply sends. Senders and texts grow together, so
// the same index in both belongs to one call.
class RecordingMain : public TDPtlMainInterface {
public:
    int32_t GetUndoDepth() override { return 20; }
    void GetDefaultTextAttributes(TDFontSelection&) override {}
    void GetDefaultStripTextAttributes(TDFontSelection&) override {}
    bool SetTextOfActiveEditor(QObject* sender, const std::u16string& text) override {
        senders.push_back(sender);
        texts.push_back(text);
        return true;
    }
    std::vector<QObject*> senders;
    std::vector<std::u16string> texts;
};

class CharMap : public DialogTest {
protected:
    // Runs after DialogTest has created the application and before a test builds its window, which
    // needs the font for its pictures.
    CharMap() { EXPECT_TRUE(LoadBuiltInVectorFont()); }
    // Removes the shared font manager, so the next test loads the font afresh.
    ~CharMap() override { TDFontManager::DeleteInstance(); }

    // Clicks with the mouse on the viewport, as the user does. The item is scrolled into view
    // first, since its rectangle is in viewport coordinates and a row further down would lie
    // outside; the window must be shown for that.
    void ClickItem(TdlgCharMap& window, int row) {
        QListWidgetItem* item = window.lst->item(row);
        window.lst->scrollToItem(item);
        QTest::mouseClick(window.lst->viewport(), Qt::LeftButton, {},
                          window.lst->visualItemRect(item).center());
    }

    RecordingMain main;
};

TEST(CharMapSymbols, TableRunsThroughTheFiveRangesInOrder) {
    const auto& symbols = CharMapSymbols();
    std::u16string expected;
    // The span has 112 codes and 10 are left out, which leaves 102 symbols. Index 32 is therefore
    // 0xE021, as 0xE020 is skipped, and index 101 is 0xE06F.
    for (char16_t c = 0xE000; c <= 0xE06F; ++c)
        if (c != 0xE020 && c != 0xE028 && !(c >= 0xE045 && c <= 0xE047) &&
            !(c >= 0xE06A && c <= 0xE06E))
            expected += c;
    ASSERT_EQ(expected.size(), symbols.size());
    EXPECT_EQ(std::u16string(symbols.begin(), symbols.end()), expected);
}

TEST_F(CharMap, OneItemASymbolWithItsPicture) {
    TdlgCharMap window(nullptr, &main);
    ASSERT_EQ(window.lst->count(), kCharMapSymbolCount);
    ASSERT_EQ(window.iml.size(), static_cast<size_t>(kCharMapSymbolCount));
    EXPECT_EQ(window.lst->viewMode(), QListView::ListMode);
    for (int i = 0; i < kCharMapSymbolCount; ++i) {
        SCOPED_TRACE(i);
        const QListWidgetItem* item = window.lst->item(i);
        EXPECT_EQ(item->data(Qt::UserRole).toInt(), i);
        // Equal cache keys mean that the item uses the very icon of the list iml and not one drawn
        // again.
        EXPECT_EQ(item->icon().cacheKey(), window.iml[static_cast<size_t>(i)].cacheKey());
        // Every symbol of the built-in font leaves strokes in its picture.
        const QImage picture = window.iml[static_cast<size_t>(i)].pixmap(16, 16).toImage();
        bool drawn = false;
        // Stops at the first pixel that is not fully transparent; one is enough to show that
        // something was drawn.
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn);
    }
    EXPECT_EQ(window.edt->font().family(), "markaFont");
    EXPECT_EQ(window.edt->font().pixelSize(), 13);
}

TEST_F(CharMap, ClicksAppendInOrderAndApplyHandsTheTextOn) {
    TdlgCharMap window(nullptr, &main);
    window.resize(240, 400);
    window.show();
    ClickItem(window, 0);
    // The last symbol is clicked before one from the middle, so the text can match in click order
    // but not in table order.
    ClickItem(window, 101);
    ClickItem(window, 32);
    EXPECT_EQ(window.edt->text().toStdU16String(), (std::u16string{0xE000, 0xE06F, 0xE021}));
    window.cmdApplay->click();
    ASSERT_EQ(main.texts.size(), 1u);
    EXPECT_EQ(main.texts[0], (std::u16string{0xE000, 0xE06F, 0xE021}));
    EXPECT_EQ(main.senders[0], &window);
    // The text stays for the next apply.
    EXPECT_EQ(window.edt->text().size(), 3);
}

TEST_F(CharMap, ApplyOfAnEmptyFieldHandsAnEmptyText) {
    TdlgCharMap window(nullptr, &main);
    window.cmdApplay->click();
    EXPECT_EQ(main.texts, std::vector<std::u16string>{u""});
}

TEST_F(CharMap, ClickBesideTheItemsChangesNothing) {
    TdlgCharMap window(nullptr, &main);
    // The window is tall enough for all rows with space left below them. The assertion on the last
    // row makes sure of it, or the click would miss the viewport and prove nothing.
    window.resize(240, 4000);
    window.show();
    const QRect last = window.lst->visualItemRect(window.lst->item(kCharMapSymbolCount - 1));
    ASSERT_LT(last.bottom() + 10, window.lst->viewport()->height());
    QTest::mouseClick(window.lst->viewport(), Qt::LeftButton, {},
                      QPoint(last.center().x(), last.bottom() + 10));
    EXPECT_TRUE(window.edt->text().isEmpty());
}

TEST_F(CharMap, WithoutMainInterfaceClicksAndApplyDoNothing) {
    TdlgCharMap window(nullptr, nullptr);
    window.resize(240, 400);
    window.show();
    ClickItem(window, 0);
    EXPECT_TRUE(window.edt->text().isEmpty());
    // There is no interface to call here, so returning without a crash is the whole check.
    window.cmdApplay->click();
}

TEST_F(CharMap, ToolFormInterface) {
    TdlgCharMap window(nullptr, &main);
    // The calls go through the interface, as a caller that does not know the window's class would
    // make them.
    TDPtlToolFormInterface& face = window;
    EXPECT_EQ(face.GetForm(), &window);
    face.SetUnitContext(UnitContext{kUnitInch, 4});
    face.UpdateLanguage();
    EXPECT_EQ(window.windowTitle(), "Special characters");
    // Loading another table changes no text that is already shown; the window takes the new title
    // when UpdateLanguage is called.
    LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN));
    face.UpdateLanguage();
    EXPECT_EQ(window.windowTitle(), "Sonderzeichen");
}

// Alive from the end of construction until destruction starts: what a callback arriving while
// the window's children go sees.
TEST_F(CharMap, AliveBitSpansTheWindowsLife) {
    // Created with new, so the test picks the moment of destruction and can watch what happens
    // within it.
    auto* window = new TdlgCharMap(nullptr, &main);
    EXPECT_TRUE(HasFormTagBits(window, kFormAliveTagBit));
    // Starts as true, so the test also fails if the list's destroyed signal never arrives.
    bool aliveWhileChildrenGo = true;
    QObject::connect(window->lst, &QObject::destroyed,
                     [&] { aliveWhileChildrenGo = HasFormTagBits(window, kFormAliveTagBit); });
    delete window;
    EXPECT_FALSE(aliveWhileChildrenGo);
}

TEST_F(CharMap, ClosingUndocksAndFrees) {
    QPointer<TdlgCharMap> window = new TdlgCharMap(nullptr, &main);
    window->show();
    EXPECT_TRUE(window->close());
    // Closing has only scheduled the deletion, so the window can still be asked whether it floats.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isFloating());
    // No event loop runs here, so the pending deletion is carried out by hand. The QPointer then
    // turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
