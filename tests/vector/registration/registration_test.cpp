// Refers to no class of the vector library: every class must be found by tag and by element
// name all the same, and be made from both document forms.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A null element means the class is looked up by tag only. hasXmlForm matters only for rows that
// have an element name.
struct ClassRow {
    const char* tag;
    const char* element;
    bool hasXmlForm = true;
};

// The row "bezr" has a registered element name although creating it from XML must throw.
const ClassRow kClasses[] = {
    {"line", "VectorLine"},
    {"plyg", "VectorPolygon"},
    {"elip", "VectorEllipse"},
    {"plga", "VectorPolygonArea"},
    {"bspl", "VectorBSpline"},
    {"bezr", "VectorBezierCurve", false},
    {"grup", "VectorGroup"},
    {"plyc", "VectorPolycurve"},
    {"plca", "VectorPolycurveArea"},
    {"modl", "VectorModel"},
    {"docu", "VectorDrawing"},
    {"vclp", nullptr, false},
    {"devi", nullptr},
    {"vtxt", "VectorText"},
    {"ftxt", "VectorFrameText"},
};

// Packs four characters with the first in the lowest byte: "line" gives 0x656E696C. The uint8_t
// casts keep a negative char from spreading its sign bits into the other bytes. The text needs at
// least four characters.
uint32_t Tag(const char* text) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
           uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

TEST(VectorRegistration, EveryClassIsFoundByElementName) {
    TDPtlObjectFactory* factory = TDPtlObjectFactory::GetInstance();
    for (const ClassRow& row : kClasses) {
        if (row.element) {
            EXPECT_EQ(factory->GetKindOfElement(row.element), Tag(row.tag)) << row.element;
        }
    }
}

TEST(VectorRegistration, EveryClassIsMadeFromBothForms) {
    TDPtlObjectFactory* factory = TDPtlObjectFactory::GetInstance();
    for (const ClassRow& row : kClasses) {
        // Zero bytes: enough for any record (a drawing then lacks its model's tag).
        std::vector<uint8_t> bytes(256, 0);
        TDDataReaderContext context(kCurrentFormatVersion);
        ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
        {
            // The inner block ends the reader and the object before the stream they were made from
            // is freed.
            TDBinaryReader reader(factory, stream, &context);
            std::unique_ptr<TDAbstractReadable> object(
                factory->CreateFromBinary(Tag(row.tag), reader));
            EXPECT_NE(object, nullptr) << row.tag;
        }
        ByteStreamFree(&stream);

        if (!row.element)
            continue;
        const std::string text = std::string("<") + row.element + "/>";
        TDXmlDocument document;
        // ASSERT leaves the test at once, so a failure here also skips the rows that follow.
        ASSERT_TRUE(document.Parse(text));
        TDXmlReader reader(factory, &document, &context);
        // The reader must step onto the root element first, since CreateObjectOfCurrentChild works
        // on the element it stands at.
        ASSERT_TRUE(reader.NextElement(nullptr));
        if (!row.hasXmlForm) {
            // The delete only runs if no exception comes, so the failing case does not leak the
            // object.
            EXPECT_ANY_THROW(delete reader.CreateObjectOfCurrentChild()) << row.element;
            continue;
        }
        std::unique_ptr<TDAbstractReadable> object(reader.CreateObjectOfCurrentChild());
        EXPECT_NE(object, nullptr) << row.element;
    }
}

} // namespace
