/*
 * Tests how a vector drawing is built, saved and read back in its binary and XML forms, along with
 * the clip data that carries vector objects by themselves. All but the clip data test start from
 * one small drawing, write it through the test_support helpers, and check the raw output or the
 * object the factory makes from it. The two forms are not equal, and the tests pin down where they
 * differ: the name, the modification time, a missing element order and the objects they can hold.
 */
#include "temp_folder.h"
#include "vector_test_support.h"

#include "foundation/documents/document_file.h"
#include "foundation/persistence/not_implemented.h"
#include "vector/output_device.h"
#include "vector/vec_bezier_curve.h"
#include "vector/vec_clip_data.h"
#include "vector/vec_document.h"
#include "vector/vec_group.h"
#include "vector/vec_model.h"
#include "vector/vec_obj_list.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using test_support::NewLine;
using test_support::Put;

namespace {

// The page size, the single line in colour 0xFF and the name "plate" are all checked by later
// tests, so changing a value here means changing those expectations too.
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
    const std::string text = test_support::XmlOf(*drawing);
    EXPECT_EQ(text.find("Measure"), std::string::npos) << text;
    // The searched text spans the line break and the indent, so it also proves that nothing is
    // written between the element order and the model while the drawing is unmeasured.
    EXPECT_NE(text.find("<ElementOrder>TopDown-LeftRight</ElementOrder>\n    <VectorModel>"),
              std::string::npos);

    // The caller owns the returned array. An unmeasured drawing still yields one record, with
    // Measured false, rather than an empty array.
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
    // The two records differ in offsets and flag, so the checks below show that the first one is
    // used: -120 and 35 with Measured true, not 7 and 7 with false.
    records[0] = TDMeasure{1, 2, 3, 4, 5, -120, 35, true};
    records[1] = TDMeasure{0, 0, 0, 0, 0, 7, 7, false};
    ASSERT_TRUE(drawing->SetMeasureData(&two));
    EXPECT_EQ(drawing->GetMeasureOffsetX(), -120);
    EXPECT_EQ(drawing->GetMeasureOffsetY(), 35);
    EXPECT_TRUE(drawing->IsMeasured());
    EXPECT_NE(test_support::XmlOf(*drawing).find("<Measured>True</Measured>\n    "
                                                 "<MeasureOffsetX>-120</MeasureOffsetX>\n    "
                                                 "<MeasureOffsetY>35</MeasureOffsetY>"),
              std::string::npos);

    // The order matters: the name checks after the loop take index 0 as the binary copy and index
    // 1 as the XML copy.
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
        // The line must point to the model of its own copy, so reading has to set up that link
        // anew.
        EXPECT_EQ(back->GetModel()->GetObject(0)->GetOwner(), back->GetModel());
    }
    // The binary meta information carries no name.
    EXPECT_STREQ(copies[0]->GetMetaInformation()->Name, "");
    EXPECT_STREQ(copies[1]->GetMetaInformation()->Name, "plate");
}

TEST(VecDocument, ElementOrderByVersionAndName) {
    auto drawing = Drawing();
    drawing->SetElementOrder(-1);
    std::vector<uint8_t> bytes = test_support::BinaryOf(*drawing, true);
    // The element order is the last field of the record, four bytes wide, so -1 appears as four
    // 0xFF bytes at the very end.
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
    // The device goes in without a class tag while the model below is written with one; the reader
    // expects exactly this mix.
    const auto device = test_support::BinaryOf(*drawing->GetDevice());
    old.insert(old.end(), device.begin(), device.end());
    // One byte and two four-byte integers, all zero, stand between the device and the model.
    Put<uint8_t>(old, 0);
    Put<int32_t>(old, 0);
    Put<int32_t>(old, 0);
    const auto model = test_support::BinaryOf(*drawing->GetModel(), true);
    old.insert(old.end(), model.begin(), model.end());
    test_support::BinaryReaderOver over(old, 0x02010000);
    TDVecDocument early(over.reader);
    EXPECT_FALSE(over.reader.Failed());
    // Nothing left over and no failure together show that the reader stopped after the model.
    // Asking for an element order here would run past the end of the bytes.
    EXPECT_EQ(over.reader.GetRemaining(), 0);
    // The cast keeps the low byte only, so -1 and 255 both pass.
    EXPECT_EQ(uint8_t(early.GetElementOrder()), 255);
    EXPECT_EQ(early.GetModel()->GetObjectCount(), 1);

    // A missing element in XML reads as 0, unlike the old binary record above, which gives 255.
    auto missing = test_support::ReadXml<TDVecDocument>("<VectorDrawing/>");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetElementOrder(), 0);
    auto named = test_support::ReadXml<TDVecDocument>(
        "<VectorDrawing><ElementOrder>BottomUp-RightLeft</ElementOrder></VectorDrawing>");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetElementOrder(), 7);
}

TEST(VecDocument, BinaryWriteStampsTheModificationTimeXmlDoesNot) {
    auto drawing = Drawing();
    // The XML write has to come first. Writing the binary form sets the time in the drawing
    // itself, not just in the output, so afterwards the year would no longer be 0.
    drawing->GetMetaInformation()->ModificationTime = SYSTEMTIME{};
    test_support::XmlOf(*drawing);
    EXPECT_EQ(drawing->GetMetaInformation()->ModificationTime.wYear, 0);
    test_support::BinaryOf(*drawing);
    EXPECT_NE(drawing->GetMetaInformation()->ModificationTime.wYear, 0);
}

TEST(VecDocument, ABezierCurveKeepsTheDrawingOutOfXml) {
    TempFolder folder;
    const std::string path = folder.path() + "/drawing.xml";
    auto drawing = Drawing();
    ASSERT_TRUE(drawing->CanWriteXml());
    ASSERT_TRUE(SaveDocumentXml(path.c_str(), drawing.get()));
    std::ifstream in(path, std::ios::binary);
    // Kept to prove later that the refused save leaves the existing file as it was, byte for byte.
    const std::string before((std::istreambuf_iterator<char>(in)), {});

    // The curve sits inside a group next to a plain line, so CanWriteXml can only find it by
    // looking into the group's members, not just at the model's top-level objects.
    auto* group = new TDVecGroup;
    auto* curve = new TDVecBezierCurve;
    curve->AddControlPoint(TDMatPoint(1, 1));
    group->AddMember(curve);
    group->AddMember(NewLine(0, 0, 1, 1));
    group->TakeMembers();
    drawing->GetModel()->AddObject(group);
    EXPECT_FALSE(drawing->CanWriteXml());
    EXPECT_THROW(SaveDocumentXml(path.c_str(), drawing.get()), TDNotImplementedException);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);

    // Reading such an element fails the load with the damaged-file code.
    const std::string text =
        "<?xml version=\"1.0\"?><VectorDrawing><VectorModel><VectorObjects><VectorLine/>"
        "<VectorBezierCurve/></VectorObjects></VectorModel></VectorDrawing>";
    int code = 0;
    // A valid line precedes the curve, so the load fails partway through the list; the result must
    // then be null, not a drawing holding just the line.
    TDAbstractReadable* read =
        ReadXmlDocument(TDVecDocument::kClassTag, text.data(), uint32_t(text.size()), &code);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(code, kDocumentDamaged);
}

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
    // Checks the order as well as the type: the group was added second and must come back at index
    // 1.
    EXPECT_EQ(back->GetObjects().Get(1)->GetType(), kVecGroup);
    TDXmlWriter writer;
    EXPECT_THROW(clip.WriteXml(writer), TDNotImplementedException);

    // An unknown tag fails the read.
    std::vector<uint8_t> bytes;
    // A clip record starts with the object count, followed by each object with its tag. This one
    // announces a single object whose tag the factory does not know.
    Put<int32_t>(bytes, 1);
    Put<uint32_t>(bytes, MakeClassTag("zzzz"));
    // The valid clip tag is put in front so that the factory does make the clip data, and the
    // failure comes from the object inside it.
    EXPECT_EQ(test_support::ReadTagged<TDVecClipData>(
                  [&] {
                      std::vector<uint8_t> tagged;
                      Put<uint32_t>(tagged, TDVecClipData::kClassTag);
                      tagged.insert(tagged.end(), bytes.begin(), bytes.end());
                      return tagged;
                  }()),
              nullptr);
    // Deleting null must be harmless.
    TDVecClipData::Delete(nullptr);
}

} // namespace
