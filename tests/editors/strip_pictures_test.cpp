// Pictures between the strip editor and the clipboard: a single picture cell copied in its
// standard format, metafiles and bitmaps pasted into the marked cells, and clipboard blocks
// that are no picture refused.

#include "dib_blocks.h"
#include "strip_fixture.h"

// The builder takes the record types from the player.
#include "platform/metafile/emf_player.h"

#include "emf_builder.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "platform/process/clipboard.h"
#include "qt_gui_app.h"

#include <QClipboard>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

using namespace editors_test;

namespace {

// The values the tests expect from a cell content's GetType(), which PictureStrip::Type passes on.
// Pictures travel through the real clipboard functions: Offer puts a block there for the editor to
// paste, and Held reads back what the editor copied.
enum : uint8_t { kEmpty = 0, kText = 1, kMetafile = 2, kBitmap = 3 };

// A strip of one row with four cells. The clipboard outlives a test, so it is cleared before and
// after, and no test finds the blocks of another. The application object has to exist before the
// clipboard is asked for.
struct PictureStrip : StripFixture {
    PictureStrip() : StripFixture(StripShape{{4}}) {
        EnsureQGuiApplication();
        QGuiApplication::clipboard()->clear();
    }
    ~PictureStrip() { QGuiApplication::clipboard()->clear(); }
    // The clipboard holds these bytes alone, under the format.
    static void Offer(uint32_t format, const std::vector<uint8_t>& bytes) {
        // ASSERT_TRUE returns from the function it stands in, so it needs a void one and ends
        // Offer, not the calling test. Emptying first removes the other formats, which a paste
        // could otherwise pick up.
        ASSERT_TRUE(platform::OpenClipboard());
        ASSERT_TRUE(platform::EmptyClipboard());
        ASSERT_TRUE(platform::SetClipboardData(format, bytes.data(), bytes.size()));
        ASSERT_TRUE(platform::CloseClipboard());
    }
    // Returns a value, so it can only use EXPECT_TRUE. A format the clipboard lacks is expected to
    // give an empty vector; the copy test relies on that.
    static std::vector<uint8_t> Held(uint32_t format) {
        EXPECT_TRUE(platform::OpenClipboard());
        const QByteArray bytes = platform::GetClipboardData(format);
        platform::CloseClipboard();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    uint8_t Type(int cell) { return Cell(0, 0, cell)->GetContent()->GetType(); }
};

const std::vector<uint8_t>& Emf() {
    // Built once and shared by reference; a test that needs altered bytes changes its own copy.
    static const std::vector<uint8_t> bytes = EmfBuilder(20, 10).Finish();
    return bytes;
}

TEST(StripPictures, PastedPicturesFillTheMarkedCellsAsOneUndoStep) {
    PictureStrip f;
    // Text in an unmarked cell shows that a paste leaves it alone; its undo step is not counted by
    // Snapshots().
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetText(u"keep"); });
    f.Mark({At(0, 0, 1), At(0, 0, 3)});
    PictureStrip::Offer(platform::CF_ENHMETAFILE, Emf());
    const int snapshots = f.Snapshots();
    ASSERT_TRUE(f.editor.PasteMetafile());
    EXPECT_EQ(f.Type(0), kText);
    EXPECT_EQ(f.Type(1), kMetafile);
    EXPECT_EQ(f.Type(2), kEmpty);
    EXPECT_EQ(f.Type(3), kMetafile);
    EXPECT_EQ(f.Cell(0, 0, 3)->GetContent()->GetMetafileContent()->GetMetafile()->Bytes(), Emf());
    EXPECT_EQ(f.Snapshots(), snapshots + 1);
    EXPECT_TRUE(f.editor.IsModified());

    const std::vector<uint8_t> dib = SolidDib24(3, 2, RGB(10, 20, 30));
    PictureStrip::Offer(platform::CF_DIB, dib);
    // Cells 1 and 3 are still marked, so the bitmap replaces the metafiles there as a second undo
    // step. The first undo brings the metafiles back, the second empties the cells.
    ASSERT_TRUE(f.editor.PasteBitmap());
    EXPECT_EQ(f.Type(1), kBitmap);
    EXPECT_EQ(f.Cell(0, 0, 3)->GetContent()->GetBitmapContent()->GetDib(), dib);
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Type(3), kMetafile);
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Type(3), kEmpty);
}

// A pasted metafile's bounds may span the whole range: its proportions are taken without
// overflow and the strip paints, the picture's cell and the next one.
TEST(StripPictures, AMetafileWhoseBoundsSpanTheWholeRangePaints) {
    PictureStrip f;
    std::vector<uint8_t> bytes = Emf();
    // The width is INT32_MAX - INT32_MIN = 4294967295, which does not fit in 32 signed bits.
    const RECT whole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    std::memcpy(bytes.data() + offsetof(platform::ENHMETAHEADER, rclBounds), &whole, sizeof whole);
    f.Mark({At(0, 0, 0)});
    PictureStrip::Offer(platform::CF_ENHMETAFILE, bytes);
    ASSERT_TRUE(f.editor.PasteMetafile());
    ASSERT_EQ(f.Type(0), kMetafile);
    // Set before painting so that the picture's proportions are worked out from these bounds.
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetProportional(1); });
    f.editor.Paint();
    const TDRect next = f.Strip().GetCellRect(At(0, 0, 1), false);
    const TDViewTransform& view = f.editor.GetView();
    // The cell rectangle is in document units, so its centre goes through the view to reach a
    // pixel of the painted surface. White there shows that the neighbouring cell was painted and
    // the picture did not spill into it.
    EXPECT_EQ(f.form.surface.Image().pixel(view.DocToDeviceX(next.GetCenter().X),
                                           view.DocToDeviceY(next.GetCenter().Y)),
              QRgb(0xFFFFFFFF)); // a cell's white
}

TEST(StripPictures, ABlockThatIsNoPictureOfTheKindIsRefused) {
    std::vector<uint8_t> cutRows = SolidDib24(4, 4, RGB(1, 2, 3));
    // One byte less than the header's size calls for, so the last row is incomplete.
    cutRows.resize(cutRows.size() - 1);
    std::vector<uint8_t> notEmf = Emf();
    // The signature follows type and size (4 bytes each) and two rectangles (16 each): 4 + 4 + 16
    // + 16 = 40. Flipping all bits of a byte is sure to change it.
    notEmf[40] ^= 0xFF; // the signature
    struct Case {
        const char* name;
        uint32_t format;
        std::vector<uint8_t> bytes;
        // Chooses the paste to try, so the same text block can be offered to both.
        bool metafile;
    } cases[] = {
        {"text for a metafile", platform::CF_UNICODETEXT, {'a', 0, 0, 0}, true},
        {"text for a bitmap", platform::CF_UNICODETEXT, {'a', 0, 0, 0}, false},
        {"bad metafile", platform::CF_ENHMETAFILE, notEmf, true},
        {"rows cut short", platform::CF_DIB, cutRows, false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case gives an empty cell, an unmodified editor and a cleared
        // clipboard.
        PictureStrip f;
        f.Mark({At(0, 0, 0)});
        PictureStrip::Offer(c.format, c.bytes);
        const int snapshots = f.Snapshots();
        EXPECT_FALSE(c.metafile ? f.editor.PasteMetafile() : f.editor.PasteBitmap()) << c.name;
        EXPECT_EQ(f.Type(0), kEmpty) << c.name;
        EXPECT_EQ(f.Snapshots(), snapshots) << c.name;
        EXPECT_FALSE(f.editor.IsModified()) << c.name;
    }
}

TEST(StripPictures, ASinglePictureCellIsCopiedInItsStandardFormat) {
    PictureStrip f;
    const platform::EnhMetafile metafile(Emf());
    const TDMetafileContent emf(nullptr, &metafile);
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetMetafileContent(&emf); });
    const std::vector<uint8_t> dib = SolidDib24(2, 2, RGB(200, 0, 0));
    const TDBitmapContent bmp(nullptr, dib.data(), int32_t(dib.size()));
    f.ArrangeContent(0, 0, 1, [&](TDContent& content) { content.SetBitmapContent(&bmp); });

    f.Mark({At(0, 0, 0)});
    ASSERT_TRUE(f.editor.Copy());
    EXPECT_EQ(PictureStrip::Held(platform::CF_ENHMETAFILE), Emf());
    EXPECT_TRUE(PictureStrip::Held(platform::CF_DIB).empty());
    f.Mark({At(0, 0, 1)});
    // The second copy must also remove the metafile left by the first, which the check for an
    // empty metafile format proves.
    ASSERT_TRUE(f.editor.Copy());
    EXPECT_EQ(PictureStrip::Held(platform::CF_DIB), dib);
    EXPECT_TRUE(PictureStrip::Held(platform::CF_ENHMETAFILE).empty());
    // Two cells go on in the program's format only.
    f.Mark({At(0, 0, 0), At(0, 0, 1)});
    // The bitmap of the previous copy is still on the clipboard here, so this copy has to clear it
    // too.
    ASSERT_TRUE(f.editor.Copy());
    EXPECT_TRUE(PictureStrip::Held(platform::CF_ENHMETAFILE).empty());
    EXPECT_TRUE(PictureStrip::Held(platform::CF_DIB).empty());
}

TEST(StripPictures, WithoutStripNothingIsPasted) {
    EnsureQGuiApplication();
    FakeForm form;
    TDPtlStripEditor editor(&form);
    // A valid metafile is on offer, so the refusal can only come from the missing strip. Without
    // the fixture, the test prepares the application and clears the clipboard itself.
    PictureStrip::Offer(platform::CF_ENHMETAFILE, Emf());
    EXPECT_FALSE(editor.PasteMetafile());
    QGuiApplication::clipboard()->clear();
}

} // namespace
