/*
 * Tests the vector text tool, the empty frame text tool and the companion objects that carry text
 * and attributes to them. For vector text the fixture acts as the host: it hands over attributes
 * and a string, applies them, and left clicks then place copies while the tool goes on. A right
 * click discards the text and notifies the host, which may supply another at once. The frame tool
 * instead spans a rectangle from two corners and adds a text with no content. Fonts come from a
 * global manager that has to be set up before the attributes refer to it.
 */
#include "view/tools/create_text.h"

#include "creation_tool_fixture.h"
#include "letter_font.h"
#include "vector/fonts/font_manager.h"
#include "vector/texts/vec_frame_text.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class TextTools : public CreationToolTest {
protected:
    void SetUp() override {
        // The font manager is a process-wide single instance, so it is dropped first to keep fonts
        // of an earlier test out of this one. The default font must be registered before its
        // pointer is copied into the attributes.
        TDFontManager::DeleteInstance();
        ASSERT_TRUE(TDFontManager::GetInstance()->SetDefaultFont(LetterFont("Letters")));
        CreationToolTest::SetUp();
        Attributes.ScaleX = 40;
        Attributes.ScaleY = 50;
        Attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
        std::strcpy(Attributes.FontName, "Letters");
    }
    // Runs in the reverse order of SetUp, so the font manager still exists while the harness is
    // torn down.
    void TearDown() override {
        CreationToolTest::TearDown();
        TDFontManager::DeleteInstance();
    }
    // An unchecked cast, valid just while the running tool's variables are of this type.
    TDVOCVecTextExtVar* Text() const { return static_cast<TDVOCVecTextExtVar*>(Variables()); }
    // The host's text bar: its values and text, then Apply.
    void HostGives(const char16_t* text) {
        Text()->SetAttributes(Attributes);
        Text()->SetText(text);
        Text()->Apply();
        ProcessPaint();
    }
    const TDVecText* Placed(int index) const { return Added<TDVecText>(index); }

    TDVecTextAttributes Attributes;
};

// The tool is in progress as soon as it is chosen, because it waits for a text rather than for a
// first point. Until the host gives one, a click is refused with a beep.
TEST_F(TextTools, VectorTextWaitsInProgressWithoutAText) {
    UseTool(kToolVecText);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(View.GetCursorSlot(), 24);
    EXPECT_EQ(Host.VariableNotices, 1);
    EXPECT_EQ(Text()->GetText(), nullptr);
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

TEST_F(TextTools, EveryLeftClickPlacesACopyAndTheToolGoesOn) {
    UseTool(kToolVecText);
    HostGives(u"abc");
    EXPECT_EQ(View.GetCursorSlot(), 25);
    // Both clicks work from one HostGives call: a placement adds a copy and keeps the text for the
    // next click.
    for (const TDMatPoint at : {TDMatPoint(20000, 30000), TDMatPoint(50000, 60000)}) {
        MouseMove(0, at.X - 5000, at.Y);
        MouseMove(0, at.X, at.Y);
        Click(Qt::LeftButton, 0, at.X, at.Y);
        EXPECT_EQ(ToolState(), kOperationInProgress);
        EXPECT_EQ(Manager->GetOperationId(), kToolVecText);
    }
    ASSERT_EQ(Model.GetObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TDVecText* text = Placed(i);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetType(), kVecText);
        EXPECT_EQ(text->GetText(), u"abc");
        EXPECT_FALSE(text->IsSelected());
        EXPECT_EQ(text->GetColor(), kDrawColor);
        EXPECT_DOUBLE_EQ(text->GetScaleX(), 40);
        EXPECT_EQ(text->GetFont(), Attributes.Font);
    }
    EXPECT_DOUBLE_EQ(Placed(0)->GetOriginX(), 20000);
    EXPECT_DOUBLE_EQ(Placed(0)->GetOriginY(), 30000);
    EXPECT_DOUBLE_EQ(Placed(1)->GetOriginX(), 50000);
    EXPECT_DOUBLE_EQ(Placed(1)->GetOriginY(), 60000);
    EXPECT_EQ(Beeps(), 0);
}

// A held button freezes the preview at the press, but the placement takes the release point.
// Pressing at 30000 and letting go at 45000 therefore shows the text at 30000 and adds it at
// 45000.
TEST_F(TextTools, TheTextFollowsThePointerOnlyWhileNoButtonIsHeld) {
    UseTool(kToolVecText);
    HostGives(u"ab");
    MouseMove(0, 30000, 30000);
    const auto* shown = Preview<TDVecText>();
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetOriginX(), 30000);
    MouseDown(Qt::LeftButton, 0, 30000, 30000);
    MouseMove(0, 45000, 35000);
    // The preview is fetched again after the move, as the editor may hold a different object by
    // then.
    shown = Preview<TDVecText>();
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetOriginX(), 30000) << "the preview stays where it was drawn";
    MouseUp(Qt::LeftButton, 0, 45000, 35000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    EXPECT_DOUBLE_EQ(Placed(0)->GetOriginX(), 45000);
}

// Spaces, tabs and line breaks alone count as no text: the cursor stays at the waiting slot 24 and
// the click beeps.
TEST_F(TextTools, AWhiteSpaceTextPlacesNothing) {
    UseTool(kToolVecText);
    HostGives(u" \t\r\n ");
    EXPECT_EQ(View.GetCursorSlot(), 24);
    MouseMove(0, 30000, 30000);
    Click(Qt::LeftButton, 0, 30000, 30000);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

TEST_F(TextTools, ARightClickDiscardsTheTextAndBeeps) {
    UseTool(kToolVecText);
    HostGives(u"abc");
    MouseMove(0, 30000, 30000);
    // Earlier steps have already raised notices, so the right click is measured against the count
    // taken here.
    const int notices = Host.VariableNotices;
    Click(Qt::RightButton, 0, 30000, 30000);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Host.VariableNotices, notices + 1);
    EXPECT_EQ(Text()->GetText(), nullptr);
    EXPECT_EQ(View.GetCursorSlot(), 24);
    EXPECT_TRUE(SurfaceIsFreshRender());
    MouseMove(0, 35000, 30000);
    Click(Qt::LeftButton, 0, 35000, 30000);
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

TEST_F(TextTools, ARightClickLetsTheHostGiveANewTextAtOnce) {
    UseTool(kToolVecText);
    HostGives(u"abc");
    MouseMove(0, 30000, 30000);
    // The new text is set from inside the notice that the right click raises. The tool must
    // therefore clear the old text before it notifies, or it would wipe out the one just given.
    // The callback does not call Apply, and the new text is placed all the same.
    Host.OnVariablesChanged = [this] { Text()->SetText(u"cab"); };
    Click(Qt::RightButton, 0, 30000, 30000);
    // Removed at once, so that a later notice does not set the text again.
    Host.OnVariablesChanged = nullptr;
    MouseMove(0, 40000, 30000);
    EXPECT_TRUE(OnlyThePreviewIsShown()) << "the text shown before the click stays on the page";
    MouseMove(0, 45000, 30000);
    Click(Qt::LeftButton, 0, 45000, 30000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(Placed(0)->GetText(), u"cab");
}

// Vector text normally goes on after a placement. When another tool has been chosen meanwhile, the
// first placement hands over to it.
TEST_F(TextTools, APlacementReturnsToAnotherChosenTool) {
    UseTool(kToolVecText);
    HostGives(u"abc");
    Manager->SetSelectedToolId(kToolLine);
    MouseMove(0, 30000, 30000);
    Click(Qt::LeftButton, 0, 30000, 30000);
    EXPECT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(Manager->GetOperationId(), kToolLine);
}

TEST(TextCompanions, StoreACopyOfTheTextAndTheAttributes) {
    TDVOCVecTextExtVar v(nullptr);
    EXPECT_EQ(v.GetText(), nullptr);
    EXPECT_FALSE(v.HasText());
    // Setting null stores an empty string, which is distinct from the state before any text was
    // set, where GetText gives null.
    v.SetText(nullptr);
    ASSERT_NE(v.GetText(), nullptr);
    EXPECT_EQ(std::u16string(v.GetText()), u"");
    std::u16string source = u"\u00e9t\u00e9";
    v.SetText(source.c_str());
    // Changes the caller's string after the call; the companion must keep the old letters, so it
    // holds a copy and not the pointer.
    source[0] = u'x';
    EXPECT_EQ(std::u16string(v.GetText()), u"\u00e9t\u00e9");
    EXPECT_TRUE(v.HasText());

    TDVecTextAttributes in;
    in.ScaleX = 2;
    in.CharSpacing = 1.5;
    in.Underline = 1;
    in.Justification = 2;
    in.Resolution = 7;
    // The name buffer is filled to its last byte. Reading it back gives 31 letters, so the name is
    // cut to leave room for a terminator and cannot run past the buffer.
    std::memset(in.FontName, 'F', sizeof(in.FontName)); // no terminator
    v.SetAttributes(in);
    std::unique_ptr<TDVOPExternalVariables> copy(v.Clone());
    // The original is cleared after cloning, which shows that the clone owns its text and does not
    // share it.
    v.ClearText();
    EXPECT_EQ(v.GetText(), nullptr);
    const auto* clone = static_cast<const TDVOCVecTextExtVar*>(copy.get());
    EXPECT_EQ(std::u16string(clone->GetText()), u"\u00e9t\u00e9");
    TDVecTextAttributes out;
    clone->GetAttributes(out);
    EXPECT_DOUBLE_EQ(out.ScaleX, 2);
    EXPECT_DOUBLE_EQ(out.CharSpacing, 1.5);
    EXPECT_EQ(out.Underline, 1);
    EXPECT_EQ(out.Justification, 2);
    EXPECT_EQ(out.Resolution, 7);
    EXPECT_EQ(std::string(out.FontName), std::string(31, 'F'));

    // The frame companion must accept both null and an empty text. Its untouched attributes then
    // give the defaults: scale and line spacing 1, resolution 4 and no font.
    TDVOCVecFrameTextEmptyExtVar frame(nullptr);
    frame.SetText(nullptr);
    frame.SetText(u"");
    TDVecTextAttributes defaults;
    frame.GetAttributes(defaults);
    EXPECT_DOUBLE_EQ(defaults.ScaleX, 1);
    EXPECT_DOUBLE_EQ(defaults.LineSpacing, 1);
    EXPECT_EQ(defaults.Resolution, 4);
    EXPECT_EQ(defaults.Font, nullptr);
}

// Reuses the font setup of the text fixture but chooses the frame tool. The attributes are written
// after that choice, since the companion belongs to the running tool.
class FrameTextTool : public TextTools {
protected:
    void SetUp() override {
        TextTools::SetUp();
        UseTool(kToolVecFrameTextEmpty);
        auto* v = static_cast<TDVOCVecFrameTextEmptyExtVar*>(Variables());
        v->SetAttributes(Attributes);
    }
    const TDVecFrameText* Frame(int index = 0) const { return Added<TDVecFrameText>(index); }
};

TEST_F(FrameTextTool, TwoClicksAddAnEmptyFrameTextFillingTheRectangle) {
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(View.GetCursorSlot(), 20);
    Click(Qt::LeftButton, 0, 0, 0);
    MouseMove(0, 20000, 10000);
    EXPECT_EQ(View.GetCursorSlot(), 21);
    Click(Qt::LeftButton, 0, 20000, 10000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    const TDVecFrameText* text = Frame();
    ASSERT_NE(text, nullptr);
    // The frame runs from the first corner along the horizontal side, so P2 shares its Y and P4
    // its X. The text origin falls on the first corner.
    const TDMatQuad quad = text->GetFrame();
    ExpectPoint(quad.P1, {0, 0});
    ExpectPoint(quad.P2, {20000, 0});
    ExpectPoint(quad.P3, {20000, 10000});
    ExpectPoint(quad.P4, {0, 10000});
    EXPECT_DOUBLE_EQ(text->GetOriginX(), 0);
    EXPECT_DOUBLE_EQ(text->GetOriginY(), 0);
    EXPECT_TRUE(text->GetScaleDependency());
    EXPECT_TRUE(text->GetText().empty());
    EXPECT_EQ(text->GetFont(), Attributes.Font);
    EXPECT_FALSE(text->IsSelected());
    EXPECT_EQ(text->GetColor(), kDrawColor);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(View.GetCursorSlot(), 20);
}

// Covers no width by two clicks and no height by a drag. The cancel in between drops the first
// corner of the first attempt, so the drag starts afresh; the beep count of 2 includes both
// refusals.
TEST_F(FrameTextTool, ARectangleWithoutWidthOrHeightIsRefused) {
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 10000, 30000);
    Click(Qt::LeftButton, 0, 10000, 30000);
    EXPECT_EQ(Beeps(), 1);
    CancelWithRightButton();
    Drag(Qt::LeftButton, 0, {10000, 10000}, {40000, 10000});
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    // The first corner stays.
    MouseMove(0, 40000, 30000);
    Click(Qt::LeftButton, 0, 40000, 30000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectPoint(Frame()->GetFrame().P1, {10000, 10000});
    ExpectPoint(Frame()->GetFrame().P3, {40000, 30000});
}

TEST_F(FrameTextTool, AThirdClickStartsTheNextRectangle) {
    Drag(Qt::LeftButton, 0, {10000, 10000}, {30000, 20000});
    // Starts a second frame without choosing the tool again, as the finished drag left it ready
    // for a new first corner.
    Click(Qt::LeftButton, 0, 50000, 50000);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    MouseMove(0, 60000, 70000);
    Click(Qt::LeftButton, 0, 60000, 70000);
    ASSERT_EQ(Model.GetObjectCount(), 2);
    ExpectPoint(Frame(1)->GetFrame().P1, {50000, 50000});
}

// Two moves make sure a band has been drawn, so the comparison with a fresh render shows that the
// right press removed it.
TEST_F(FrameTextTool, RightPressFinishesWithoutAText) {
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 30000, 30000);
    MouseMove(0, 35000, 35000);
    MouseDown(Qt::RightButton, 0, 35000, 35000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_TRUE(SurfaceIsFreshRender());
    MouseUp(Qt::RightButton, 0, 35000, 35000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

} // namespace
