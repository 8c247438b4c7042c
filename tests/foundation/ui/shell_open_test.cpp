/*
 * Checks how a target text becomes a URL: one with a scheme stays as it is, anything else is taken
 * as a file path, and an empty one gives an invalid URL that is not opened.
 */
#include "foundation/ui/shell_open.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ShellOpen, AddressesStayAndEverythingElseIsAFile) {
    struct Case {
        std::string target;
        QString url;
    };
    // Relative names are completed with the current directory, so their expected URLs are built
    // from it at run time.
    const QString here = QDir::currentPath();
    const Case cases[] = {
        {"https://example.org/help?page=2#top", "https://example.org/help?page=2#top"},
        {"mailto:office@example.org", "mailto:office@example.org"},
        {"/tmp/plate 1.lqc", "file:///tmp/plate%201.lqc"},
        {"notes.txt", QUrl::fromLocalFile(here + "/notes.txt").toString(QUrl::FullyEncoded)},
        // One letter before a colon is no scheme.
        {"C:plan.pdf", QUrl::fromLocalFile(here + "/C:plan.pdf").toString(QUrl::FullyEncoded)},
        // Neither is a colon after a character a scheme cannot hold.
        {"a b:c", QUrl::fromLocalFile(here + "/a b:c").toString(QUrl::FullyEncoded)},
        {"/tmp/\xC3\x9C"
         "bersicht.pdf",
         "file:///tmp/%C3%9Cbersicht.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellTargetUrl(c.target).toString(QUrl::FullyEncoded), c.url) << c.target;
    // The %20 belongs to the encoded form; as a local path the blank comes back.
    EXPECT_EQ(ShellTargetUrl("/tmp/plate 1.lqc").toLocalFile(), "/tmp/plate 1.lqc");
}

TEST(ShellOpen, AnEmptyTargetOpensNothing) {
    EXPECT_FALSE(ShellTargetUrl("").isValid());
    EXPECT_FALSE(ShellOpen(""));
}
