/*
 * Tests the vector drawing as a whole document: its model, device, measure offsets, element order
 * and meta information, together with the clipboard container. Most tests start from the one-line
 * drawing made by Drawing, change one aspect and pass it through binary or XML, in memory or in a
 * temporary folder. The two forms differ on purpose: binary leaves out the name, and XML cannot
 * hold Bezier curves. Several tests patch or assemble bytes by hand, so they depend on the exact
 * field order of the binary records.
 */
#include "temp_folder.h"
#include "vector_test_support.h"

#include "foundation/documents/document_file.h"
#include "foundation/persistence/not_implemented.h"
#include "vector/geometry/output_device.h"
#include "vector/model/vec_clip_data.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_bezier_curve.h"

#include "foundation/system/last_error_stack.h"
#include "vector/geometry/name_tables.h"
#include "vector/shapes/vec_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using test_support::NewLine;
using test_support::Put;

namespace {

// Gives the tests a drawing with one object and a name. The name matters because XML keeps it and
// binary drops it, which tells the two forms apart in later checks.
std::unique_ptr<TDVecDocument> Drawing() {
    auto drawing = std::make_unique<TDVecDocument>(TDMatPoint(0, 0), TDMatPoint(210000, 297000));
    drawing->GetModel()->AddObject(NewLine(0, 0, 100, 100, 0xFF));
    drawing->GetMetaInformation()->SetName("plate");
    return drawing;
}

TEST(VecDocument, NewDrawing) {
    auto drawing = Drawing();
    EXPECT_EQ(drawing->GetElementOrder(), 4);
    EXPECT_FALSE(drawing->IsMeasured());
    EXPECT_EQ(drawing->GetModel()->GetBottomRight().Y, 297000.0);
    EXPECT_EQ(drawing->GetDevice()->Type, TDDevice::kUndefined);
    EXPECT_NE(drawing->GetMetaInformation()->CreationTime.wYear, 0);
    // An unmeasured drawing leaves the measure elements out of its XML altogether, although
    // GetMeasureData below still returns one record, with Measured false. The caller owns that
    // array.
    const std::string text = test_support::XmlOf(*drawing);
    EXPECT_EQ(text.find("Measure"), std::string::npos) << text;
    EXPECT_NE(text.find("<ElementOrder>TopDown-LeftRight</ElementOrder>\n    <VectorModel>"),
              std::string::npos);

    std::unique_ptr<TDArray<TDMeasure>> data(drawing->GetMeasureData());
    ASSERT_EQ(data->GetCount(), 1);
    EXPECT_FALSE(data->GetItem(0)->Measured);
}

TEST(VecDocument, MeasureOffsetsRoundTrip) {
    auto drawing = Drawing();
    TDArray<TDMeasure> empty;
    EXPECT_FALSE(drawing->SetMeasureData(&empty));
    EXPECT_FALSE(drawing->SetMeasureData(nullptr));
    TDArray<TDMeasure> two;
    TDMeasure* records = two.AppendSlots(2);
    records[0] = TDMeasure{1, 2, 3, 4, 5, -120, 35, true};
    // Only the first record counts. The offsets 7 and 7 and the false flag of this one must not
    // show up in the drawing.
    records[1] = TDMeasure{0, 0, 0, 0, 0, 7, 7, false};
    ASSERT_TRUE(drawing->SetMeasureData(&two));
    EXPECT_EQ(drawing->GetMeasureOffsetX(), -120);
    EXPECT_EQ(drawing->GetMeasureOffsetY(), 35);
    EXPECT_TRUE(drawing->IsMeasured());
    EXPECT_NE(test_support::XmlOf(*drawing).find("<Measured>True</Measured>\n    "
                                                 "<MeasureOffsetX>-120</MeasureOffsetX>\n    "
                                                 "<MeasureOffsetY>35</MeasureOffsetY>"),
              std::string::npos);

    std::unique_ptr<TDVecDocument> copies[] = {test_support::BinaryRoundTrip(*drawing),
                                               test_support::XmlRoundTrip(*drawing)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetMeasureOffsetX(), -120);
        EXPECT_EQ(back->GetMeasureOffsetY(), 35);
        EXPECT_TRUE(back->IsMeasured());
        EXPECT_EQ(back->GetElementOrder(), 4);
        ASSERT_EQ(back->GetModel()->GetObjectCount(), 1);
        EXPECT_EQ(back->GetModel()->GetObject(0)->GetColor(), 0xFF);
        // The owner link is not a stored value that could be compared; it has to be set again
        // during reading so that it points to the new model.
        EXPECT_EQ(back->GetModel()->GetObject(0)->GetOwner(), back->GetModel());
    }
    // The binary meta information carries no name.
    EXPECT_STREQ(copies[0]->GetMetaInformation()->Name, "");
    EXPECT_STREQ(copies[1]->GetMetaInformation()->Name, "plate");
}

// A drawing read from its XML form writes the binary layout of the drawing it was read from, with
// no name in its meta information (the XML times carry no weekday nor milliseconds), so that its
// own binary copy (an undo step, a binary save) reads back.
TEST(VecDocument, ADrawingReadFromXmlWritesTheBinaryFormOfTheDrawing) {
    auto drawing = Drawing();
    const std::unique_ptr<TDVecDocument> read = test_support::XmlRoundTrip(*drawing);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetMetaInformation()->Name, "plate");
    // Only the lengths are compared: the lost weekday and milliseconds may change bytes of the
    // times but not their size.
    EXPECT_EQ(test_support::BinaryOf(*read).size(), test_support::BinaryOf(*drawing).size());
    const std::unique_ptr<TDVecDocument> back = test_support::BinaryRoundTrip(*read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetModel()->GetObjectCount(), 1);
}

TEST(VecDocument, ElementOrderByVersionAndName) {
    auto drawing = Drawing();
    drawing->SetElementOrder(-1);
    std::vector<uint8_t> bytes = test_support::BinaryOf(*drawing, true);
    // The element order is the last field of the record, an int32, so -1 ends it with four FF
    // bytes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    drawing->SetElementOrder(3);
    bytes = test_support::BinaryOf(*drawing, true);
    auto current = test_support::ReadTagged<TDVecDocument>(bytes);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetElementOrder(), 3);
    // A record of 0x02010000: the meta information's five texts, the device, the offsets and
    // the model, but no element order, which reads as Undefined.
    std::vector<uint8_t> old(5, 0);
    // The device is of undefined type, so its current bytes hold no engraver values that depend on
    // the version and also suit the older record.
    const auto device = test_support::BinaryOf(*drawing->GetDevice());
    old.insert(old.end(), device.begin(), device.end());
    Put<uint8_t>(old, 0);
    Put<int32_t>(old, 0);
    Put<int32_t>(old, 0);
    const auto model = test_support::BinaryOf(*drawing->GetModel(), true);
    old.insert(old.end(), model.begin(), model.end());
    test_support::BinaryReaderOver over(old, 0x02010000);
    TDVecDocument early(over.reader);
    EXPECT_FALSE(over.reader.Failed());
    // Nothing may be left over and nothing may be missing: the record ends with the model, and the
    // reader must not look for an element order after it.
    EXPECT_EQ(over.reader.GetRemaining(), 0);
    // The cast makes the check independent of whether the order is returned as signed or unsigned;
    // -1 becomes 255.
    EXPECT_EQ(uint8_t(early.GetElementOrder()), 255);
    EXPECT_EQ(early.GetModel()->GetObjectCount(), 1);

    // A missing element in XML gives 0, unlike the older binary record above, which gives -1.
    auto missing = test_support::ReadXml<TDVecDocument>("<VectorDrawing/>");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetElementOrder(), 0);
    auto named = test_support::ReadXml<TDVecDocument>(
        "<VectorDrawing><ElementOrder>BottomUp-RightLeft</ElementOrder></VectorDrawing>");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetElementOrder(), 7);
}

TEST(VecDocument, OnlyTheBinarySaveStampsTheModificationTime) {
    TempFolder folder;
    const std::string path = folder.path() + "/drawing.bin";
    auto drawing = Drawing();
    // A year of 0 cannot come from a real clock, so it serves as the mark that nothing has stamped
    // the time.
    drawing->GetMetaInformation()->ModificationTime = SYSTEMTIME{};
    // Undo snapshots, clipboard copies and the XML form write the drawing as it is.
    test_support::XmlOf(*drawing);
    test_support::BinaryOf(*drawing);
    EXPECT_EQ(drawing->GetMetaInformation()->ModificationTime.wYear, 0);

    // A save that fails keeps the previous time.
    const std::string noFolder = folder.path() + "/missing/drawing.bin";
    EXPECT_FALSE(drawing->SaveBinary(noFolder.c_str()));
    EXPECT_NE(GetLastErrorCode(), 0);
    EXPECT_EQ(drawing->GetMetaInformation()->ModificationTime.wYear, 0);

    ASSERT_TRUE(drawing->SaveBinary(path.c_str()));
    const SYSTEMTIME saved = drawing->GetMetaInformation()->ModificationTime;
    EXPECT_NE(saved.wYear, 0);
    int code = -1;
    std::unique_ptr<TDAbstractReadable> read(
        ReadBinaryDocumentFile(TDVecDocument::kClassTag, path.c_str(), nullptr, &code));
    auto* back = dynamic_cast<TDVecDocument*>(read.get());
    ASSERT_NE(back, nullptr) << code;
    // SYSTEMTIME consists of eight 16-bit fields without padding, so comparing the raw bytes is
    // exact.
    EXPECT_EQ(std::memcmp(&back->GetMetaInformation()->ModificationTime, &saved, sizeof(saved)), 0);
    // The time is stored twice, in the document and in the meta block that can be read without
    // loading the drawing. Both must carry the same stamp, so it has to be set before either is
    // written.
    TDMetaRecord record{};
    ASSERT_TRUE(ReadDocumentMetaBlock(path.c_str(), &record, nullptr, &code));
    EXPECT_EQ(std::memcmp(&record.ModificationTime, &saved, sizeof(saved)), 0);
}

TEST(VecDocument, ABezierCurveKeepsTheDrawingOutOfXml) {
    TempFolder folder;
    const std::string path = folder.path() + "/drawing.xml";
    auto drawing = Drawing();
    ASSERT_TRUE(drawing->CanWriteXml());
    ASSERT_TRUE(SaveDocumentXml(path.c_str(), drawing.get()));
    // Binary mode avoids any translation of line ends, so the later comparison covers the file
    // byte for byte.
    std::ifstream in(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});

    // The curve is put inside a group beside an ordinary line, so CanWriteXml has to search the
    // members of groups and not only the top level of the model.
    auto* group = new TDVecGroup;
    auto* curve = new TDVecBezierCurve;
    curve->AddControlPoint(TDMatPoint(1, 1));
    group->AddMember(curve);
    group->AddMember(NewLine(0, 0, 1, 1));
    group->TakeMembers();
    drawing->GetModel()->AddObject(group);
    EXPECT_FALSE(drawing->CanWriteXml());
    // The save fails with its code; the drawing and the previous file stay.
    ClearLastError();
    EXPECT_FALSE(SaveDocumentXml(path.c_str(), drawing.get()));
    EXPECT_EQ(GetLastErrorCode(), ENOTSUP);
    EXPECT_EQ(drawing->GetModel()->GetObjectCount(), 2);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);

    // Reading such an element fails the load with the damaged-file code.
    const std::string text =
        "<?xml version=\"1.0\"?><VectorDrawing><VectorModel><VectorObjects><VectorLine/>"
        "<VectorBezierCurve/></VectorObjects></VectorModel></VectorDrawing>";
    // The code starts at 0 so that the damaged-file value can only have been set by this call.
    int code = 0;
    TDAbstractReadable* read =
        ReadXmlDocument(TDVecDocument::kClassTag, text.data(), uint32_t(text.size()), &code);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(code, kDocumentDamaged);
}

// The bytes of a drawing (as a document body) whose one Bezier curve's stored type byte names
// another type.
std::vector<uint8_t> CurveDrawingTypedAs(uint8_t type) {
    auto drawing = Drawing();
    auto* curve = new TDVecBezierCurve;
    curve->AddControlPoint(TDMatPoint(1, 1));
    curve->AddControlPoint(TDMatPoint(5, 9));
    drawing->GetModel()->AddObject(curve);
    std::vector<uint8_t> bytes = test_support::BinaryOf(*drawing);
    // The tag is searched for in the byte order it has in memory, which is also how it appears in
    // the record.
    const uint32_t tag = TDVecBezierCurve::kClassTag;
    const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&tag),
                                reinterpret_cast<const uint8_t*>(&tag) + 4);
    // The tag, Selected (one byte), then the type as int32.
    EXPECT_NE(at, bytes.end());
    // Four bytes of tag and one of Selected put the type at offset 5. Only its low byte is
    // replaced, which is enough since the type codes are small and the upper bytes are zero. The
    // check that follows confirms the position before anything is overwritten.
    const size_t typeAt = size_t(at - bytes.begin()) + 5;
    EXPECT_EQ(bytes.at(typeAt), kVecBezierCurve);
    bytes.at(typeAt) = type;
    return bytes;
}

TEST(VecDocument, TheClassNotTheStoredTypeDecidesTheXmlForm) {
    TempFolder folder;
    const std::string path = folder.path() + "/drawing.xml";
    for (const uint8_t type : {kVecLine, kVecGroup, kVecUndefined}) {
        // The class tag is untouched, so the reader still creates a Bezier curve, and only the
        // value returned by GetType is different. A test for XML support based on GetType would
        // let the curve through.
        test_support::BinaryReaderOver over(CurveDrawingTypedAs(type), kCurrentFormatVersion);
        TDVecDocument drawing(over.reader);
        ASSERT_FALSE(over.reader.Failed()) << int(type);
        ASSERT_EQ(drawing.GetModel()->GetObjectCount(), 2);
        EXPECT_EQ(drawing.GetModel()->GetObject(1)->GetType(), type);
        EXPECT_FALSE(drawing.CanWriteXml()) << int(type);
        EXPECT_FALSE(SaveDocumentXml(path.c_str(), &drawing)) << int(type);
        EXPECT_EQ(GetLastErrorCode(), ENOTSUP);
        // The refusal has to come before the file is opened; no empty or partial file may be left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(drawing.GetModel()->GetObjectCount(), 2);
    }
    // A line that claims to be a Bezier curve has its XML form.
    auto drawing = Drawing();
    std::vector<uint8_t> bytes = test_support::BinaryOf(*drawing);
    const uint32_t tag = TDVecLine::kClassTag;
    const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&tag),
                                reinterpret_cast<const uint8_t*>(&tag) + 4);
    ASSERT_NE(at, bytes.end());
    // The opposite case: the same offset in the line's record now names a Bezier curve, but the
    // object is still a line and saves normally.
    bytes.at(size_t(at - bytes.begin()) + 5) = kVecBezierCurve;
    test_support::BinaryReaderOver over(bytes, kCurrentFormatVersion);
    TDVecDocument claimed(over.reader);
    ASSERT_FALSE(over.reader.Failed());
    EXPECT_TRUE(claimed.CanWriteXml());
    EXPECT_TRUE(SaveDocumentXml(path.c_str(), &claimed));
}

// The clipboard container goes through the binary form with its group intact, so the list counts 2
// objects although there are three shapes' worth of records. Its XML form throws instead of
// writing something incomplete.
TEST(VecDocument, ClipDataIsBinaryOnly) {
    TDVecClipData clip;
    clip.GetObjects().Add(NewLine(1, 2, 3, 4));
    auto* group = new TDVecGroup;
    group->AddMember(NewLine(0, 0, 5, 5));
    group->TakeMembers();
    clip.GetObjects().Add(group);
    auto back = test_support::BinaryRoundTrip(clip);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetObjects().GetCount(), 2);
    EXPECT_EQ(back->GetObjects().Get(1)->GetType(), kVecGroup);
    TDXmlWriter writer;
    EXPECT_THROW(clip.WriteXml(writer), TDNotImplementedException);

    // An unknown tag fails the read.
    std::vector<uint8_t> bytes;
    // The list announces one object, but its tag belongs to no known class. Without a class the
    // length of the record is unknown and the rest could not be located, so the whole read gives
    // null.
    Put<int32_t>(bytes, 1);
    Put<uint32_t>(bytes, MakeClassTag("zzzz"));
    EXPECT_EQ(test_support::ReadTagged<TDVecClipData>([&] {
                  std::vector<uint8_t> tagged;
                  // ReadTagged expects the tag of the container itself in front of the body, so it
                  // is added here.
                  Put<uint32_t>(tagged, TDVecClipData::kClassTag);
                  tagged.insert(tagged.end(), bytes.begin(), bytes.end());
                  return tagged;
              }()),
              nullptr);
    // Deleting null must be accepted and do nothing.
    TDVecClipData::Delete(nullptr);
}

} // namespace
