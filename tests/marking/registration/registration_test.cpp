// Refers to no class of the marking library: every class must be found by tag and by element
// name all the same, and be made from both document forms.

#include "factory_registration.h"

#include <gtest/gtest.h>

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
};

TEST(MarkingRegistration, EveryClassIsFoundByElementName) {
    test_support::ExpectFoundByElementName(kClasses);
}

TEST(MarkingRegistration, EveryClassIsMadeFromBothForms) {
    test_support::ExpectMadeFromBothForms(kClasses);
}

} // namespace
