#pragma once

// Semicolon-separated data tables, as the program's catalogues ship: a first line of column
// names, then one line a row; fields are separated by ";" with backslash escapes. The table is
// read whole into memory and offers its rows by a cursor and the fields by 1-based column.

#include "foundation/tables/mlb_lists.h"

#include <string>

struct TConcordances {
    unsigned char flags[3] = {1, 1, 0};
};

class TMlb2 {
public:
    static constexpr int kMaxFieldLength = 65535; // characters beyond are dropped

    TMlb2();

    // False when the file cannot be read; the table is cleared and filled otherwise. The path is
    // narrow (Windows-1252) text.
    bool LoadFromFile(const char* path);
    // Empties names, types and rows; no current row; both cursor flags set.
    void Clear();
    // Appends a column of that name and type "STRING", and an empty field to every row.
    void AddColumn(const char* name);
    // Appends a row with one empty field per column.
    void AddRow();
    int GetRowCount() const { return rows_.Count(); }
    int GetColumnCount() const { return names_.Count(); }
    const char* GetColumnName(int k) { return names_.GetAt(k); }
    const char* GetColumnType(int k) { return types_.GetAt(k); }

    // The cursor. Out of range, or without rows: false and both flags set.
    bool GoToRow(int n);
    bool First();
    bool Last();
    // False at the last row (after-last flag set) or without rows.
    bool Next();
    int GetCurrentRow() const { return current_; }
    bool IsBeforeFirst() const { return beforeFirst_; }
    bool IsAfterLast() const { return afterLast_; }

    // Field k of the current row; null when it is empty or out of range.
    const char* GetField(int k);
    // A copy of the text replaces field k of the current row; false out of range.
    bool SetField(int k, const char* text);
    // The field as a number read in the C locale (strtod's rules); 0 for a missing field.
    double GetFieldAsNumber(int k);

    // Keeps the file name of the path without folder and extension.
    void SetBaseName(const char* path);
    const std::string& GetBaseName() const { return baseName_; }

    // Undoes the escapes of a column name: "\n" is a line feed, "\\" a backslash and "\;" the
    // separator; a backslash before anything else stays.
    static void UnescapeHeaderField(std::string& output, const std::string& raw);

private:
    void ReadHeader(const std::string& text, size_t& pos);
    void ReadRows(const std::string& text, size_t pos);
    static void StoreField(TMLBStringList& row, int k, const char* text);

    TMLBStringList names_;
    TMLBStringList types_;
    TMLBList rows_;
    TMLBStringList spareA_;
    TMLBStringList spareB_;
    int current_ = 0;
    char separator_ = ';';
    [[maybe_unused]] char quote_ = '"'; // kept with the table; the reader takes quotes as text
    bool beforeFirst_ = true;
    bool afterLast_ = true;
    std::string baseName_;
    TConcordances concordances_;
};

TMlb2* NewMlb2();
void DeleteMlb2(TMlb2* table);
