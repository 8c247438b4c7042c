/*
 * Parses a delimited text file into rows of strings and serves them through a cursor. LoadFromFile
 * reads the whole text; ReadHeader turns the first line into column names and moves the position
 * past it, and ReadRows splits the rest character by character. Rows may be shorter than the
 * header, so field access checks the column against the names first and then against the row's own
 * length. Loading leaves the cursor on the last row, so a pass from the top starts with First.
 */
#include "foundation/tables/mlb2.h"

#include "foundation/system/file_image.h"
#include "platform/text/c_locale_number.h"

#include <cstring>

namespace {

// A field under construction, bounded to the longest field a table holds.
class FieldText {
public:
    void Append(char c) {
        if (text_.size() < static_cast<size_t>(TMlb2::kMaxFieldLength))
            text_.push_back(c);
    }
    // The swap keeps the finished text alive in taken_ while text_ starts empty; the returned
    // pointer holds until the next Take.
    const char* Take() {
        taken_.swap(text_);
        text_.clear();
        return taken_.c_str();
    }

private:
    std::string text_;
    std::string taken_;
};

// The file's text with every CR LF read as LF, as a text-mode read gives it.
bool ReadText(const char* path, std::string& text) {
    FileImage* image = OpenFileImage(path, 0);
    if (!image)
        return false;
    text.reserve(image->size);
    for (uint32_t i = 0; i < image->size; ++i) {
        char c = static_cast<char>(image->data[i]);
        // Only a CR directly before an LF is skipped; a lone CR stays as field text.
        if (c == '\r' && i + 1 < image->size && image->data[i + 1] == '\n')
            continue;
        text.push_back(c);
    }
    CloseFileImage(&image);
    return true;
}

} // namespace

TMlb2::TMlb2() {
    concordances_.flags[2] = 1;
}

bool TMlb2::LoadFromFile(const char* path) {
    std::string text;
    // Nothing in the table changes before the file has been read, so a failed load keeps the old
    // contents and base name.
    if (!path || !ReadText(path, text))
        return false;
    SetBaseName(path);
    Clear();
    size_t pos = 0;
    ReadHeader(text, pos);
    ReadRows(text, pos);
    return true;
}

void TMlb2::ReadHeader(const std::string& text, size_t& pos) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos)
        end = text.size(); // a header without final newline keeps its last name
    std::string raw, name;
    for (size_t i = pos; i < end; ++i) {
        char c = text[i];
        // Both characters stay in raw because UnescapeHeaderField decodes them after the split:
        // "a\;b;c" gives the names "a;b" and "c".
        if (c == '\\' && i + 1 < end) {
            raw += c;
            raw += text[++i]; // an escaped separator does not end the name
        } else if (c == separator_) {
            UnescapeHeaderField(name, raw);
            AddColumn(name.c_str());
            raw.clear();
        } else {
            raw += c;
        }
    }
    // An empty first line still gives one column with an empty name; an empty file gives none.
    if (end > pos || end < text.size()) {
        UnescapeHeaderField(name, raw);
        AddColumn(name.c_str());
    }
    pos = end < text.size() ? end + 1 : end;
}

void TMlb2::ReadRows(const std::string& text, size_t pos) {
    FieldText field;
    TMLBStringList* row = nullptr;
    int counter = 0;
    auto store = [&] {
        const char* value = field.Take();
        ++counter;
        // Empty fields take no slot of their own and fields beyond the header are dropped. With
        // three columns, "a;;c;d" stores "a" in 1 and "c" in 3, leaves 2 null and ignores "d".
        if (*value && counter <= names_.Count())
            StoreField(*row, counter, value);
    };
    while (pos < text.size()) {
        // A row is opened only when a character is left to read, so the final newline adds no row,
        // while an empty line between others adds an empty one.
        if (!row) {
            AddRow();
            GoToRow(GetRowCount());
            row = rows_.GetAt(GetRowCount());
            counter = 0;
        }
        char c = text[pos++];
        if (c == '\\') {
            if (pos >= text.size()) {
                field.Append(c); // a backslash at the very end stays
                break;
            }
            char next = text[pos++];
            // Differs from the header's escapes: "N" also means a line feed, and a backslash
            // before other characters vanishes. A backslash before a real line break keeps the
            // break in the field and the row goes on.
            field.Append(next == 'n' || next == 'N' ? '\n' : next);
        } else if (c == separator_) {
            store();
        } else if (c == '\n') {
            store();
            row = nullptr;
        } else {
            field.Append(c);
        }
    }
    if (row)
        store(); // a last line without final newline keeps its last field
}

void TMlb2::Clear() {
    names_.Clear();
    types_.Clear();
    rows_.Clear();
    current_ = 0;
    beforeFirst_ = afterLast_ = true;
}

// A row holds slots only up to its last stored field; the fields after it are empty. So a
// table's memory follows its file's size, not rows times columns.
void TMlb2::StoreField(TMLBStringList& row, int k, const char* text) {
    while (row.Count() < k)
        row.Add(nullptr);
    row.SetAt(k, text);
}

// Names and types grow together, so one column number fits both lists. Existing rows need no
// change, since a column past a row's end reads as empty.
void TMlb2::AddColumn(const char* name) {
    names_.Add(name);
    types_.Add("STRING");
}

void TMlb2::AddRow() {
    rows_.AddRow();
}

bool TMlb2::GoToRow(int n) {
    if (n < 1 || n > rows_.Count()) {
        // A refused move leaves current_ alone, so field access still works on the row that was
        // current.
        beforeFirst_ = afterLast_ = true;
        return false;
    }
    current_ = n;
    beforeFirst_ = afterLast_ = false;
    return true;
}

bool TMlb2::First() {
    return GoToRow(1);
}

bool TMlb2::Last() {
    return GoToRow(rows_.Count());
}

bool TMlb2::Next() {
    if (rows_.Count() == 0) {
        beforeFirst_ = afterLast_ = true;
        return false;
    }
    // current_ stays on the last row, whose fields remain readable after Next has answered false.
    if (current_ >= rows_.Count()) {
        afterLast_ = true;
        return false;
    }
    return GoToRow(current_ + 1);
}

const char* TMlb2::GetField(int k) {
    // Before any row is chosen current_ is 0, for which GetAt gives null.
    TMLBStringList* row = k >= 1 && k <= names_.Count() ? rows_.GetAt(current_) : nullptr;
    const char* text = row && k <= row->Count() ? row->GetAt(k) : nullptr;
    return text && *text ? text : nullptr;
}

bool TMlb2::SetField(int k, const char* text) {
    TMLBStringList* row = k >= 1 && k <= names_.Count() ? rows_.GetAt(current_) : nullptr;
    if (!row)
        return false;
    // Clearing a field past the row's end succeeds without growing the row: with two slots, an
    // empty text for column 5 adds nothing, while "x" extends the row to five.
    if (k <= row->Count() || (text && *text))
        StoreField(*row, k, text);
    return true;
}

double TMlb2::GetFieldAsNumber(int k) {
    const char* text = GetField(k);
    double value = 0;
    // Text after the number is ignored, so "12.5 mm" gives 12.5; a field that does not start with
    // a number gives 0.
    if (!text || platform::ParseDoublePrefix(text, value) == 0)
        return 0;
    return value;
}

void TMlb2::SetBaseName(const char* path) {
    baseName_.clear();
    if (!path)
        return;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    // Only the last dot counts: "data/parts.v2.csv" gives "parts.v2".
    const char* dot = std::strrchr(name, '.');
    baseName_.assign(name, dot ? static_cast<size_t>(dot - name) : std::strlen(name));
}

void TMlb2::UnescapeHeaderField(std::string& output, const std::string& raw) {
    output.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // One pass from left to right, so an escaped backslash followed by "n" gives a backslash
        // and an "n", not a line feed.
        if (c == '\\' && i + 1 < raw.size()) {
            char next = raw[i + 1];
            if (next == 'n') {
                output += '\n';
                ++i;
                continue;
            }
            if (next == '\\' || next == ';') {
                output += next;
                ++i;
                continue;
            }
        }
        output += c;
    }
}

TMlb2* NewMlb2() {
    return new TMlb2();
}

void DeleteMlb2(TMlb2* table) {
    delete table;
}
