// Refers to no class of the marking library: every class must be found by tag and by element
// name all the same, and be made from both document forms.

#include "factory_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const std::vector<test_support::ClassRow> kClasses = {
    {"mspx", "MarkingSpace"},
    {"mspa", "MarkingSpaces"},
    {"mfrm", "MarkingFrame"},
    {"melx", "MarkingElement"},
    {"mela", "MarkingElements"},
    {"mgpx", "MarkingGroup"},
    {"mgpa", "MarkingGroups"},
    {"mstx", "MarkingStencil"},
    {"msta", "MarkingStencils"},
    {"mslx", "MarkingStencilLocation"},
    {"msla", "MarkingStencilLocations"},
    {"mtmp", "MarkingTemplate"},
    {"devi", "Device"},
    {"vfnx", "Font"},
    {"vfna", "Fonts"},
    {"txcx", "Color"},
    {"txca", "Colors"},
    {"txrf", "TextAttributes"},
    {"cntx", "Content"},
    {"cnta", "Contents"},
    {"empx", "EmptyContent"},
    {"txtx", "TextContent"},
    {"emfx", "MetafileContent"},
    {"bmpx", "BitmapContent"},
    {"mark", "Marking"},
    {"cntc", "ContentCollection"},
    {"mpgx", "MarkingPage"},
    {"mpga", "MarkingPages"},
    {"mclx", "MarkingCarrierLocation"},
    {"mcla", "MarkingCarrierLocations"},
    {"mcrx", "MarkingCarrier"},
    {"mcra", "MarkingCarriers"},
    {"mmst", "MarkingMarkedStencil"},
};

TEST(MarkingRegistration, EveryClassIsFoundByElementName) {
    test_support::ExpectFoundByElementName(kClasses);
}

TEST(MarkingRegistration, EveryClassIsMadeFromBothForms) {
    test_support::ExpectMadeFromBothForms(kClasses);
}

// The clipboard document has no XML form and no element leads to it.
TEST(MarkingRegistration, ClippedContentsAreMadeFromTheBinaryFormOnly) {
    TDPtlObjectFactory* factory = TDPtlObjectFactory::GetInstance();
    std::vector<uint8_t> bytes(12, 0); // no contents, no fonts, no colours
    TDDataReaderContext context(kCurrentFormatVersion);
    ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
    {
        TDBinaryReader reader(factory, stream, &context);
        std::unique_ptr<TDAbstractReadable> object(
            factory->CreateFromBinary(test_support::TagOf("clpc"), reader));
        EXPECT_NE(object, nullptr);
        EXPECT_FALSE(reader.Failed());
    }
    ByteStreamFree(&stream);
    TDXmlDocument document;
    ASSERT_TRUE(document.Parse("<Clipped/>"));
    TDXmlReader reader(factory, &document, &context);
    EXPECT_ANY_THROW(delete factory->CreateFromXml(test_support::TagOf("clpc"), reader));
}

} // namespace
