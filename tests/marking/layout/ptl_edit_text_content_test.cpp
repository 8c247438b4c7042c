/*
 * Checks the in-place text editor together with the string helpers and the view transform it
 * builds on. BeginEdit takes a content and its rectangle, the moves and edits then work on a copy,
 * and EndEdit either writes the copy back or drops it. The fixture supplies fonts of fixed size,
 * so caret positions can be worked out by hand. A recording caret service turns the calls for the
 * system caret into strings, which makes their order part of what is checked.
 */
#include "text_layout_support.h"

#include "marking/contents/empty_content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/layout/ptl_edit_text_content.h"
#include "marking/layout/wide_string_edit.h"
#include "marking/screen/view_transform.h"
#include "platform/input/caret_service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace test_support;

namespace {

TEST(WideStringEdit, RemoveInsertAndFindLineBreaks) {
    const char16_t* text = u"ab\ncd";
    // An empty result means the call was refused, which is not the same as an empty string. The
    // text has 5 units, so removing 2 from position 4 would run one past the end, while removing 0
    // at position 5 is still allowed.
    struct Remove {
        const char16_t* text;
        int32_t position, count;
        std::optional<std::u16string> result;
    } removes[] = {
        {text, 1, 2, u"acd"}, {text, 0, 5, u""},   {text, 5, 0, u"ab\ncd"}, {text, 4, 2, {}},
        {text, -1, 1, {}},    {nullptr, 0, 0, {}}, {text, 1, -1, {}},
    };
    for (const Remove& r : removes)
        EXPECT_EQ(RemoveCharsW(r.text, r.position, r.count), r.result)
            << r.position << " " << r.count;

    // Positions 0 to 5 are valid, the last one appending. A null insertion counts as nothing to
    // insert and gives the text back, but a null text is refused even at position 0.
    struct Insert {
        const char16_t* text;
        int32_t position;
        const char16_t* insert;
        std::optional<std::u16string> result;
    } inserts[] = {
        {text, 0, u"xy", u"xyab\ncd"}, {text, 5, u"!", u"ab\ncd!"}, {text, 2, nullptr, u"ab\ncd"},
        {text, 2, u"", u"ab\ncd"},     {text, 6, u"!", {}},         {text, -1, u"!", {}},
        {nullptr, 0, u"!", {}},
    };
    for (const Insert& i : inserts)
        EXPECT_EQ(InsertCharsW(i.text, i.position, i.insert), i.result) << i.position;

    const char16_t* lines = u"ab\rc\nd";
    // The breaks stand at index 2 (carriage return) and 4 (line feed), and either kind counts. The
    // break must lie strictly before the position: 2 finds nothing, 3 finds the one at 2. A
    // position past the end searches the whole text.
    struct Find {
        int32_t position;
        const char16_t* text;
        int32_t result;
    } finds[] = {{0, lines, -1}, {2, lines, -1}, {3, lines, 2},    {4, lines, 2},  {5, lines, 4},
                 {6, lines, 4},  {99, lines, 4}, {1, nullptr, -1}, {-3, lines, -1}};
    for (const Find& f : finds)
        EXPECT_EQ(FindLineBreakBefore(f.position, f.text), f.result) << f.position;
}

TEST(ViewTransform, DocumentRectangleInWindowPixels) {
    // Rectangles are in micrometres as left, top, width and height, and 25400 make an inch. Zoom
    // 1000 is true size, so an inch gives 96 pixels at 96 dpi. In the second case zoom 2000 makes
    // it 192, plus margin 5, less scroll 1: 196.
    struct Case {
        int32_t zoom, resolutionX, resolutionY;
        TDPoint margin, scroll;
        TDRect rect;
        RECT expected;
    } cases[] = {
        {1000, 96, 96, {}, {}, {0, 0, 25400, 12700}, {0, 0, 96, 48}},
        {2000, 96, 96, {5, 7}, {1, 2}, {25400, 12700, 2540, 254}, {196, 101, 215, 103}},
        // Each axis has its resolution; edges round half away from zero.
        {1000, 300, 600, {}, {}, {-127, 127, 254, 254}, {-2, 3, 2, 9}},
        {500, 96, 96, {0, 0}, {100, 50}, {0, 0, 0, 0}, {-100, -50, -100, -50}},
    };
    for (const Case& c : cases) {
        TDViewTransform view;
        view.Zoom = c.zoom;
        view.ResolutionX = c.resolutionX;
        view.ResolutionY = c.resolutionY;
        view.Margin = c.margin;
        view.Scroll = c.scroll;
        // The right and bottom edges are converted as positions, not as rounded sizes. In the
        // third case the right edge is at -127 + 254 = 127 micrometres, 1.5 pixels at 300 dpi, so
        // 2. Rounding the width to 3 and adding it to -2 would give 1.
        const RECT r = TDViewTransform::DocToDeviceRect(&view, c.rect);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// Records what the editor asks of the caret.
class RecordingCaret : public platform::CaretService {
public:
    // Installs itself for its own lifetime and puts null in its place when it goes, so no pointer
    // to a dead object stays behind. Two of them must not overlap, since the first to go would
    // remove the other.
    RecordingCaret() { platform::InstallCaretService(this); }
    ~RecordingCaret() override { platform::InstallCaretService(nullptr); }
    bool CreateCaret(platform::WindowHandle window, int width, int height) override {
        // Each call becomes one string such as "create 42 1x20", and every call reports success.
        calls.push_back("create " + std::to_string(window) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
        return true;
    }
    bool SetCaretPos(int x, int y) override {
        calls.push_back("pos " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool ShowCaret(platform::WindowHandle window) override {
        calls.push_back("show " + std::to_string(window));
        return true;
    }
    bool HideCaret(platform::WindowHandle window) override {
        calls.push_back("hide " + std::to_string(window));
        return true;
    }
    bool DestroyCaret() override {
        calls.push_back("destroy");
        return true;
    }
    std::vector<std::string> calls;
};

// An editor over a view of window 42 at true size on a 96-dpi device with fake fonts (font 0
// advances 10 and is 20 high), its text area at (6350, 12700) micrometres: pixel (24, 48).
struct EditorFixture : testing::Test {
    // The device needs the fonts and the editor the view, so those members are declared first:
    // members are built in the order of declaration, whatever the list here says. The view is
    // filled in afterwards, which works because the editor was given its address.
    EditorFixture() : device(fonts), editor(&view) {
        view.Window = 42;
        view.DeviceContext = &device;
        editor.SetTabs(&fonts, nullptr);
    }
    void Begin(TDContent& content) {
        editor.BeginEdit(&content, TDRect(6350, 12700, 25400, 25400));
    }
    std::u16string Text() const {
        const char16_t* text = editor.GetText();
        // Makes a null text readable and keeps it apart from an empty one, which the tests for
        // Empty contents rely on.
        return text ? text : u"<none>";
    }

    LayoutDocument document;
    FakeFonts fonts;
    FakeMeasuringDevice device;
    TDViewTransform view;
    TDPtlTextContentEditor editor;
};

using TextContentEditor = EditorFixture;

TEST_F(TextContentEditor, EditsACopyAndCommitsItOnlyWhenAskedAndChanged) {
    auto content = MakeText(document, u"ab");
    // Kept to show by address that the payload is not even replaced while the edit runs.
    const TDTextContent* original = content->GetTextContent();
    Begin(*content);
    // The editor answers for the document's content as well as for its own copy, though they are
    // two objects.
    EXPECT_TRUE(editor.IsEditing(content.get()));
    EXPECT_TRUE(editor.IsEditing(editor.GetEditedContent()));
    EXPECT_NE(editor.GetEditedContent(), content.get());
    EXPECT_EQ(editor.GetCaretPos(), 0);
    editor.SelectAll();
    EXPECT_EQ(editor.GetSelStart(), 0);
    EXPECT_EQ(editor.GetSelEnd(), 2);
    // Typing replaces the selection: both letters go and x takes their place, leaving the caret
    // behind it with nothing selected.
    editor.InsertChar(u'x');
    EXPECT_EQ(Text(), u"x");
    EXPECT_EQ(editor.GetCaretPos(), 1);
    EXPECT_EQ(editor.GetSelStart(), 1);
    EXPECT_TRUE(editor.IsModified());
    // The document's content is untouched until the commit.
    EXPECT_EQ(std::u16string(content->GetText()), u"ab");
    EXPECT_EQ(content->GetTextContent(), original);
    editor.EndEdit(true);
    EXPECT_EQ(std::u16string(content->GetText()), u"x");
    EXPECT_EQ(editor.GetEditedContent(), nullptr);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(editor.IsEditing(content.get()));

    // Without commit, or without a change, the content stays as it is.
    auto kept = MakeText(document, u"cd");
    // The payload's address is compared after an edit that only moved the caret. Equal text alone
    // would not show that the commit was skipped.
    const TDTextContent* keptPayload = kept->GetTextContent();
    Begin(*kept);
    editor.InsertText(u"zz");
    editor.EndEdit(false);
    EXPECT_EQ(std::u16string(kept->GetText()), u"cd");
    Begin(*kept);
    editor.GoEnd(false, true);
    editor.EndEdit(true);
    EXPECT_EQ(kept->GetTextContent(), keptPayload);

    // A new edit drops the one under way without writing it back.
    Begin(*kept);
    editor.InsertText(u"lost ");
    // The edit of kept is still open here. Starting another must discard its text and also clear
    // the modified flag, or the next commit could write back something unchanged.
    Begin(*content);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(Text(), u"x");
    editor.EndEdit(true);
    EXPECT_EQ(std::u16string(kept->GetText()), u"cd");
    // Beginning with a null content leaves the editor idle.
    editor.BeginEdit(nullptr, TDRect());
    EXPECT_EQ(editor.GetEditedContent(), nullptr);
}

TEST_F(TextContentEditor, CaretMoves) {
    // Lines "abc", "defgh" and "ij"; positions 0-3, 4-9 and 10-12.
    enum Op { Right, Left, Home, HomeStart, End, EndText, Up, Down };
    // An extending move leaves the anchor where the caret was, any other move takes it along. Up
    // from 12: the last line starts at 10, so the column is 2, and in the line starting at 4 that
    // is 6. From 9 the column is 5, more than "abc" has, so the caret stops at its line feed,
    // position 3.
    struct Case {
        const char* name;
        int32_t caret;
        Op op;
        bool extend;
        int32_t caretAfter, anchorAfter;
    } cases[] = {
        {"right", 1, Right, false, 2, 2},
        {"right at the end", 12, Right, false, 12, 12},
        {"right extending", 1, Right, true, 2, 1},
        {"left", 1, Left, false, 0, 0},
        {"left at the start", 0, Left, false, 0, 0},
        {"left extending", 5, Left, true, 4, 5},
        {"home on the second line", 7, Home, false, 4, 4},
        {"home on the first line", 2, Home, false, 0, 0},
        {"home at 0", 0, Home, false, 0, 0},
        {"home of the text", 7, HomeStart, true, 0, 7},
        {"end goes to the line feed", 5, End, false, 9, 9},
        {"end of the last line", 10, End, false, 12, 12},
        {"end on a line feed stays", 3, End, false, 3, 3},
        {"end of the text", 5, EndText, false, 12, 12},
        {"up from column 5 into a line of 3", 9, Up, false, 3, 3},
        {"up keeps the column", 12, Up, false, 6, 6},
        {"up in the first line stays", 2, Up, false, 2, 2},
        {"up extending", 6, Up, true, 2, 6},
        {"down keeps the column", 1, Down, false, 5, 5},
        {"down into a shorter line", 8, Down, false, 12, 12},
        {"down from a line feed", 3, Down, false, 7, 7},
        {"down in the last line stays", 11, Down, false, 11, 11},
        {"down extending", 2, Down, true, 6, 2},
    };
    auto content = MakeText(document, u"abc\ndefgh\nij");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(*content);
        // BeginEdit puts the caret at 0, so this many steps to the right reach the starting
        // position without a selection.
        for (int i = 0; i < c.caret; ++i)
            editor.GoRightChar(false);
        ASSERT_EQ(editor.GetCaretPos(), c.caret);
        switch (c.op) {
        case Right:
            editor.GoRightChar(c.extend);
            break;
        case Left:
            editor.GoLeftChar(c.extend);
            break;
        case Home:
            editor.GoHome(c.extend, false);
            break;
        case HomeStart:
            editor.GoHome(c.extend, true);
            break;
        case End:
            editor.GoEnd(c.extend, false);
            break;
        case EndText:
            editor.GoEnd(c.extend, true);
            break;
        case Up:
            editor.GoUp(c.extend);
            break;
        case Down:
            editor.GoDown(c.extend);
            break;
        }
        EXPECT_EQ(editor.GetCaretPos(), c.caretAfter);
        // The selection is reported in ascending order whichever way it was made. For "left
        // extending" the caret is at 4 and the anchor at 5, so the start is 4 and the larger end
        // 5.
        EXPECT_EQ(std::max(editor.GetSelStart(), editor.GetSelEnd()),
                  std::max(c.caretAfter, c.anchorAfter));
        EXPECT_EQ(editor.GetSelStart(), std::min(c.caretAfter, c.anchorAfter));
        // Moving and selecting are not changes, so a commit after them would write nothing.
        EXPECT_FALSE(editor.IsModified());
    }
    editor.EndEdit(false);
}

TEST_F(TextContentEditor, DeletesAndInserts) {
    struct Case {
        const char* name;
        int32_t caret, anchor;
        enum { Backspace, Delete, DeleteSel, Insert } op;
        std::u16string text, inserted;
        bool modified;
        int32_t caretAfter;
    } cases[] = {
        {"backspace at 0 changes nothing", 0, 0, Case::Backspace, u"abcd", {}, false, 0},
        {"backspace", 2, 2, Case::Backspace, u"acd", {}, true, 1},
        {"delete", 2, 2, Case::Delete, u"abd", {}, true, 2},
        {"delete at the end only marks the edit", 4, 4, Case::Delete, u"abcd", {}, true, 4},
        {"backspace deletes the selection only", 1, 3, Case::Backspace, u"ad", {}, true, 1},
        {"delete deletes the selection only", 3, 1, Case::Delete, u"ad", {}, true, 1},
        {"delete selection", 3, 1, Case::DeleteSel, u"ad", {}, true, 1},
        {"delete selection without one", 2, 2, Case::DeleteSel, u"abcd", {}, false, 2},
        {"insert at the caret", 1, 1, Case::Insert, u"aXYbcd", u"XY", true, 3},
        {"insert over the selection", 3, 1, Case::Insert, u"aZd", u"Z", true, 2},
        {"insert a line feed", 4, 4, Case::Insert, u"abcd\n", u"\n", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = MakeText(document, u"abcd");
        Begin(*content);
        // The anchor is reached first, without extending; then one of the two loops pulls the
        // caret away from it. For caret 3 and anchor 1 that is one plain step and two extending
        // ones. When both are equal neither loop runs and nothing is selected.
        for (int i = 0; i < c.anchor; ++i)
            editor.GoRightChar(false);
        while (editor.GetCaretPos() < c.caret)
            editor.GoRightChar(true);
        while (editor.GetCaretPos() > c.caret)
            editor.GoLeftChar(true);
        bool deleted = false;
        switch (c.op) {
        case Case::Backspace:
            editor.DeleteChar(true);
            break;
        case Case::Delete:
            editor.DeleteChar(false);
            break;
        case Case::DeleteSel:
            deleted = editor.DeleteSelection();
            break;
        case Case::Insert:
            editor.InsertText(c.inserted.c_str());
            break;
        }
        // DeleteSelection reports whether there was something to delete, which for this operation
        // is the same as the modified flag.
        if (c.op == Case::DeleteSel) {
            EXPECT_EQ(deleted, c.modified);
        }
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(editor.GetTextLength(), int32_t(c.text.size()));
        EXPECT_EQ(editor.IsModified(), c.modified);
        EXPECT_EQ(editor.GetCaretPos(), c.caretAfter);
        EXPECT_EQ(editor.GetSelStart(), c.caretAfter);
        EXPECT_EQ(editor.GetSelEnd(), c.caretAfter);
        editor.EndEdit(true);
        // Commits every case, so the unmodified ones also show that the content keeps its text.
        EXPECT_EQ(std::u16string(content->GetText()), c.modified ? c.text : u"abcd");
    }
}

// The trace switch is read once a process, so the case runs in a fresh one.
TEST(TextContentEditorDeathTest, GoLeftCharWritesItsTraceLine) {
    // This style runs the test program again for the child, so the switch has not been read there
    // yet. A child that merely forked could inherit a value read by an earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is set inside the child and does not reach the other tests. No edit has begun,
    // so the trace line comes before any check for one. The pattern is anchored at both ends:
    // anything else on stderr fails the test, and the number in it has to follow the trace line.
    // _Exit ends the child without running destructors.
    EXPECT_EXIT(
        {
            setenv("PTL_TRACE", "1", 1);
            TDViewTransform view;
            TDPtlTextContentEditor editor(&view);
            editor.GoLeftChar(false);
            std::fputs("end", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^ptl_edit_text_content\\.cpp\\(130\\): GoLeftChar\nend$");
}

TEST_F(TextContentEditor, AnEditGivesTheWholeTextTheFirstCharactersAttributes) {
    // Four positions for three letters, since the terminator has a font and a colour too. Only the
    // first position differs, so it is plain where the result comes from.
    auto content = MakeText(document, u"abc", {1, 2, 2, 2}, {2, 0, 0, 0});
    Begin(*content);
    editor.GoEnd(false, true);
    editor.InsertChar(u'd');
    const TDTextContent* text = editor.GetEditedContent()->GetTextContent();
    ASSERT_NE(text, nullptr);
    // After the insertion there are four letters and the terminator, hence positions 0 to 4. All
    // of them take font 1 and colour 2, the new letter and the terminator included.
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(text->GetCharAt(k).FontIndex, 1) << k;
        EXPECT_EQ(text->GetCharAt(k).ColorIndex, 2) << k;
    }
    editor.EndEdit(false);
}

TEST_F(TextContentEditor, TypingIntoAnEmptyContent) {
    // The empty content holds font 1 and colour 2; the document's default is Arial in 0x0000FF.
    std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::New(document.Ref().GetFont(1), document.Ref().GetColor(2)));
    // The same steps run with the option on and off; only the source of the new text's attributes
    // may differ.
    for (bool useDefaults : {true, false}) {
        SCOPED_TRACE(useDefaults);
        TDContent empty(&document);
        // The attributes are used for both rounds and freed by the unique_ptr, so the content must
        // not take ownership of them.
        empty.SetEmpty(attributes.get());
        editor.SetUseDocumentDefaultsForEmpty(useDefaults);
        Begin(empty);
        // An Empty content can be typed into but is no Text yet; it becomes one with the first
        // character.
        EXPECT_TRUE(editor.CanEditText());
        EXPECT_FALSE(editor.IsEditingText());
        EXPECT_EQ(Text(), u"");
        EXPECT_EQ(editor.GetTextLength(), 0);
        // Moves need a Text.
        editor.GoRightChar(false);
        editor.SelectAll();
        EXPECT_EQ(editor.GetCaretPos(), 0);
        // Unlike Delete at the end of a Text, this does not mark the edit, as there is no Text to
        // work on.
        editor.DeleteChar(false);
        EXPECT_FALSE(editor.IsModified());
        editor.InsertChar(u'Q');
        ASSERT_TRUE(editor.IsEditingText());
        EXPECT_EQ(Text(), u"Q");
        EXPECT_EQ(editor.GetCaretPos(), 1);
        const TDTextAttributes* typed = editor.GetTextAttributes();
        ASSERT_NE(typed, nullptr);
        // The height tells the two sources apart: 4233 comes from the document's default, 2000
        // from the font the empty content holds.
        if (useDefaults) {
            EXPECT_STREQ(typed->GetFont()->FaceName, "Arial");
            EXPECT_EQ(typed->GetFont()->Height, 4233);
            EXPECT_EQ(typed->GetColor()->Color, 0x0000FF);
        } else {
            EXPECT_EQ(typed->GetFont()->Height, 2000);
            EXPECT_EQ(typed->GetColor()->Color, 0x33);
        }
        editor.EndEdit(false);
        // The change to Text happened in the editor's copy, so after an edit without commit the
        // content is still Empty.
        EXPECT_EQ(empty.GetType(), kContentTypeEmpty);
    }
}

TEST_F(TextContentEditor, AContentThatIsNoTextBecomesOneWhenTyped) {
    TDContent picture(&document);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    std::unique_ptr<TDBitmapContent> dib(TDBitmapContent::New(&document, bytes, 4));
    picture.SetBitmapContent(dib.get());
    Begin(picture);
    // Nothing can be read or deleted in a bitmap, yet inserting is still accepted: it replaces the
    // bitmap in the copy with a Text in the document's default font.
    EXPECT_FALSE(editor.CanEditText());
    EXPECT_EQ(editor.GetText(), nullptr);
    EXPECT_EQ(editor.GetTextAttributes(), nullptr);
    EXPECT_FALSE(editor.DeleteSelection());
    editor.InsertText(u"new");
    ASSERT_TRUE(editor.IsEditingText());
    EXPECT_EQ(Text(), u"new");
    EXPECT_EQ(editor.GetCaretPos(), 3);
    EXPECT_STREQ(editor.GetTextAttributes()->GetFont()->FaceName, "Arial");
    editor.EndEdit(true);
    // Only the commit changes the type of the document's content.
    EXPECT_EQ(picture.GetType(), kContentTypeText);
    EXPECT_EQ(std::u16string(picture.GetText()), u"new");
}

TEST_F(TextContentEditor, PlacesTheCaretAtTheCaretRun) {
    // Local to the test and so destroyed before the fixture: by the time the editor goes, the
    // service has been taken out again.
    RecordingCaret caret;
    struct Case {
        const char* name;
        std::u16string text;
        int32_t caret;
        std::vector<std::string> calls;
    } cases[] = {
        // The text area's corner is pixel (24, 48); font 0 advances 10 and is 20 high.
        {"empty text: one pixel right of the edge, a line high",
         u"",
         0,
         {"create 42 1x20", "pos 25,48", "show 42"}},
        {"at the start", u"ab", 0, {"create 42 1x20", "pos 25,48", "show 42"}},
        {"after the text", u"ab", 2, {"create 42 1x20", "pos 44,48", "show 42"}},
        {"on the second line", u"ab\ncde", 5, {"create 42 1x20", "pos 44,68", "show 42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = MakeText(document, c.text);
        Begin(*content);
        for (int i = 0; i < c.caret; ++i)
            editor.GoRightChar(false);
        // Drops what BeginEdit and the moves may have asked for, so that only the calls of
        // UpdateCaret are compared.
        caret.calls.clear();
        editor.UpdateCaret();
        EXPECT_EQ(caret.calls, c.calls);
        editor.EndEdit(false);
    }

    // Any other type: the corner, 16 pixels high; the caret shows only for Text and Empty.
    TDContent empty(&document);
    Begin(empty);
    caret.calls.clear();
    editor.ShowCaret();
    // ShowCaret first shows the caret and then updates it, and the update shows it once more,
    // hence two show calls.
    EXPECT_EQ(caret.calls,
              (std::vector<std::string>{"show 42", "create 42 1x16", "pos 25,48", "show 42"}));
    editor.EndEdit(false);
    TDContent picture(&document);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    std::unique_ptr<TDBitmapContent> dib(TDBitmapContent::New(&document, bytes, 4));
    picture.SetBitmapContent(dib.get());
    Begin(picture);
    caret.calls.clear();
    editor.ShowCaret();
    // For a bitmap ShowCaret asks for nothing at all, but HideCaret still passes its call on.
    EXPECT_TRUE(caret.calls.empty());
    editor.HideCaret();
    EXPECT_EQ(caret.calls, (std::vector<std::string>{"hide 42"}));

    // Idle: the caret is removed.
    editor.EndEdit(false);
    caret.calls.clear();
    editor.UpdateCaret();
    // The caret is hidden before it is destroyed, and no new one is made.
    EXPECT_EQ(caret.calls, (std::vector<std::string>{"hide 42", "destroy"}));
}

} // namespace
