/*
 * Holds the factory to a table that pairs a four-character tag with an element name. One check
 * looks each name up and compares the answer with the packed tag. The other has one object made
 * from the tag over zero bytes and a second from the name as a one-element document, both with the
 * same reader context.
 */
#pragma once

// Checks that classes are registered with the program's object factory: found by element name,
// and made from both document forms (zero bytes; an empty element of the name).

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct ClassRow {
    const char* tag;
    const char* element;
};

// Packs the first character into the lowest byte, so "ABCD" gives 0x44434241. The casts through
// uint8_t keep characters above 127 from spreading their sign into higher bytes. Four bytes are
// read whatever the text's length.
inline uint32_t TagOf(const char* text) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
           uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

inline void ExpectFoundByElementName(const std::vector<ClassRow>& rows) {
    TDPtlObjectFactory* factory = TDPtlObjectFactory::GetInstance();
    for (const ClassRow& row : rows)
        EXPECT_EQ(factory->GetKindOfElement(row.element), TagOf(row.tag)) << row.element;
}

// zeroBytes: enough for the least record of each class.
inline void ExpectMadeFromBothForms(const std::vector<ClassRow>& rows, int zeroBytes = 256) {
    TDPtlObjectFactory* factory = TDPtlObjectFactory::GetInstance();
    for (const ClassRow& row : rows) {
        std::vector<uint8_t> bytes(size_t(zeroBytes), 0);
        TDDataReaderContext context(kCurrentFormatVersion);
        ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
        {
            // The inner block ends the object and the reader before the stream behind them is
            // freed.
            TDBinaryReader reader(factory, stream, &context);
            std::unique_ptr<TDAbstractReadable> object(
                factory->CreateFromBinary(TagOf(row.tag), reader));
            EXPECT_NE(object, nullptr) << row.tag;
            EXPECT_FALSE(reader.Failed()) << row.tag;
        }
        ByteStreamFree(&stream);

        const std::string text = std::string("<") + row.element + "/>";
        TDXmlDocument document;
        // A failed ASSERT returns from the function and leaves later rows unchecked, while a
        // failed EXPECT lets the loop go on.
        ASSERT_TRUE(document.Parse(text));
        TDXmlReader reader(factory, &document, &context);
        ASSERT_TRUE(reader.NextElement(nullptr));
        std::unique_ptr<TDAbstractReadable> object(reader.CreateObjectOfCurrentChild());
        EXPECT_NE(object, nullptr) << row.element;
    }
}

} // namespace test_support
