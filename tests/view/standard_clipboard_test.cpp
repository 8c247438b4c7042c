/*
 * These tests look at the clipboard from two sides: the program's own functions put or fetch data
 * between OpenClipboard and CloseClipboard, and Qt's QClipboard and QMimeData show or supply what
 * another program would see. A typical test opens, empties, sets and closes, then inspects the
 * published MIME data, and opens once more when it reads through the program's side.
 * GetClipboardKinds is called with the clipboard closed, except where its answer for an open one
 * is the point. Later tests send whole objects through the same path and compare their blocks byte
 * by byte.
 */
#include "platform/metafile/emf_player.h" // the record types the builder names

#include "emf_builder.h"
#include "qt_gui_app.h"

#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/object_factory.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/packed_dib.h"
#include "platform/process/clipboard.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_group.h"
#include "vector/shapes/vec_line.h"
#include "view/clipboard_formats.h"
#include "view/object_clipboard.h"
#include "view/standard_clipboard.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Qt's spelling for a Windows clipboard format registered by name. The quoted name must match the
// registered one exactly, or the lookups by this type find no data.
const QString kVectorMime =
    QStringLiteral("application/x-qt-windows-mime;value=\"VELK MARQWELL Vector Object\"");
const QString kContentMime =
    QStringLiteral("application/x-qt-windows-mime;value=\"VELK MARQWELL Content\"");

// A 2 x 2 bottom-up DIB of 24 bits: blue, green in the lower row, red, white in the upper one.
std::vector<uint8_t> TwoByTwoDib() {
    // Value-initialised, so the fields not set below are zero, which for a DIB means uncompressed
    // pixels and no colour table.
    platform::BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::vector<uint8_t> dib(sizeof header);
    std::memcpy(dib.data(), &header, sizeof header);
    // Each pixel is stored blue, green, red, and each row is padded to a multiple of four bytes: 2
    // pixels * 3 bytes = 6, plus 2 zeros = 8. Two rows and the 40-byte header make 56 bytes.
    const uint8_t rows[] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    dib.insert(dib.end(), std::begin(rows), std::end(rows));
    return dib;
}

// The clipboard takes ownership of the data, so callers pass a fresh object and must not delete it
// or publish it twice.
void Publish(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

class StandardClipboard : public ::testing::Test {
protected:
    // The application object must exist before Qt's clipboard is touched. Clearing at the end
    // keeps one test's contents out of the next.
    void SetUp() override {
        EnsureQGuiApplication();
        RegisterEditorClipboardFormats();
        QGuiApplication::clipboard()->clear();
    }
    // A failed ASSERT leaves a test at once, perhaps with the clipboard still open. Closing it
    // here keeps that failure from spreading to the tests that follow.
    void TearDown() override {
        if (platform::IsClipboardOpen())
            platform::CloseClipboard();
    }
};

TEST_F(StandardClipboard, LineFeedsBecomeCarriageReturnAndLineFeed) {
    char16_t target[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    // Without a target the call only counts: three units with one line feed become four.
    EXPECT_EQ(ConvertLfToCrLf(u"a\nb"), 4u);
    EXPECT_EQ(ConvertLfToCrLf(u"a\nb", target, 8), 4u);
    // Five units are compared although four were written, so the '#' in the fifth place shows that
    // nothing follows the text.
    EXPECT_EQ(std::u16string(target, 5), u"a\r\nb#"); // no terminator written
    EXPECT_EQ(ConvertLfToCrLf(nullptr), 0u);
    EXPECT_EQ(ConvertLfToCrLf(u""), 0u);
    EXPECT_EQ(ConvertLfToCrLf(u"\n\n"), 4u);
    // A short target takes what fits; the count is still the whole conversion's.
    char16_t shortTarget[3] = {u'#', u'#', u'#'};
    EXPECT_EQ(ConvertLfToCrLf(u"a\nb", shortTarget, 2), 4u);
    // The cut may fall inside a pair: with room for two units the carriage return is written and
    // its line feed is not. The third unit keeps its '#', so the limit was respected.
    EXPECT_EQ(std::u16string(shortTarget, 3), u"a\r#");
}

TEST_F(StandardClipboard, TextReachesOtherProgramsAsUtf8WithCrLf) {
    ASSERT_TRUE(platform::OpenClipboard());
    ASSERT_TRUE(platform::EmptyClipboard());
    EXPECT_TRUE(SetClipboardText(u"Grüße\nzwei"));
    // A refused null must also leave the text set just before in place, as the published data
    // shows below.
    EXPECT_FALSE(SetClipboardText(nullptr));
    ASSERT_TRUE(platform::CloseClipboard());
    const QMimeData* published = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(published, nullptr);
    // The literal is split before the "e" because a hexadecimal escape takes in every hex digit
    // after it, and \x9F would otherwise swallow that letter.
    EXPECT_EQ(published->data(QStringLiteral("text/plain")), QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                                        "e\r\nzwei"));
    // Text alone: CF_UNICODETEXT is another format, CF_TEXT offered beside it is text.
    EXPECT_EQ(GetClipboardKinds(), kClipboardKindText | kClipboardKindOther);
}

TEST_F(StandardClipboard, BytesNeedDataAndAFormatThatTravels) {
    const uint32_t vector = GetVectorClipboardFormat();
    // Data and format are both good here, so the closed clipboard is the sole reason for the
    // refusal.
    EXPECT_FALSE(SetClipboardBytes("x", 1, vector)); // not open
    ASSERT_TRUE(platform::OpenClipboard());
    EXPECT_FALSE(SetClipboardBytes(nullptr, 4, vector));
    EXPECT_FALSE(SetClipboardBytes("x", 0, vector));
    EXPECT_FALSE(SetClipboardBytes("x", 1, 0x7777));             // no such format
    // The same three bytes are accepted under the vector format in the next line: only the DIB
    // format needs a readable header, since it is converted on its way out.
    EXPECT_FALSE(SetClipboardBytes("xyz", 3, platform::CF_DIB)); // no DIB header
    EXPECT_TRUE(SetClipboardBytes("xyz", 3, vector));
    ASSERT_TRUE(platform::CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kVectorMime), QByteArray("xyz"));
}

TEST_F(StandardClipboard, ADibTravelsAsABmpFileAndComesBackAsItWas) {
    const std::vector<uint8_t> dib = TwoByTwoDib();
    ASSERT_TRUE(platform::OpenClipboard());
    ASSERT_TRUE(platform::EmptyClipboard());
    ASSERT_TRUE(SetClipboardBytes(dib.data(), dib.size(), platform::CF_DIB));
    ASSERT_TRUE(platform::CloseClipboard());

    const QByteArray file = QGuiApplication::clipboard()->mimeData()->data("image/bmp");
    ASSERT_EQ(file.size(), qsizetype(14 + dib.size()));
    // Sizes are little-endian: 14 + 56 = 70 bytes for the whole file, and the pixels start at 14 +
    // 40 = 54.
    const uint8_t fileHeader[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    EXPECT_EQ(std::memcmp(file.constData(), fileHeader, sizeof fileHeader), 0);
    // Another program reads the picture.
    const QImage image = QImage::fromData(file, "BMP");
    ASSERT_EQ(image.size(), QSize(2, 2));
    // QImage counts rows from the top, so its row 0 is the second row in the DIB's memory. The
    // mask drops the alpha byte.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);

    // Only the two picture bits are compared; whatever other kinds are reported beside them does
    // not matter here.
    EXPECT_EQ(GetClipboardKinds() & (kClipboardKindBitmap | kClipboardKindMetafile),
              kClipboardKindBitmap);
    ASSERT_TRUE(platform::OpenClipboard());
    const QByteArray back = platform::GetClipboardData(platform::CF_DIB);
    // Equality over the whole vector shows that the 14-byte file header is taken off again and the
    // row padding survives.
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), dib);
    platform::CloseClipboard();
}

TEST_F(StandardClipboard, APictureOfAnotherProgramIsReadAsADib) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    // One odd pixel in the last column of the lower row makes a flipped or mirrored picture fail,
    // which a plain fill would not show.
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    auto* data = new QMimeData;
    data->setImageData(picture);
    Publish(data);
    EXPECT_NE(GetClipboardKinds() & kClipboardKindBitmap, 0u);

    ASSERT_TRUE(platform::OpenClipboard());
    const QByteArray dib = platform::GetClipboardData(platform::CF_DIB);
    platform::CloseClipboard();
    QImage decoded;
    // The DIB is decoded instead of compared as bytes, so the test holds for whichever bit depth
    // and row order the conversion picks.
    ASSERT_EQ(platform::DecodePackedDib(
                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(dib.constData()),
                                           size_t(dib.size())),
                  decoded),
              platform::DibResult::Ok);
    ASSERT_EQ(decoded.size(), QSize(3, 2));
    EXPECT_EQ(decoded.pixel(0, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(decoded.pixel(2, 1) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFFu);
}

TEST_F(StandardClipboard, AMetafileTravelsAsItsBytesUnderTheProgramsType) {
    const std::vector<uint8_t> bytes = EmfBuilder(10, 10).Finish();
    const platform::EnhMetafile metafile(bytes);
    ASSERT_TRUE(metafile.IsValid());
    const platform::EnhMetafile empty;
    ASSERT_TRUE(platform::OpenClipboard());
    ASSERT_TRUE(platform::EmptyClipboard());
    // A valid metafile is refused under other formats, and the right format is refused without a
    // valid metafile, so each refusal has a single cause.
    EXPECT_FALSE(SetClipboardMetafile(&metafile, platform::CF_DIB));
    EXPECT_FALSE(SetClipboardMetafile(&metafile, platform::CF_METAFILEPICT));
    EXPECT_FALSE(SetClipboardMetafile(nullptr, platform::CF_ENHMETAFILE));
    EXPECT_FALSE(SetClipboardMetafile(&empty, platform::CF_ENHMETAFILE));
    EXPECT_TRUE(SetClipboardMetafile(&metafile, platform::CF_ENHMETAFILE));
    ASSERT_TRUE(platform::CloseClipboard());

    const QByteArray raw =
        QGuiApplication::clipboard()->mimeData()->data(platform::kEnhMetafileMimeType);
    EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), bytes);
    // Exact equality: the metafile's own type must not also count as another program's format.
    EXPECT_EQ(GetClipboardKinds(), kClipboardKindMetafile);
    ASSERT_TRUE(platform::OpenClipboard());
    const QByteArray back = platform::GetClipboardData(platform::CF_ENHMETAFILE);
    platform::CloseClipboard();
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), bytes);
}

TEST_F(StandardClipboard, KindsOfWhatTheClipboardHolds) {
    // The pointer is owned by no one until Publish hands it to the clipboard, so each case can be
    // published only once.
    struct Case {
        const char* name;
        QMimeData* data;
        uint32_t kinds;
    };
    // The optional text is added to the same data object, which gives a clipboard holding two
    // formats at once.
    auto with = [](const QString& type, const QByteArray& bytes, const char* text = nullptr) {
        auto* data = new QMimeData;
        data->setData(type, bytes);
        if (text)
            data->setText(QString::fromUtf8(text));
        return data;
    };
    const Case cases[] = {
        {"nothing", new QMimeData, 0},
        {"text only", with(QStringLiteral("text/plain"), "abc"),
         kClipboardKindText | kClipboardKindOther},
        {"vector objects", with(kVectorMime, "v"), kClipboardKindVectorObjects},
        {"contents with their text", with(kContentMime, "c", "text"),
         kClipboardKindContent | kClipboardKindText | kClipboardKindOther},
        {"a format another program registered",
         with(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""), "r"),
         kClipboardKindOther},
        {"a MIME type of another program", with(QStringLiteral("application/pdf"), "%PDF"),
         kClipboardKindOther},
        {"a BMP file", with(QStringLiteral("image/bmp"), "BM..."), kClipboardKindBitmap},
    };
    for (const Case& c : cases) {
        // Publishing replaces the previous case's data, so no kinds carry over from one case to
        // the next.
        Publish(c.data);
        EXPECT_EQ(GetClipboardKinds(), c.kinds) << c.name;
    }
    // A clipboard that cannot be opened holds no kinds.
    ASSERT_TRUE(platform::OpenClipboard());
    // The last case's BMP is still on the clipboard, so the zero comes from its being open already
    // and not from its being empty.
    EXPECT_EQ(GetClipboardKinds(), 0u);
    platform::CloseClipboard();
    EXPECT_EQ(ClipboardKindToFormat(0x20000), 0u);
}

// An object whose writer writes nothing: no block can be made of it.
class NothingToWrite : public TDBinaryWritable {
public:
    int WriteBinary(TDBinaryWriter&) const override { return 0; }
    uint32_t GetClassTag() const override { return MakeClassTag("none"); }
};

// An object that writes more on every pass, so that the block never holds what was measured.
class GrowingWrite : public TDBinaryWritable {
public:
    // The first pass writes one integer, the second two, the third three. A block sized by one
    // pass is therefore too small for the next.
    int WriteBinary(TDBinaryWriter& writer) const override {
        for (int i = 0; i <= passes_; ++i)
            writer.WriteInt(i);
        ++passes_;
        return 0;
    }
    uint32_t GetClassTag() const override { return MakeClassTag("grow"); }

private:
    // Mutable because WriteBinary is const, yet the count must last from one pass to the next.
    mutable int passes_ = 0;
};

TEST_F(StandardClipboard, AnObjectWithoutBlockPutsNothingAndTheClipboardKeepsItsContents) {
    auto* data = new QMimeData;
    data->setData(kVectorMime, QByteArray("before"));
    data->setText(QStringLiteral("kept"));
    Publish(data);

    const NothingToWrite nothing;
    const GrowingWrite growing;
    // EmptyClipboard is deliberately not called: the old contents must survive, so a copy that
    // emptied the clipboard before it had a finished block would fail this test.
    ASSERT_TRUE(platform::OpenClipboard());
    EXPECT_FALSE(CopyObjectToClipboard(&nothing, kClipboardKindVectorObjects));
    EXPECT_FALSE(CopyObjectToClipboard(&growing, kClipboardKindVectorObjects));
    ASSERT_TRUE(platform::CloseClipboard());
    const QMimeData* after = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(after->data(kVectorMime), QByteArray("before"));
    EXPECT_EQ(after->text(), QStringLiteral("kept"));
}

// Builds little-endian 32-bit words.
QByteArray Words(std::initializer_list<uint32_t> words) {
    QByteArray bytes;
    // Shifting gives the same bytes on every host: 0x7FFFFFFF becomes FF FF FF 7F.
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.append(char((w >> (8 * i)) & 0xFF));
    return bytes;
}

TEST_F(StandardClipboard, HostileVectorBlocksGiveNoObjectAndTheDamageError) {
    // Counts far beyond the data that follows, a count with all bits set, a group followed by a
    // single word, and a tag that names no known class.
    const QByteArray cases[] = {
        Words({0x7FFFFFFF}),
        Words({0x7FFFFFFF, TDVecLine::kClassTag}),
        Words({0xFFFFFFFF, 0, 0}),
        Words({2, TDVecGroup::kClassTag, 0x7FFFFFFF}),
        Words({1, MakeClassTag("zzzz"), 0, 0}),
    };
    for (const QByteArray& block : cases) {
        auto* data = new QMimeData;
        data->setData(kVectorMime, block);
        Publish(data);
        ASSERT_TRUE(platform::OpenClipboard());
        // Starts at a value that is not the expected one, so a read that never sets the result
        // fails the test.
        int result = -1;
        std::unique_ptr<TDAbstractReadable> object(
            ReadObjectFromClipboard(TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag,
                                    kClipboardKindVectorObjects, &result));
        platform::CloseClipboard();
        EXPECT_EQ(object, nullptr) << block.toHex().constData();
        EXPECT_EQ(result, kClipboardReadDamaged) << block.toHex().constData();
        EXPECT_STREQ(ClipboardReadResultKey(result), "IDS_ERR_CLIPBOARD_DAMAGED");
    }
}

QByteArray Doubles(std::initializer_list<double> values) {
    QByteArray bytes;
    for (double v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v); // little-endian hosts only
    return bytes;
}

TEST_F(StandardClipboard, AVectorBlockIsExactlyTheObjectsFieldsAndReadsBackEqual) {
    TDVecClipData clip;
    auto* line = new TDVecLine;
    // Four different values, one of them negative, so swapped points, swapped axes or a lost sign
    // would change the block.
    line->SetPoints(TDMatPoint(-1500, 2000), TDMatPoint(3000, 4000));
    clip.GetObjects().Add(line);
    ASSERT_TRUE(platform::OpenClipboard());
    ASSERT_TRUE(platform::EmptyClipboard());
    ASSERT_TRUE(CopyObjectToClipboard(&clip, kClipboardKindVectorObjects));
    ASSERT_TRUE(platform::CloseClipboard());

    // The count and the tagged line, nothing before or after: selected, type (an int in this
    // format version), the three locks, layer and colour, then the end points.
    QByteArray expected = Words({1, TDVecLine::kClassTag});
    // The block adds up to 56 bytes: 8 for count and tag, 1 for selected, 4 for the type, 3 for
    // the locks, 8 for layer and colour, and 32 for the four doubles.
    expected.append('\0');
    expected.append(Words({1}));
    expected.append(3, '\0');
    expected.append(Words({0, 0}));
    expected.append(Doubles({-1500, 2000, 3000, 4000}));
    const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(kVectorMime);
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(block.toHex(), expected.toHex());

    ASSERT_TRUE(platform::OpenClipboard());
    std::unique_ptr<TDAbstractReadable> object(ReadObjectFromClipboard(
        TDPtlObjectFactory::GetInstance(), TDVecClipData::kClassTag, kClipboardKindVectorObjects));
    platform::CloseClipboard();
    // The reader returns the base type, so the cast also checks the class. The pointer is borrowed
    // from the unique_ptr and is valid only as long as that lives.
    const auto* back = dynamic_cast<const TDVecClipData*>(object.get());
    ASSERT_TRUE(back != nullptr);
    // Written again, the object read back gives the same block.
    ASSERT_TRUE(platform::OpenClipboard());
    // Emptied first, so the block compared below can come only from the second copy.
    ASSERT_TRUE(platform::EmptyClipboard());
    ASSERT_TRUE(CopyObjectToClipboard(back, kClipboardKindVectorObjects));
    ASSERT_TRUE(platform::CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kVectorMime).toHex(),
              expected.toHex());
}

} // namespace
