/*
 * Tests how marking contents and vector objects travel over the clipboard, each under its own
 * registered format, and how a paste reports what it found. Blocks are published either by the
 * program's own functions or directly through Qt, then read back as objects and compared with
 * their binary records. Reading has three outcomes, which the tests keep apart: a good block, no
 * data, and damage, the one outcome here with a message key. The clipboard is shared by all tests
 * in the process, so each test that depends on its state clears, empties or replaces it first.
 */
#include "../marking/marking_test_support.h"
#include "../marking/test_document.h"

#include "foundation/persistence/object_factory.h"
#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "platform/process/clipboard.h"
#include "qt_gui_app.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_line.h"
#include "view/clipboard_formats.h"
#include "view/content_clipboard.h"
#include "view/object_clipboard.h"

#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// Qt lists a custom Windows clipboard format under this MIME type, with the format's name in
// quotes. The name must match the registered one exactly, or the block is not found.
const QString kContentMime =
    QStringLiteral("application/x-qt-windows-mime;value=\"VELK MARQWELL Content\"");

// The caller owns the result. The fixture asks for two different faces and colours, so attributes
// that end up on the wrong content can be noticed.
std::unique_ptr<TDTextAttributes> Attributes(const char* face, uint32_t color) {
    TDVirtualFont font;
    font.SetFaceName(face);
    font.Height = 2500;
    TDTextColor textColor;
    textColor.Color = color;
    return std::unique_ptr<TDTextAttributes>(TDTextAttributes::New(&font, &textColor));
}

// Puts bytes on the clipboard under the content format, as another program would.
void PutForeignBlock(const QByteArray& bytes) {
    // The clipboard takes ownership of the QMimeData, so it must not be deleted here.
    auto* data = new QMimeData;
    data->setData(kContentMime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

class ContentClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt's clipboard can only be used once a QGuiApplication exists, so this must stay ahead
        // of the clear.
        EnsureQGuiApplication();
        // Drops whatever an earlier test left behind; the test for an empty clipboard relies on
        // it.
        QGuiApplication::clipboard()->clear();
        const auto arial = Attributes("Arial", 0x0000FF);
        const auto courier = Attributes("Courier New", 0x00FF00);
        TDContent first(&source);
        first.SetText(u"first", arial.get());
        TDContent second(&source);
        second.SetText(u"second", courier.get());
        // The margin of 500 and the Courier New face mark the second content; the round-trip test
        // looks for both.
        second.SetTopMargin(500);
        clipped.AddContent(&first);
        clipped.AddContent(&second);
    }

    // Declared before clipped and therefore destroyed after it.
    TestDocument source;
    TDClippedContent clipped;
};

TEST_F(ContentClipboard, ContentsTravelUnderTheProgramsFormatAndComeBackWhole) {
    ASSERT_TRUE(PutClippedContentOnClipboard(&clipped));
    // The block is the document's fields alone: no tag, no header.
    const QMimeData* published = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(published, nullptr);
    const std::vector<uint8_t> fields = BinaryOf(clipped);
    const QByteArray block = published->data(kContentMime);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.end()), fields);
    // The mask leaves out the other kind bits, so this says only that the content format is there
    // and the vector format is not.
    EXPECT_EQ(GetClipboardKinds() & (kClipboardKindContent | kClipboardKindVectorObjects),
              kClipboardKindContent);

    int result = -1;
    std::unique_ptr<TDClippedContent> pasted(ReadClippedContentFromClipboard(&result));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(result, kClipboardReadOk);
    EXPECT_EQ(ClipboardReadResultKey(result), nullptr);
    ASSERT_EQ(pasted->GetContentCount(), 2);
    EXPECT_EQ(std::u16string(pasted->GetContent(1)->GetText()), u"second");
    EXPECT_EQ(pasted->GetContent(1)->GetTopMargin(), 500);
    EXPECT_STREQ(pasted->GetContent(1)->GetTextAttributes()->GetFont()->FaceName, "Courier New");
    // Writing the pasted contents again must give the same bytes, which also covers the stored
    // fields that are not checked one by one above.
    EXPECT_EQ(BinaryOf(*pasted), fields);
    // Reading leaves the block on the clipboard.
    std::unique_ptr<TDClippedContent> again(ReadClippedContentFromClipboard());
    EXPECT_NE(again, nullptr);
}

TEST_F(ContentClipboard, TwoClippedContentsFillFiveTargetsInTurn) {
    TestDocument target;
    std::vector<std::unique_ptr<TDContent>> owned;
    std::vector<TDContent*> targets;
    for (int i = 0; i < 5; ++i) {
        // The targets list holds plain pointers; owned keeps the contents alive until the test
        // ends.
        owned.push_back(std::make_unique<TDContent>(&target));
        targets.push_back(owned.back().get());
    }
    targets.insert(targets.begin() + 2, nullptr); // passed over: it takes no turn
    AssignClippedContents(&clipped, targets.data(), int(targets.size()));
    // Contents are dealt out by turn, not by index. The null at index 2 uses no turn, so index 3
    // is the third real target and starts over with "first" (turn 2 of 2 contents, 2 % 2 = 0),
    // where counting by index would give "second".
    const char16_t* expected[] = {u"first", u"second", nullptr, u"first", u"second", u"first"};
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i]) {
            EXPECT_EQ(std::u16string(targets[i]->GetText()), expected[i]) << i;
            // The contents come from another document, but a target must keep the owner it was
            // made with.
            EXPECT_EQ(targets[i]->GetOwner(), &target);
        }
    // With no contents to deal out, the call must leave the targets and their texts alone.
    TDClippedContent none;
    AssignClippedContents(&none, targets.data(), int(targets.size()));
    EXPECT_EQ(std::u16string(targets[0]->GetText()), u"first");
}

TEST_F(ContentClipboard, DamagedBlocksPasteNothingAndSaySo) {
    const std::vector<uint8_t> whole = BinaryOf(clipped);
    auto bytes = [](const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    };
    struct Case {
        const char* name;
        QByteArray block;
    };
    // The cases go from blocks too short for the leading count, through counts that are negative
    // or far larger than the bytes behind them, to good blocks cut short. Dropping the last byte
    // alone is enough to count as damage, so the reader has to check its bounds right through the
    // closing tables.
    const std::vector<Case> cases = {
        {"empty block", QByteArray("")},
        {"three bytes", QByteArray("\x02\x00\x00", 3)},
        {"huge count", bytes(Ints({0x40000000, 1, 2, 3}))},
        {"negative count", bytes(Ints({-5, 0, 0}))},
        {"cut in half",
         bytes(std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2))},
        {"tables cut off", bytes(std::vector<uint8_t>(whole.begin(), whole.end() - 1))},
        {"font count beyond the bytes",
         [&] {
             // Zero contents pass the first count, so the reader gets as far as the font table,
             // whose count of 0x7FFFFFFF has no bytes behind it.
             std::vector<uint8_t> v = Ints({0});
             Append(v, Ints({0x7FFFFFFF}));
             return bytes(v);
         }()},
    };
    for (const Case& c : cases) {
        PutForeignBlock(c.block);
        int result = -1;
        std::unique_ptr<TDClippedContent> pasted(ReadClippedContentFromClipboard(&result));
        EXPECT_EQ(pasted, nullptr) << c.name;
        EXPECT_EQ(result, kClipboardReadDamaged) << c.name;
        // Damage has a message key for the user, whereas a good read and an empty clipboard both
        // give null.
        EXPECT_STREQ(ClipboardReadResultKey(result), "IDS_ERR_CLIPBOARD_DAMAGED") << c.name;
    }

    // Bytes beyond a whole record are left alone, as a block may be longer than its data.
    std::vector<uint8_t> padded = whole;
    // The counterpart of the case that lacks one byte: sixteen extra zeros after a whole record do
    // no harm.
    padded.resize(padded.size() + 16, 0);
    PutForeignBlock(bytes(padded));
    int result = -1;
    std::unique_ptr<TDClippedContent> pasted(ReadClippedContentFromClipboard(&result));
    EXPECT_NE(pasted, nullptr);
    EXPECT_EQ(result, kClipboardReadOk);
}

TEST_F(ContentClipboard, NothingToPasteIsToldApartFromDamage) {
    int result = -1;
    // The fixture has just cleared the clipboard, so there is no block at all. That is reported as
    // no data and without a message.
    EXPECT_EQ(ReadClippedContentFromClipboard(&result), nullptr);
    EXPECT_EQ(result, kClipboardReadNoData);
    EXPECT_EQ(ClipboardReadResultKey(result), nullptr);
    EXPECT_EQ(GetClipboardKinds() & kClipboardKindContent, 0u);

    // A clipboard held open elsewhere cannot be read.
    ASSERT_TRUE(platform::OpenClipboard());
    // Reading and putting contents open the clipboard themselves, so both fail while it is held
    // open here, and no kinds are reported either. The checks up to the close are EXPECTs, which
    // do not leave the test early, so the clipboard is released even when one fails.
    EXPECT_EQ(ReadClippedContentFromClipboard(&result), nullptr);
    EXPECT_EQ(result, kClipboardReadNoData);
    EXPECT_EQ(GetClipboardKinds(), 0u);
    EXPECT_FALSE(PutClippedContentOnClipboard(&clipped));
    platform::CloseClipboard();
}

TEST(ObjectClipboard, KindsMapToTheirFormats) {
    EnsureQGuiApplication();
    RegisterEditorClipboardFormats();
    struct Case {
        uint32_t kind;
        uint32_t format;
    };
    // The own formats are looked up by name, as registering a name again yields the same number.
    // The last two rows have no format and map to 0: the kind for other formats, and 0x3, which
    // has two kind bits set and so names no single kind.
    const Case cases[] = {
        {kClipboardKindText, platform::CF_TEXT},
        {kClipboardKindBitmap, platform::CF_DIB},
        {kClipboardKindMetafile, platform::CF_ENHMETAFILE},
        {kClipboardKindContent, platform::RegisterClipboardFormat("VELK MARQWELL Content")},
        {kClipboardKindVectorObjects,
         platform::RegisterClipboardFormat("VELK MARQWELL Vector Object")},
        {kClipboardKindOther, 0},
        {0x3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardKindToFormat(c.kind), c.format) << c.kind;

    // Text beside the own formats is reported as text and as another format.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("plain"));
    // One byte is no whole record, yet the kind is reported: GetClipboardKinds goes by the formats
    // on offer, not by their data.
    data->setData(
        QStringLiteral("application/x-qt-windows-mime;value=\"VELK MARQWELL Vector Object\""),
        QByteArray("x"));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(GetClipboardKinds(),
              kClipboardKindText | kClipboardKindOther | kClipboardKindVectorObjects);
}

TEST(ObjectClipboard, VectorObjectsTravelUnderTheirOwnFormat) {
    EnsureQGuiApplication();
    TDVecClipData data;
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(1000, 2000), TDMatPoint(3000, 4000));
    data.GetObjects().Add(line);
    // CopyObjectToClipboard leaves opening, emptying and closing to its caller, unlike
    // PutClippedContentOnClipboard, which fails on a clipboard that is already open.
    ASSERT_TRUE(platform::OpenClipboard());
    // There is no fixture here to clear the clipboard, so leftovers from other tests must go, or
    // the checks for a missing content format could fail.
    platform::EmptyClipboard();
    EXPECT_TRUE(CopyObjectToClipboard(&data, kClipboardKindVectorObjects));
    // Neither refused call may disturb the block already placed; the kinds and the read below
    // confirm that it is still there.
    EXPECT_FALSE(CopyObjectToClipboard(&data, kClipboardKindOther)); // no format
    EXPECT_FALSE(CopyObjectToClipboard(nullptr, kClipboardKindVectorObjects));
    platform::CloseClipboard();
    EXPECT_EQ(GetClipboardKinds() & (kClipboardKindContent | kClipboardKindVectorObjects),
              kClipboardKindVectorObjects);

    ASSERT_TRUE(platform::OpenClipboard());
    int result = -1;
    // The block carries no tag of its own, so the caller names the class to make as well as the
    // kind to look for.
    std::unique_ptr<TDAbstractReadable> object(
        ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag,
                                kClipboardKindVectorObjects, &result));
    // The content format holds nothing now.
    EXPECT_EQ(ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(),
                                      TDClippedContent::kClassTag, kClipboardKindContent, &result),
              nullptr);
    // This result belongs to the second read, which overwrote the first; the first is judged by
    // the object it returned.
    EXPECT_EQ(result, kClipboardReadNoData);
    platform::CloseClipboard();
    auto* back = dynamic_cast<TDVecClipData*>(object.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetObjects().GetCount(), 1);
    // GetItem gives a pointer to the list's slot, hence the extra dereference before the cast.
    auto* backLine = dynamic_cast<TDVecLine*>(*back->GetObjects().GetItem(0));
    ASSERT_NE(backLine, nullptr);
    EXPECT_EQ(backLine->GetLine().P2.X, 3000);
}

TEST(ObjectClipboard, ABlockOfAnotherClassIsRefused) {
    EnsureQGuiApplication();
    // A block read under an unknown tag, or as a class that is no clipped document.
    const std::vector<uint8_t> zeros(64, 0);
    int result = -1;
    // The factory has no class for this tag, so the block counts as damaged whatever its bytes
    // hold.
    EXPECT_EQ(ReadObjectFromClipboardBlock(TDPtlObjectFactory::GetInstance(), MakeClassTag("zzzz"),
                                           zeros.data(), zeros.size(), &result),
              nullptr);
    EXPECT_EQ(result, kClipboardReadDamaged);
    // This tag is known and the zeros read as a valid record, so an object comes back with the OK
    // code. It is returned as the base type, so a caller that needs a certain class must cast and
    // check, as the test above does.
    std::unique_ptr<TDAbstractReadable> list(
        ReadObjectFromClipboardBlock(TDPtlObjectFactory::GetInstance(), MakeClassTag("cnta"),
                                     zeros.data(), zeros.size(), &result));
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(result, kClipboardReadOk);
}

} // namespace
