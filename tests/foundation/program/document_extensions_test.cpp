/*
 * The tests check the table that maps a file extension to a document kind and an explorer image,
 * and the small helpers that examine or shorten file names.
 */
#include "foundation/program/document_extensions.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentExtensions, KindsAndImagesOfTheTable) {
    // Case does not matter but the leading dot does: lqcx without it is unknown. Kind and image
    // are separate answers, since .lqix has image 17 but kind 0.
    struct Case {
        const char* extension;
        int kind, image;
    } cases[] = {{".lqc", 1, 7},   {".LQCX", 1, 7},  {"lqcx", 0, 0},   {".lqi", 1, 17},
                 {".lqix", 0, 17}, {".lqs", 2, 8},   {".LqSx", 2, 8},  {".lqf", 3, 9},
                 {".lqfx", 3, 9},  {".lqt", 4, 10},  {".lqtx", 4, 10}, {".lqm", 5, 11},
                 {".lqd", 6, 16},  {".lqdx", 6, 16}, {".txt", 0, 0},   {"", 0, 0},
                 {".lqmx", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetDocumentKindOfExtension(c.extension), c.kind) << c.extension;
        EXPECT_EQ(GetExplorerImageIndex(c.extension), c.image) << c.extension;
    }
}

TEST(DocumentExtensions, FileNameTests) {
    // As a C++ literal this ends in three backslashes, and all of them are removed.
    std::string path = "C:\\Data\\\\\\";
    RemoveTrailingBackslashes(path);
    EXPECT_EQ(path, "C:\\Data");
    std::string empty;
    RemoveTrailingBackslashes(empty);
    EXPECT_EQ(empty, "");

    EXPECT_TRUE(IsValidFileName("plate 1.front side"));
    for (const char* bad : {"a:b", "a\\b", "a/b", "a*", "a?", "a\"", "a<", "a>", "a|"})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;

    EXPECT_EQ(StripFileExt("/home/u/plate.lqd"), "/home/u/plate");
    // A dot in a folder name does not begin an extension, so this path stays whole.
    EXPECT_EQ(StripFileExt("/home/u.v/plate"), "/home/u.v/plate");
    EXPECT_EQ(StripFileExt("plate"), "plate");

    EXPECT_TRUE(HasFileExt("/x/PLATE.LQD", "lqd"));
    // The wanted extension may be given with or without its dot and in any case.
    EXPECT_TRUE(HasFileExt("/x/plate.lqd", ".LQD"));
    EXPECT_FALSE(HasFileExt("/x/plate.lqdx", "lqd"));
    EXPECT_FALSE(HasFileExt("/x/plate.lqd", ""));
    EXPECT_FALSE(HasFileExt("/x/plate.lqd", nullptr));
    EXPECT_FALSE(HasFileExt("/x.lqd/plate", "lqd"));
}

} // namespace
