/*
 * Checks the tool that edits the attributes and content of the selected texts through values it
 * shares with the host. A test adds selected texts, makes the tool current, reads what it loaded
 * from the selection, writes values and flags back and calls Apply, then looks at the texts
 * themselves. The flags decide which attributes reach several texts; with one text its content
 * goes over as well. The last test works on the value object alone, without a tool or a model.
 */
#include "view/tools/modify_vec_text.h"

#include "letter_font.h"
#include "tool_harness.h"
#include "vector/fonts/font_manager.h"
#include "vector/shapes/vec_line.h"
#include "vector/texts/vec_frame_text.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Two fonts: "First", held only by the texts made with it, and "Second", the default font.
class TextAttributeTool : public ToolHarness {
protected:
    void SetUp() override {
        // A manager left by an earlier test goes first, so that its default font cannot reach this
        // one.
        TDFontManager::DeleteInstance();
        TDFontManager* fonts = TDFontManager::GetInstance();
        ASSERT_TRUE(fonts->SetDefaultFont(LetterFont("First")));
        First = fonts->GetDefaultFont();
        // A text keeps the first font alive after the second replaces it as the default.
        Keeper = std::make_unique<TDVecText>();
        Keeper->SetAttributes(AttributesOf(First, "First"));
        ASSERT_TRUE(fonts->SetDefaultFont(LetterFont("Second")));
        Second = fonts->GetDefaultFont();
        ToolHarness::SetUp();
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the harness goes first, then the text that holds
        // First, and the font manager last.
        ToolHarness::TearDown();
        Keeper.reset();
        TDFontManager::DeleteInstance();
    }
    static TDVecTextAttributes AttributesOf(TDVecFont* font, const char* name) {
        TDVecTextAttributes a;
        a.ScaleX = 40;
        a.ScaleY = 50;
        a.Font = font;
        std::strcpy(a.FontName, name);
        return a;
    }
    // Adds a selected text of the font at (x, 20000) and shows it.
    TDVecText* AddText(const char16_t* content, TDVecFont* font, double x, double scaleX = 40,
                       bool framed = false) {
        TDVecText* text = framed ? new TDVecFrameText : new TDVecText;
        TDVecTextAttributes a = AttributesOf(font, font ? font->GetName() : "");
        a.ScaleX = scaleX;
        if (framed) {
            // The frame is 20000 wide and 10000 high with one corner at the text's origin, and it
            // is set before the attributes and the content.
            TDMatQuad frame;
            frame.SetRect(TDMatPoint(x, 20000), TDMatPoint(x + 20000, 30000));
            static_cast<TDVecFrameText*>(text)->SetFrame(frame);
        }
        text->SetAttributes(a);
        text->SetText(content);
        text->SetOrigin(x, 20000);
        text->SetSelected(true);
        text->Update();
        Model.AddObject(text);
        Editor.InvalidateViews();
        ProcessPaint();
        return text;
    }
    // The cast is unchecked, so this may be called only while the text tool is current; another
    // tool's variables would be misread.
    TDVOMVecTextExtVar* Values() const { return static_cast<TDVOMVecTextExtVar*>(Variables()); }
    bool Current() const { return Manager->GetOperationId() == kToolModifyVecText; }

    TDVecFont* First = nullptr;
    TDVecFont* Second = nullptr;
    std::unique_ptr<TDVecText> Keeper;
};

TEST_F(TextAttributeTool, OneFramedTextLoadsEverythingAndTakesAttributesAndContent) {
    TDVecText* text = AddText(u"abc", First, 10000, 40, true);
    // A fresh attribute set has ScaleDependency true, so reading false below proves that the value
    // came from the text.
    text->SetScaleDependency(false);
    UseTool(kToolModifyVecText);
    ASSERT_TRUE(Current());
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(View.GetCursorSlot(), 0);
    EXPECT_EQ(Host.VariableNotices, 1);
    TDVOMVecTextExtVar* v = Values();
    EXPECT_EQ(v->GetObjectType(), kVecFrameText);
    EXPECT_EQ(std::u16string(v->GetText()), u"abc");
    TDVecTextAttributes loaded;
    v->GetAttributes(loaded);
    EXPECT_FALSE(loaded.ScaleDependency);
    EXPECT_DOUBLE_EQ(loaded.ScaleX, 40);
    EXPECT_EQ(loaded.Font, First);
    EXPECT_STREQ(loaded.FontName, "First");
    // With a single text there is nothing to disagree with, so the flags load as set.
    for (int i = 0; i < kApplyFlagCount; ++i)
        EXPECT_EQ(v->GetApplyFlag(i), 1) << i;

    loaded.ScaleX = 60;
    loaded.Font = Second;
    std::strcpy(loaded.FontName, "Second");
    loaded.Resolution = 12;
    v->SetAttributes(loaded);
    v->SetText(u"cab");
    v->Apply();
    EXPECT_DOUBLE_EQ(text->GetScaleX(), 60);
    EXPECT_EQ(text->GetFont(), Second);
    EXPECT_EQ(text->GetText(), u"cab");
    // A resolution above 8 becomes 4 in the text, and the reload shows it to the host.
    EXPECT_EQ(text->GetResolution(), 4);
    TDVecTextAttributes reloaded;
    v->GetAttributes(reloaded);
    EXPECT_EQ(reloaded.Resolution, 4);
    EXPECT_EQ(Host.VariableNotices, 2);
    EXPECT_TRUE(Current());
}

TEST_F(TextAttributeTool, SeveralTextsKeepTheirFontAndContentUnlessMarked) {
    TDVecText* a = AddText(u"ab", First, 10000);
    TDVecText* b = AddText(u"bc", Second, 40000);
    // The texts differ in ScaleX (55 here against 40) and in font (First for a, Second for the
    // others), so these two flags load as 0. The height of 50 is common to the three, so its flag
    // loads as 1.
    TDVecText* c = AddText(u"ca", Second, 70000, 55);
    UseTool(kToolModifyVecText);
    ASSERT_TRUE(Current());
    TDVOMVecTextExtVar* v = Values();
    EXPECT_EQ(v->GetObjectType(), kVecText);
    // Several texts have no single content to show, so the host gets an empty string and not null.
    EXPECT_EQ(std::u16string(v->GetText()), u"");
    EXPECT_EQ(v->GetApplyFlag(kApplyFont), 0);
    EXPECT_EQ(v->GetApplyFlag(kApplyScaleX), 0);
    EXPECT_EQ(v->GetApplyFlag(kApplyScaleY), 1);
    EXPECT_EQ(v->GetApplyFlag(kApplyResolution), 1);
    TDVecTextAttributes loaded;
    v->GetAttributes(loaded);
    EXPECT_EQ(loaded.Font, First) << "the first selected text gives the values";

    // The host applies a new height only, and writes a text.
    loaded.ScaleY = 70;
    // ScaleX and the font are changed as well but stay unmarked, so a value applied in spite of
    // its flag would show up in the checks below.
    loaded.ScaleX = 90;
    loaded.Font = Second;
    v->SetAttributes(loaded);
    uint8_t flags[kApplyFlagCount] = {};
    flags[kApplyScaleY] = 1;
    v->SetApplyFlags(flags);
    v->SetText(u"cc");
    v->Apply();
    for (TDVecText* text : {a, b, c})
        EXPECT_DOUBLE_EQ(text->GetScaleY(), 70);
    EXPECT_DOUBLE_EQ(a->GetScaleX(), 40);
    EXPECT_DOUBLE_EQ(c->GetScaleX(), 55);
    EXPECT_EQ(a->GetFont(), First);
    EXPECT_EQ(b->GetFont(), Second);
    EXPECT_EQ(a->GetText(), u"ab");
    EXPECT_EQ(b->GetText(), u"bc");
    EXPECT_EQ(c->GetText(), u"ca");
    uint8_t after[kApplyFlagCount] = {};
    v->GetApplyFlags(after);
    EXPECT_EQ(after[kApplyScaleY], 1) << "a multi-text apply does not reload";
    EXPECT_EQ(after[kApplyScaleX], 0);
}

TEST_F(TextAttributeTool, TheFontFlagMovesFontAndNameTogether) {
    TDVecText* a = AddText(u"ab", First, 10000);
    TDVecText* b = AddText(u"bc", First, 40000);
    UseTool(kToolModifyVecText);
    TDVOMVecTextExtVar* v = Values();
    EXPECT_EQ(v->GetApplyFlag(kApplyFont), 1);
    TDVecTextAttributes values;
    v->GetAttributes(values);
    values.Font = Second;
    std::strcpy(values.FontName, "Second");
    v->SetAttributes(values);
    // The flags that loaded as set are cleared first, so the font is the one marked attribute when
    // Apply runs. The name is not marked separately and must still follow the font.
    v->SetAllApplyFlags(0);
    uint8_t flags[kApplyFlagCount] = {};
    v->GetApplyFlags(flags);
    flags[kApplyFont] = 1;
    v->SetApplyFlags(flags);
    v->Apply();
    for (TDVecText* text : {a, b}) {
        EXPECT_EQ(text->GetFont(), Second);
        EXPECT_STREQ(text->GetFontName(), "Second");
    }
}

TEST_F(TextAttributeTool, NothingToEditEndsTheToolAtOnce) {
    struct Case {
        const char* what;
        bool text, framed, line;
    };
    // No selection, an object that is not a text, and a mix of the two text kinds: none of them
    // gives the tool one kind of text to load.
    for (const Case& c : {Case{"nothing", false, false, false}, Case{"a line", false, false, true},
                          Case{"a text and a framed text", true, true, false}}) {
        if (c.text)
            AddText(u"ab", First, 10000);
        if (c.framed)
            AddText(u"ab", First, 40000, 40, true);
        if (c.line) {
            auto* line = new TDVecLine;
            line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(30000, 30000));
            line->SetSelected(true);
            Model.AddObject(line);
            Editor.InvalidateViews();
            ProcessPaint();
        }
        UseTool(kToolModifyVecText);
        EXPECT_FALSE(Current()) << c.what;
        // Empties the model for the next case, since a leftover object would change what that case
        // selects.
        Model.SelectAll();
        Model.DeleteSelected();
        Editor.InvalidateViews();
        ProcessPaint();
    }
}

TEST_F(TextAttributeTool, ATextWithoutAFontLoadsTheDefaultFont) {
    TDVecText* text = AddText(u"ab", nullptr, 10000);
    ASSERT_EQ(text->GetFont(), nullptr);
    UseTool(kToolModifyVecText);
    TDVecTextAttributes loaded;
    Values()->GetAttributes(loaded);
    // The fallback is Second, the manager's current default, and not First, which is merely kept
    // alive by Keeper.
    EXPECT_EQ(loaded.Font, Second);
}

TEST_F(TextAttributeTool, ARightPressHandsOverToTheDefaultTool) {
    AddText(u"ab", First, 10000);
    UseTool(kToolModifyVecText);
    // The left click leaves the tool current, so the hand-over below is due to the right button.
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_TRUE(Current());
    MouseDown(Qt::RightButton, 0, 20000, 20000);
    EXPECT_EQ(ToolState(), kOperationOver);
    MouseUp(Qt::RightButton, 0, 20000, 20000);
    EXPECT_FALSE(Current());
}

TEST(TextAttributeCompanion, ConvertsWindows1252AndClonesEveryField) {
    TDVOMVecTextExtVar v(nullptr);
    // Before the first SetText the content is null; after SetText(nullptr), further down, it is an
    // empty string.
    EXPECT_EQ(v.GetText(), nullptr);
    EXPECT_EQ(v.GetObjectType(), 0);
    TDVecTextAttributes defaults;
    v.GetAttributes(defaults);
    EXPECT_TRUE(defaults.ScaleDependency);
    EXPECT_EQ(defaults.Resolution, 4);
    // In Windows-1252 byte 0x80 is U+20AC and 0x9F is U+0178, so widening the bytes unchanged
    // would get both wrong. Byte 0xE9 has the same value in Unicode.
    v.SetTextAnsi("\x80 \xe9\x9f");
    EXPECT_EQ(std::u16string(v.GetText()), u"\u20ac \u00e9\u0178");
    v.SetAllApplyFlags(1);
    std::unique_ptr<TDVOPExternalVariables> copy(v.Clone());
    // Changing the source after the cloning shows that the clone holds its own copy of the string.
    v.SetText(nullptr);
    EXPECT_EQ(std::u16string(v.GetText()), u"");
    const auto* clone = static_cast<const TDVOMVecTextExtVar*>(copy.get());
    EXPECT_EQ(std::u16string(clone->GetText()), u"\u20ac \u00e9\u0178");
    for (int i = 0; i < kApplyFlagCount; ++i)
        EXPECT_EQ(clone->GetApplyFlag(i), 1);
}

} // namespace
