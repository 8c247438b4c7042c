/*
 * Builds one small font twice, as objects and as a hand-written byte list, and checks that writing
 * the first gives the second and that the bytes read back into an equal font. The later tests feed
 * damaged or unusual streams to the reader, look glyphs up by code, and transform and draw single
 * glyphs. The byte helpers repeat the stream layout apart from the library's writer, so a change
 * of the format has to be made here too. Curves and characters are created with new and handed
 * over to the glyph or font; the tests never delete them.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "foundation/persistence/not_implemented.h"
#include "vector/fonts/vec_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using test_support::RecordingEngine;

namespace {

// Joint is set on each point, and Bytes::Curve relies on that: it writes a fixed 1 as the last
// byte of a point instead of looking at the field.
TDMatConturPoint Point(double x, double y, uint8_t type = kConturPointLine) {
    TDMatConturPoint p;
    p.X = x;
    p.Y = y;
    p.Type = type;
    p.Joint = true;
    return p;
}

TDVecPolyCurve* Stroke(std::initializer_list<TDMatConturPoint> points, uint32_t resolution = 16) {
    auto* curve = new TDVecPolyCurve;
    for (const TDMatConturPoint& p : points)
        curve->AddPoint(p);
    curve->SetResolution(resolution);
    return curve;
}

// Little-endian bytes written field by field, the way the font stream lays them out.
struct Bytes {
    std::vector<uint8_t> data;
    // Copies the value as it lies in memory, so the argument's type decides how many bytes go out:
    // 2 writes four, 2.0 writes eight. The byte order is the host's, so the little-endian layout
    // needs a little-endian host.
    template <typename T> Bytes& Put(T value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof(T));
        return *this;
    }
    Bytes& Tag(const char (&tag)[5]) {
        data.insert(data.end(), tag, tag + 4);
        return *this;
    }
    Bytes& Text(const char* text) {
        data.insert(data.end(), text, text + std::strlen(text) + 1);
        return *this;
    }
    // Thirty bytes come before the points and 21 go to each point (two doubles, a four-byte type,
    // the joint byte), so a stroke of two points takes 30 + 42 = 72 bytes.
    Bytes& Curve(uint32_t type, int32_t color, uint32_t resolution,
                 std::initializer_list<TDMatConturPoint> points) {
        Tag("plyc").Put<uint8_t>(0).Put<int32_t>(int32_t(type)).Put<uint8_t>(0).Put<uint8_t>(0);
        Put<uint8_t>(0).Put<int32_t>(0).Put<int32_t>(color).Put<uint32_t>(resolution);
        Put<uint8_t>(0).Put<uint8_t>(0).Put<int32_t>(int32_t(points.size()));
        for (const TDMatConturPoint& p : points)
            Put(p.X).Put(p.Y).Put<int32_t>(p.Type).Put<uint8_t>(1);
        return *this;
    }
};

// The font "Mini": the letter H of the built-in font and a blank.
TDVecFont* MiniFont() {
    auto* font = new TDVecFont;
    font->SetLineHeight(12800);
    font->SetBaseLine(-10000);
    font->SetSpaceWidth(6781);
    font->SetName("Mini");
    auto* h = new TDVecCharacter;
    h->SetCode(u'H');
    h->AddContour(Stroke({Point(1600, 1600), Point(1600, 10000)}));
    h->AddContour(Stroke({Point(1600, 5600), Point(7200, 5600)}));
    h->AddContour(Stroke({Point(7200, 1600), Point(7200, 10000)}));
    h->SetAdvance(7200);
    // Set once the strokes are in: the expected bytes run this line from x 1600 to x 7200, the
    // width the strokes cover, while the blank's line runs from 0 to 0.
    h->GetGlyph()->SetBaseLine(-10000);
    font->AddCharacter(h);
    auto* blank = new TDVecCharacter;
    blank->SetCode(u' ');
    blank->SetAdvance(12800);
    blank->SetBaseLine(-10000);
    font->AddCharacter(blank);
    return font;
}

// The same font spelled out by hand: 37 bytes of font header, 270 for the H and 54 for the blank,
// 361 in all. The metrics are doubles, so the decimal points in the literals matter.
std::vector<uint8_t> MiniFontBytes() {
    const uint32_t type = TDVecPolyCurve().GetType();
    Bytes b;
    b.Tag("vfnt").Put(12800.0).Put(-10000.0).Put(6781.0).Text("Mini").Put<int32_t>(2);
    b.Tag("vchr").Put<uint16_t>(u'H').Tag("vgly").Put(7200.0);
    b.Put(1600.0).Put(-10000.0).Put(7200.0).Put(-10000.0).Put<int32_t>(3);
    b.Curve(type, 0, 16, {Point(1600, 1600), Point(1600, 10000)});
    b.Curve(type, 0, 16, {Point(1600, 5600), Point(7200, 5600)});
    b.Curve(type, 0, 16, {Point(7200, 1600), Point(7200, 10000)});
    b.Tag("vchr").Put<uint16_t>(u' ').Tag("vgly").Put(12800.0);
    b.Put(0.0).Put(-10000.0).Put(0.0).Put(-10000.0).Put<int32_t>(0);
    return b.data;
}

TEST(VecFont, StreamHasTheDocumentedBytesAndReadsBack) {
    std::unique_ptr<TDVecFont> font(MiniFont());
    const std::vector<uint8_t> bytes = test_support::BinaryOf(*font, true);
    EXPECT_EQ(bytes, MiniFontBytes());

    test_support::BinaryReaderOver over(bytes);
    std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
    ASSERT_FALSE(over.reader.Failed());
    EXPECT_EQ(over.reader.GetRemaining(), 0); // exactly the bytes listed
    auto* read = dynamic_cast<TDVecFont*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "Mini");
    EXPECT_EQ(read->GetLineHeight(), 12800);
    EXPECT_EQ(read->GetBaseLine(), -10000);
    EXPECT_EQ(read->GetSpaceWidth(), 6781);
    ASSERT_EQ(read->GetCharacterCount(), 2);
    const TDVecGlyph* h = read->FindGlyph(u'H');
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetAdvance(), 7200);
    EXPECT_EQ(h->GetContourCount(), 3);
    // A known blank gives a glyph without contours, an unknown code gives null; the two answers
    // must stay distinct.
    EXPECT_TRUE(read->FindGlyph(u' ')->IsEmpty());
    EXPECT_EQ(read->FindGlyph(u'A'), nullptr);
    // Writing the font again also covers what the getters above leave out, such as the points and
    // the base lines.
    EXPECT_EQ(test_support::BinaryOf(*read, true), bytes);
}

TEST(VecFont, NamesKeepThirtyOneCharacters) {
    const std::string name31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
    // Lengths 30, 31 and 36: below the limit, at it and beyond it.
    for (const std::string& name :
         {std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"), name31, name31 + "fghij"}) {
        TDVecFont font;
        font.SetName(name.c_str());
        EXPECT_EQ(std::string(font.GetName()), name.substr(0, 31));
    }
    // A stored name longer than the field keeps 31 characters, and the reader moves past all of
    // it: the character count after it still reads.
    Bytes b;
    // The stored name has 34 characters. A reader that stopped after 31 would take X, Y, Z and the
    // closing zero as the four-byte count.
    b.Tag("vfnt").Put(1.0).Put(2.0).Put(3.0).Text((name31 + "XYZ").c_str()).Put<int32_t>(0);
    auto font = test_support::ReadTagged<TDVecFont>(b.data);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->GetName()), name31);
    EXPECT_EQ(font->GetSpaceWidth(), 3.0);
}

TEST(VecFont, FindGlyphAnswersTheFirstCharacterInListOrder) {
    TDVecFont font;
    EXPECT_EQ(font.FindGlyph(u'A'), nullptr);
    for (double advance : {100.0, 200.0}) {
        auto* c = new TDVecCharacter;
        c->SetCode(u'A');
        c->SetAdvance(advance);
        font.AddCharacter(c);
    }
    // Null is ignored, so the count stays 2.
    font.AddCharacter(nullptr);
    EXPECT_EQ(font.GetCharacterCount(), 2);
    EXPECT_EQ(font.FindGlyph(u'A')->GetAdvance(), 100.0);
}

// Codes of one low byte in other pages stay apart, the ends of the range are found, and a font
// read back keeps the first of two characters with one code.
TEST(VecFont, FindGlyphTellsEveryCodeApart) {
    TDVecFont font;
    // 0x0141 is listed twice, with advances 2 and 6, and the lookup has to answer 2. The first
    // three codes share the low byte 0x41, which catches a lookup that compares the low byte
    // alone.
    const struct {
        uint16_t code;
        double advance;
    } rows[] = {{0x0041, 1}, {0x0141, 2}, {0xFF41, 3}, {0x0000, 4}, {0xFFFF, 5}, {0x0141, 6}};
    for (const auto& row : rows) {
        auto* c = new TDVecCharacter;
        c->SetCode(row.code);
        c->SetAdvance(row.advance);
        font.AddCharacter(c);
    }
    // 0x4100 is 0x0041 with its bytes swapped; 0x0042 and 0xFFFE lie next to codes that exist. The
    // advance 0 can mean none since no row above uses it.
    const struct {
        uint16_t code;
        double advance; // 0: none
    } expected[] = {{0x0041, 1}, {0x0141, 2}, {0xFF41, 3}, {0x0000, 4},
                    {0xFFFF, 5}, {0x0042, 0}, {0x4100, 0}, {0xFFFE, 0}};
    auto check = [&](const TDVecFont& f) {
        for (const auto& e : expected) {
            const TDVecGlyph* g = f.FindGlyph(e.code);
            EXPECT_EQ(g ? g->GetAdvance() : 0.0, e.advance) << std::hex << e.code;
        }
    };
    check(font);
    auto read = test_support::ReadTagged<TDVecFont>(test_support::BinaryOf(font, true));
    ASSERT_NE(read, nullptr);
    // The second 0x0141 stays in the list and goes through the stream; FindGlyph just does not
    // reach it.
    EXPECT_EQ(read->GetCharacterCount(), 6);
    check(*read);
}

TEST(VecFont, DamagedStreamsAreRefusedOrKeepWhatWasRead) {
    const std::vector<uint8_t> bytes = MiniFontBytes();
    // Every truncation fails the reader without a crash.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        test_support::BinaryReaderOver over(part);
        std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
        EXPECT_TRUE(over.reader.Failed()) << cut;
    }
    // A character whose glyph slot holds another class is not accepted.
    Bytes b;
    // The inner font is complete in itself, so what makes the reader fail is its class, standing
    // where a vgly belongs.
    b.Tag("vchr").Put<uint16_t>(65).Tag("vfnt").Put(1.0).Put(2.0).Put(3.0).Text("X");
    b.Put<int32_t>(0);
    test_support::BinaryReaderOver over(b.data);
    std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
    EXPECT_TRUE(over.reader.Failed());
    // A count larger than the bytes left is refused before anything is allocated.
    Bytes huge;
    huge.Tag("vfnt").Put(1.0).Put(2.0).Put(3.0).Text("X").Put<int32_t>(0x7fffffff);
    EXPECT_EQ(test_support::ReadTagged<TDVecFont>(huge.data), nullptr);
}

TEST(VecFont, XmlFormsAreNotImplemented) {
    std::unique_ptr<TDVecFont> font(MiniFont());
    TDXmlWriter writer;
    EXPECT_THROW(font->WriteXml(writer), TDNotImplementedException);
    EXPECT_THROW(TDVecGlyph().WriteXml(writer), TDNotImplementedException);
    EXPECT_THROW(TDVecCharacter().WriteXml(writer), TDNotImplementedException);
}

TEST(VecGlyph, CopiesAreDeepAndTransformsMoveTheBaseLine) {
    std::unique_ptr<TDVecFont> font(MiniFont());
    std::unique_ptr<TDVecGlyph> copy(font->FindGlyph(u'H')->NewCopy());
    // Move comes before Scale, so the offset is halved too: x (1600 + 100) * 0.5 = 850, and the
    // base line (-10000 + 200) * 0.5 = -4900. In the other order x would end at 900.
    copy->Move(100, 200);
    copy->Scale(0, 0, 0.5, 0.5);
    EXPECT_EQ(font->FindGlyph(u'H')->GetContour(0)->GetPoint(0)->X, 1600);
    EXPECT_EQ(copy->GetContour(0)->GetPoint(0)->X, 850);
    EXPECT_EQ(copy->GetContour(0)->GetPoint(0)->Y, 900);
    EXPECT_EQ(copy->GetBaseLine().P1.X, 850);
    EXPECT_EQ(copy->GetBaseLine().P1.Y, -4900);
    const TDMatQuad box = copy->GetBoundingCorners();
    EXPECT_EQ(box.P1.X, 850);
    EXPECT_EQ(box.P1.Y, 900);
    EXPECT_EQ(box.P3.X, 3650);
    EXPECT_EQ(box.P3.Y, 5100);
    EXPECT_EQ(copy->GetHeight(), 4200);
    // A quarter turn about the origin makes the new x the old -y, so the base line's start at y
    // -4900 comes to x 4900.
    copy->Rotate(0, 0, 90);
    EXPECT_NEAR(copy->GetBaseLine().P1.X, 4900, 1e-6);

    // A blank glyph is not moved, and its box is all zero.
    TDVecGlyph blank;
    blank.SetBaseLine(-10000);
    blank.Move(5, 5);
    EXPECT_EQ(blank.GetBaseLine().P1.Y, -10000);
    EXPECT_EQ(blank.GetBoundingCorners().P3.X, 0);
}

TEST(VecGlyph, InclineShearsAboutTheBaseLine) {
    // A vertical stroke from y 0 to y 100 with the base line at y 100.
    auto make = [] {
        TDVecGlyph glyph;
        glyph.AddContour(Stroke({Point(0, 0), Point(0, 100)}));
        glyph.SetBaseLine(100);
        return glyph;
    };
    // The top point lies 100 from the base line and moves by 100 * tan(angle) * direction, so 45
    // degrees gives 100. The cases at 90, -90 and 120 degrees leave the glyph as it is, although
    // 120 has a finite tangent.
    struct Case {
        double angle, direction, topX;
    } cases[] = {{45, 1, 100}, {-45, 1, -100}, {45, -1, -100}, {0, 1, 0},
                 {90, 1, 0},   {-90, 1, 0},    {120, 1, 0}};
    for (const Case& c : cases) {
        TDVecGlyph glyph = make();
        glyph.Incline(c.angle, c.direction);
        EXPECT_NEAR(glyph.GetContour(0)->GetPoint(0)->X, c.topX, 1e-9) << c.angle;
        EXPECT_EQ(glyph.GetContour(0)->GetPoint(1)->X, 0) << c.angle; // on the base line
        EXPECT_EQ(glyph.GetBaseLine().P1.Y, 100);
    }
    // A glyph of no height is never sheared.
    TDVecGlyph flat;
    // The stroke lies 50 from the base line, so a shear by 30 degrees would shift it by about
    // 28.9.
    flat.AddContour(Stroke({Point(0, 50), Point(80, 50)}));
    flat.SetBaseLine(100);
    flat.Incline(30, 1);
    EXPECT_EQ(flat.GetContour(0)->GetPoint(0)->X, 0);
}

TEST(VecGlyph, DrawsEveryContourAsGlyphStrokes) {
    std::unique_ptr<TDVecFont> font(MiniFont());
    TDVecGlyph glyph(*font->FindGlyph(u'H'));
    glyph.SetColor(0x0000ff);
    RecordingEngine engine;
    glyph.Draw(&engine, false, 16, 2.5);
    int strokes = 0;
    // Engine calls are recorded as text, and rfind at position 0 picks those that start with
    // DrawLine. Each contour of the H has two points and so gives one line.
    for (const std::string& call : engine.calls)
        if (call.rfind("DrawLine", 0) == 0) {
            ++strokes;
            EXPECT_NE(call.find("glyph=1 width=2.5"), std::string::npos) << call;
        }
    EXPECT_EQ(strokes, 3);
    // The first point lies on the left stem, the second between the stems and 2600 away from the
    // crossbar at y 5600.
    EXPECT_TRUE(glyph.HitTest(&engine, 1600, 3000, 2));
    EXPECT_FALSE(glyph.HitTest(&engine, 4000, 3000, 2));
    RecordingEngine idle;
    TDVecGlyph().Draw(&idle, false, 16, 1);
    EXPECT_TRUE(idle.calls.empty());
}

} // namespace
