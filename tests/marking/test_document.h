#pragma once

// A document with font and colour tables for the parts of a filled marking, and readers that
// make a part for such a document from either form.

#include "marking_test_support.h"

#include "marking/text/base_document.h"
#include "marking/text/text_ref.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Its default text attributes: the face given, 16 pixels high, red.
class TestDocument : public TDBaseDocument {
public:
    explicit TestDocument(const char* face = "Arial") {
        TextRef = TDTextRef::New();
        TDFontSelection selection;
        selection.LogFont.lfHeight = 16;
        std::strcpy(selection.LogFont.lfFaceName, face);
        selection.Color = 0x0000FF;
        SetDefaultTextAttributes(selection);
    }
    ~TestDocument() override { TDTextRef::Delete(TextRef); }
    bool IsKind(int kind) const override { return kind == kDocumentMarking; }
    TDTextRef& Ref() { return *TextRef; }
};

// The part read by its own reader constructor for the owner; failed and remaining tell how the
// reader ended.
template <typename T>
std::unique_ptr<T> ReadOwned(const std::vector<uint8_t>& bytes, TDBaseDocument* owner,
                             uint32_t version = kCurrentFormatVersion, bool* failed = nullptr,
                             int* remaining = nullptr) {
    BinaryReaderOver over(bytes, version);
    auto object = std::make_unique<T>(over.reader, owner);
    if (failed)
        *failed = over.reader.Failed();
    if (remaining)
        *remaining = over.reader.GetRemaining();
    return object;
}

template <typename T>
std::unique_ptr<T> ReadOwnedXml(const std::string& text, TDBaseDocument* owner) {
    TDXmlDocument document;
    EXPECT_TRUE(document.Parse(text));
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
    EXPECT_TRUE(reader.NextElement(nullptr));
    return std::make_unique<T>(reader, owner);
}

} // namespace test_support
