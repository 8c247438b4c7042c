/*
 * Checks TMlb2, a table read from text in which semicolons separate the fields and the first line
 * names the columns. Load writes such a text to a file and reads it into the fixture's table,
 * replacing what an earlier Load in the same test put there. A cursor (First, Next, Last, GoToRow)
 * then picks the row that GetField and SetField work on. Rows and columns count from 1, and a
 * field that the file leaves empty or out reads as null.
 */
#include "foundation/tables/mlb2.h"

#include "allocated_bytes.h"
#include "german_locale.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class DataTable : public ::testing::Test {
protected:
    // Writes the bytes to a file of the test's own and loads it.
    bool Load(const std::string& bytes, const char* name = "table.dat") {
        // A folder of the test's own, so that runs at the same time never share a file.
        path_ = files_.path() + "/ptl_mlb2_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
        FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f)
            return false;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the buffered bytes, so it has to come before the table reads the file.
        std::fclose(f);
        return table_->LoadFromFile(path_.c_str());
    }
    // Every field of every row, "<null>" for a null field.
    std::vector<std::vector<std::string>> AllRows() {
        std::vector<std::vector<std::string>> rows;
        // This moves the table's cursor and leaves it after the last row, so a test must place the
        // cursor again before it reads single fields.
        for (bool ok = table_->First(); ok; ok = table_->Next()) {
            rows.emplace_back();
            for (int k = 1; k <= table_->GetColumnCount(); ++k) {
                const char* field = table_->GetField(k);
                rows.back().push_back(field ? field : "<null>");
            }
        }
        return rows;
    }
    std::vector<std::string> Columns() {
        std::vector<std::string> names;
        for (int k = 1; k <= table_->GetColumnCount(); ++k)
            names.push_back(table_->GetColumnName(k));
        return names;
    }

    // The table must go back through DeleteMlb2, so that is the deleter; it also runs when an
    // ASSERT ends the test early.
    std::unique_ptr<TMlb2, void (*)(TMlb2*)> table_{NewMlb2(), DeleteMlb2};
    TempFolder files_;
    std::string path_;
};

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

} // namespace

TEST_F(DataTable, ReadsColumnsRowsAndFields) {
    ASSERT_TRUE(Load("A;B\n1;2\n3;4\n", "010_en.dat"));
    EXPECT_EQ(Columns(), (Names{"A", "B"}));
    EXPECT_STREQ(table_->GetColumnType(2), "STRING");
    ASSERT_EQ(table_->GetRowCount(), 2);
    ASSERT_TRUE(table_->GoToRow(2));
    EXPECT_STREQ(table_->GetField(2), "4");
    EXPECT_EQ(table_->GetField(3), nullptr);
    EXPECT_EQ(table_->GetField(0), nullptr);
    // The base name is the file name without its folder and without ".dat".
    EXPECT_EQ(table_->GetBaseName(), "ptl_mlb2_ReadsColumnsRowsAndFields_010_en");
}

TEST_F(DataTable, RowEscapesFieldCountsAndEmptyLines) {
    ASSERT_TRUE(Load("A;B;C\n"
                     "x\\;y;z\n"            // an escaped separator stays in the field
                     "a\\nb;c\\\\d;\"q\"\n" // \n is a line feed, \\ a backslash, quotes are text
                     "1;2;3;4;5\n"          // fields beyond the columns are dropped
                     "only\n"               // missing fields stay null
                     "\n"                   // an empty line is a row of empty fields
                     "e\\\nf;\\N\n"));      // an escaped line end stays in the field
    // The last row gets its line feeds in two ways: from a backslash before a real line end, and
    // from \N, which reads like \n.
    EXPECT_EQ(AllRows(), (Rows{{"x;y", "z", "<null>"},
                               {"a\nb", "c\\d", "\"q\""},
                               {"1", "2", "3"},
                               {"only", "<null>", "<null>"},
                               {"<null>", "<null>", "<null>"},
                               {"e\nf", "\n", "<null>"}}));
}

TEST_F(DataTable, HeaderEscapes) {
    ASSERT_TRUE(Load("a\\;b;c\\nd;e\\\\;f\\x\n1\n"));
    EXPECT_EQ(Columns(), (Names{"a;b", "c\nd", "e\\", "f\\x"}));
    std::string out;
    // A single backslash has nothing after it to escape and is kept.
    TMlb2::UnescapeHeaderField(out, "\\");
    EXPECT_EQ(out, "\\");
}

TEST_F(DataTable, LastLineAndHeaderWithoutNewlineKeepTheirLastField) {
    ASSERT_TRUE(Load("A;B\n1;2\n3;4"));
    EXPECT_EQ(AllRows(), (Rows{{"1", "2"}, {"3", "4"}}));
    // A header alone is a valid table with no rows.
    ASSERT_TRUE(Load("A;B"));
    EXPECT_EQ(Columns(), (Names{"A", "B"}));
    EXPECT_EQ(table_->GetRowCount(), 0);
    ASSERT_TRUE(Load("A\nend\\"));
    EXPECT_EQ(AllRows(), (Rows{{"end\\"}})); // a backslash at the very end stays
}

TEST_F(DataTable, WindowsLineEndsReadLikeLineFeeds) {
    // The carriage return must vanish in three places: at a normal line end, on an empty line,
    // which would otherwise hold a field "\r", and after an escaping backslash, where x and y are
    // joined by a line feed alone.
    ASSERT_TRUE(Load("A;B\r\n1;2\r\n\r\nx\\\r\ny;z\r\nlast;r\r\n"));
    EXPECT_EQ(Columns(), (Names{"A", "B"}));
    EXPECT_EQ(AllRows(), (Rows{{"1", "2"}, {"<null>", "<null>"}, {"x\ny", "z"}, {"last", "r"}}));
}

TEST_F(DataTable, LongFieldsAreCutToTheFieldBuffer) {
    // 70000 is meant to exceed kMaxFieldLength. The surplus is skipped up to the separator, so the
    // second field still starts at "next".
    std::string longField(70000, 'w');
    ASSERT_TRUE(Load("A;B\n" + longField + ";next\n"));
    ASSERT_TRUE(table_->First());
    EXPECT_EQ(std::string(table_->GetField(1)), std::string(TMlb2::kMaxFieldLength, 'w'));
    EXPECT_STREQ(table_->GetField(2), "next");
}

TEST_F(DataTable, NumbersReadInTheCLocale) {
    // German writes the decimal separator as a comma, so a conversion that followed this locale
    // would read 12.5 as 12 and 7,5 as 7.5.
    test_support::GermanCLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale on this machine";
    ASSERT_TRUE(Load("W;X;Y;Z\n12.5; 3e2;7,5;abc\n"));
    ASSERT_TRUE(table_->First());
    EXPECT_DOUBLE_EQ(table_->GetFieldAsNumber(1), 12.5);
    // The leading space is skipped and the exponent is read: 3e2 is 300.
    EXPECT_DOUBLE_EQ(table_->GetFieldAsNumber(2), 300.0);
    EXPECT_DOUBLE_EQ(table_->GetFieldAsNumber(3), 7.0); // the comma ends the number
    EXPECT_DOUBLE_EQ(table_->GetFieldAsNumber(4), 0.0);
    // A column that does not exist gives 0, just like text that is no number, so the result alone
    // cannot tell these from a real 0.
    EXPECT_DOUBLE_EQ(table_->GetFieldAsNumber(9), 0.0);
}

TEST_F(DataTable, CursorAndFlags) {
    ASSERT_TRUE(Load("A\n1\n2\n"));
    EXPECT_TRUE(table_->Last());
    EXPECT_FALSE(table_->IsAfterLast());
    EXPECT_FALSE(table_->Next());
    EXPECT_TRUE(table_->IsAfterLast());
    // Stepping past the end raises the flag but keeps the row number at 2.
    EXPECT_EQ(table_->GetCurrentRow(), 2);
    EXPECT_FALSE(table_->GoToRow(3));
    // Both flags together mean that there is no current row: a refused GoToRow does not keep the
    // old position, and an empty table looks the same after Clear.
    EXPECT_TRUE(table_->IsBeforeFirst() && table_->IsAfterLast());
    EXPECT_TRUE(table_->GoToRow(1));
    EXPECT_FALSE(table_->IsBeforeFirst() || table_->IsAfterLast());
    EXPECT_TRUE(table_->SetField(1, "changed"));
    EXPECT_STREQ(table_->GetField(1), "changed");
    EXPECT_FALSE(table_->SetField(2, "x"));
    table_->Clear();
    EXPECT_FALSE(table_->First());
    EXPECT_FALSE(table_->Next());
    EXPECT_TRUE(table_->IsBeforeFirst() && table_->IsAfterLast());
}

TEST_F(DataTable, ColumnsAndRowsAddedInMemory) {
    // The row is added while A is the only column, so it must still accept a value for column 2
    // once B exists.
    table_->AddColumn("A");
    table_->AddRow();
    table_->AddColumn("B"); // every row gets an empty field
    ASSERT_TRUE(table_->First());
    EXPECT_TRUE(table_->SetField(2, "b"));
    EXPECT_EQ(AllRows(), (Rows{{"<null>", "b"}}));
}

TEST_F(DataTable, MemoryFollowsTheFileSizeNotRowsTimesColumns) {
    // Many columns and many empty lines: every row is all empty, and a field past the others.
    const int n = 2000;
    std::string bytes(size_t(n - 1), ';');
    bytes += "\n";
    bytes += std::string(size_t(n), '\n');
    bytes += std::string(size_t(n - 1), ';') + "last\n";
    // Measured after the text has been built, so that its own memory is not counted as the
    // table's.
    const std::size_t before = test_support::AllocatedBytes();
    ASSERT_TRUE(Load(bytes));
    const std::size_t held = test_support::AllocatedBytes() - before;
    // The limit is 200 * 6004 = 1200800 bytes. A table of 2001 rows by 2000 columns has 4002000
    // fields, so even one byte stored for each would exceed it.
    EXPECT_LT(held, 200 * bytes.size()) << "bytes held for a file of " << bytes.size();

    EXPECT_EQ(table_->GetColumnCount(), n);
    ASSERT_EQ(table_->GetRowCount(), n + 1);
    // Row 2000 is the last of the empty lines; the row with "last" follows as number 2001.
    ASSERT_TRUE(table_->GoToRow(n));
    EXPECT_EQ(table_->GetField(n), nullptr);
    ASSERT_TRUE(table_->Last());
    EXPECT_EQ(table_->GetField(n - 1), nullptr);
    EXPECT_STREQ(table_->GetField(n), "last");
    EXPECT_EQ(table_->GetField(n + 1), nullptr);
    EXPECT_EQ(table_->GetField(0), nullptr);
    // A field set in memory beyond the stored ones, and out of range.
    ASSERT_TRUE(table_->First());
    // The first row came from an empty line, so setting its last column must make room without
    // giving the columns before it a value.
    EXPECT_TRUE(table_->SetField(n, "set"));
    EXPECT_STREQ(table_->GetField(n), "set");
    EXPECT_EQ(table_->GetField(n - 1), nullptr);
    EXPECT_FALSE(table_->SetField(n + 1, "x"));
    EXPECT_FALSE(table_->SetField(0, "x"));
}

TEST_F(DataTable, MissingFileFailsAndKeepsTheTable) {
    ASSERT_TRUE(Load("A\n1\n"));
    // A load that fails must leave the earlier content alone: the one row read above is still
    // counted after both attempts.
    EXPECT_FALSE(table_->LoadFromFile("/nonexistent/folder/020.dat"));
    EXPECT_FALSE(table_->LoadFromFile(nullptr));
    EXPECT_EQ(table_->GetRowCount(), 1);
}
