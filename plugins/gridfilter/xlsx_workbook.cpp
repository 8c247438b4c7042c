// .xlsx and .xlsm workbooks: a zip archive of XML parts, read with libzip from memory and parsed
// with tinyxml2. Parts are found through the package's and the workbook's relationships; element
// names are compared without their namespace prefix.

#include "platform/text/code_page.h"
#include "platform/text/hex_digit.h"
#include "plugins/gridfilter/number_text.h"
#include "plugins/gridfilter/workbook.h"
#include "plugins/gridfilter/workbook_budget.h"

#include <tinyxml2.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace gridfilter {

namespace {

// No part inflates past this, nor all parts together past four times it (zip bombs).
constexpr size_t kMaxPartSize = size_t(64) << 20;
constexpr size_t kMaxTotalSize = 4 * kMaxPartSize;

class Archive {
public:
    Archive(const uint8_t* data, size_t size) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
        if (source) {
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!zip_)
                zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~Archive() {
        if (zip_)
            zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool ok() const { return zip_ != nullptr; }
    bool Has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

    // The inflated part; false when it is missing, damaged or too large.
    bool Read(const std::string& name, std::string& text) {
        zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
        zip_stat_t stat;
        if (index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &stat) != 0)
            return false;
        size_t limit = std::min(kMaxPartSize, kMaxTotalSize - total_);
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
            return false;
        zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!file)
            return false;
        text.clear();
        if (stat.valid & ZIP_STAT_SIZE)
            text.reserve(size_t(stat.size));
        char buffer[65536];
        bool good = true;
        for (;;) {
            zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0 || text.size() + size_t(n) > limit) { // a size that lied is still bounded
                good = false;
                break;
            }
            if (n == 0)
                break;
            text.append(buffer, size_t(n));
        }
        zip_fclose(file);
        total_ += text.size();
        return good;
    }

private:
    zip_t* zip_ = nullptr;
    size_t total_ = 0;
};

std::string_view LocalName(const char* name) {
    const char* colon = name ? std::strrchr(name, ':') : nullptr;
    return colon ? colon + 1 : (name ? name : "");
}

bool Is(const tinyxml2::XMLElement* e, std::string_view name) {
    return LocalName(e->Name()) == name;
}

const tinyxml2::XMLElement* Child(const tinyxml2::XMLElement* parent, std::string_view name) {
    for (auto* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        if (Is(e, name))
            return e;
    return nullptr;
}

// An attribute by its local name ("r:id" as "id" with a prefix).
const char* PrefixedAttribute(const tinyxml2::XMLElement* e, std::string_view name) {
    for (auto* a = e->FirstAttribute(); a; a = a->Next())
        if (std::strchr(a->Name(), ':') && LocalName(a->Name()) == name)
            return a->Value();
    return nullptr;
}

// tinyxml2 drops a text of white space alone, so a string item or run of only blanks ("<t
// xml:space="preserve"> </t>") would lose them. Such texts are written into out as character
// references, which the parser turns back into the same characters; false when there are none.
bool KeepBlankTexts(const std::string& xml, std::string& out) {
    static constexpr std::string_view kEnd = "</t>";
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t copied = 0;
    for (size_t end = xml.find(kEnd); end != std::string::npos; end = xml.find(kEnd, end + 1)) {
        size_t start = end;
        while (start > 0 && blank(xml[start - 1]))
            --start;
        if (start == end || start == 0 || xml[start - 1] != '>')
            continue;
        out.append(xml, copied, start - copied);
        for (size_t i = start; i < end; ++i)
            out += xml[i] == ' '    ? "&#32;"
                   : xml[i] == '\t' ? "&#9;"
                   : xml[i] == '\n' ? "&#10;"
                                    : "&#13;";
        copied = end;
    }
    if (copied == 0)
        return false;
    out.append(xml, copied, std::string::npos);
    return true;
}

bool ParseXml(const std::string& text, tinyxml2::XMLDocument& document) {
    std::string kept;
    const std::string& xml = KeepBlankTexts(text, kept) ? kept : text;
    return document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS &&
           document.RootElement();
}

std::string Folder(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: absolute from the package root, or relative to the
// folder of the part that names it, with "." and ".." resolved.
std::string ResolveTarget(const std::string& folder, const char* target) {
    std::string path = target[0] == '/' ? std::string(target + 1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments)
        resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

struct Relationship {
    std::string type; // the last segment of the type URI
    std::string target;
};

// The relationships of a part by id; an absent relationships part is none.
bool ReadRelationships(Archive& zip, const std::string& part,
                       std::map<std::string, Relationship>& rels) {
    std::string folder = Folder(part);
    std::string name = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    if (!zip.Has(name))
        return true;
    std::string text;
    tinyxml2::XMLDocument document;
    if (!zip.Read(name, text) || !ParseXml(text, document))
        return false;
    for (auto* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* id = e->Attribute("Id");
        const char* type = e->Attribute("Type");
        const char* target = e->Attribute("Target");
        if (!Is(e, "Relationship") || !id || !type || !target)
            continue;
        if (e->Attribute("TargetMode") && std::strcmp(e->Attribute("TargetMode"), "External") == 0)
            continue;
        std::string_view kind(type);
        kind = kind.substr(kind.rfind('/') + 1);
        rels[id] = {std::string(kind), ResolveTarget(folder, target)};
    }
    return true;
}

// Appends a string of the workbook: "_xHHHH_" stands for the character HHHH (how the format
// writes control characters; "_x005F_" escapes an underscore).
void AppendEscapedText(const char* t, std::string& text) {
    for (const char* p = t; *p;) {
        const char* mark = std::strchr(p, '_');
        if (!mark) {
            text.append(p);
            return;
        }
        text.append(p, size_t(mark - p));
        p = mark;
        if (p[1] == 'x' && p[2] && p[3] && p[4] && p[5] && p[6] == '_') {
            int a = platform::HexDigitValue(p[2]), b = platform::HexDigitValue(p[3]),
                c = platform::HexDigitValue(p[4]), d = platform::HexDigitValue(p[5]);
            if (a >= 0 && b >= 0 && c >= 0 && d >= 0) {
                char32_t code = char32_t((a << 12) | (b << 8) | (c << 4) | d);
                if (code < 0xD800 || code > 0xDFFF) {
                    platform::AppendUtf8(text, code);
                    p += 7;
                    continue;
                }
            }
        }
        text += *p++;
    }
}

// The text of a string item: its <t>, or the <t> of each run; phonetic runs left out.
void AppendItemText(const tinyxml2::XMLElement* item, std::string& text) {
    for (auto* e = item->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (Is(e, "t")) {
            if (const char* t = e->GetText())
                AppendEscapedText(t, text);
        } else if (Is(e, "r")) {
            if (auto* t = Child(e, "t"); t && t->GetText())
                AppendEscapedText(t->GetText(), text);
        }
    }
}

struct Book {
    std::vector<std::string> sharedStrings;
    std::vector<int> cellFormats; // number format id by style index
    bool date1904 = false;
};

bool ReadSharedStrings(Archive& zip, const std::string& part, Book& book) {
    std::string text;
    tinyxml2::XMLDocument document;
    if (!zip.Read(part, text) || !ParseXml(text, document))
        return false;
    for (auto* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!Is(e, "si"))
            continue;
        AppendItemText(e, book.sharedStrings.emplace_back());
    }
    return true;
}

bool ReadStyles(Archive& zip, const std::string& part, Book& book) {
    std::string text;
    tinyxml2::XMLDocument document;
    if (!zip.Read(part, text) || !ParseXml(text, document))
        return false;
    // Each cell format as the built-in date or time format it shows like (0 for none): a
    // format of the workbook's own by its code, any other by its built-in id.
    std::map<int, int> ownFormats;
    if (auto* formats = Child(document.RootElement(), "numFmts"))
        for (auto* e = formats->FirstChildElement(); e; e = e->NextSiblingElement())
            if (const char* code = e->Attribute("formatCode"); Is(e, "numFmt") && code)
                ownFormats[e->IntAttribute("numFmtId", 0)] = DateFormatOfCode(code);
    if (auto* xfs = Child(document.RootElement(), "cellXfs"))
        for (auto* e = xfs->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (!Is(e, "xf"))
                continue;
            int id = e->IntAttribute("numFmtId", 0);
            auto own = ownFormats.find(id);
            book.cellFormats.push_back(own != ownFormats.end() ? own->second
                                                               : BuiltInDateFormatOf(id));
        }
    return true;
}

// The attributes of a cell element that the reader uses, read in one pass.
struct CellAttributes {
    const char* reference = nullptr; // "r"
    const char* type = nullptr;      // "t"
    unsigned style = 0;              // "s"
};

CellAttributes ReadCellAttributes(const tinyxml2::XMLElement* c) {
    CellAttributes attributes;
    for (auto* a = c->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        if (name[0] == '\0' || name[1] != '\0')
            continue;
        if (name[0] == 'r')
            attributes.reference = a->Value();
        else if (name[0] == 't')
            attributes.type = a->Value();
        else if (name[0] == 's')
            attributes.style = a->UnsignedValue();
    }
    return attributes;
}

// The cell's text: a shared string by reference, anything else made in scratch. False for a
// value that its type does not allow (the cell is lost).
bool CellText(const tinyxml2::XMLElement* c, const CellAttributes& attributes, const Book& book,
              std::string& scratch, std::string_view& text) {
    scratch.clear();
    text = {};
    std::string_view kind = attributes.type ? attributes.type : "n";
    if (kind == "inlineStr") {
        if (auto* is = Child(c, "is"))
            AppendItemText(is, scratch);
        text = scratch;
        return true;
    }
    const tinyxml2::XMLElement* v = Child(c, "v");
    if (!v)
        return true; // a styled empty cell
    const char* value = v->GetText() ? v->GetText() : "";
    if (kind == "s") {
        uint64_t index = 0;
        if (book.sharedStrings.empty() ||
            !ParseXmlUnsigned(value, book.sharedStrings.size() - 1, index))
            return false;
        text = book.sharedStrings[size_t(index)];
        return true;
    }
    if (kind == "b") {
        uint64_t flag = 0;
        std::string_view word = TrimmedXmlText(value);
        if (word == "true" || word == "false")
            flag = word == "true";
        else if (!ParseXmlUnsigned(value, 1, flag))
            return false;
        scratch = flag ? "TRUE" : "FALSE";
    } else if (kind == "n") {
        double number = 0;
        if (!ParseXmlDouble(value, number))
            return false;
        int format =
            attributes.style < book.cellFormats.size() ? book.cellFormats[attributes.style] : 0;
        scratch = NumberCellText(number, format, book.date1904);
    } else { // "str", "e", "d": the value as written
        scratch = value;
    }
    text = scratch;
    return true;
}

// Walks the cells of a sheet in document order, handing each non-empty one to place (row,
// column, text), which answers false to stop the walk. A row or cell that cannot be read is
// left out and noted as damage.
template <typename Place>
bool WalkCells(const tinyxml2::XMLElement* data, const Book& book, bool& damaged, Place&& place) {
    std::string scratch;
    int32_t nextRow = 0;
    for (auto* row = data ? data->FirstChildElement() : nullptr; row;
         row = row->NextSiblingElement()) {
        if (!Is(row, "row"))
            continue;
        int32_t rowIndex = nextRow;
        if (const char* r = row->Attribute("r")) {
            uint64_t n = 0;
            if (!ParseXmlUnsigned(r, plugin::CellGrid::kMaxRows, n) || n < 1) {
                damaged = true;
                continue;
            }
            rowIndex = int32_t(n - 1);
        }
        nextRow = rowIndex + 1;
        int32_t nextColumn = 0;
        for (auto* c = row->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (!Is(c, "c"))
                continue;
            CellAttributes attributes = ReadCellAttributes(c);
            int32_t cellRow = rowIndex, column = nextColumn;
            if ((attributes.reference &&
                 !ParseCellReference(attributes.reference, cellRow, column)) ||
                column >= plugin::CellGrid::kMaxColumns) {
                damaged = true;
                continue;
            }
            nextColumn = column + 1;
            std::string_view text;
            if (!CellText(c, attributes, book, scratch, text)) {
                damaged = true;
                continue;
            }
            if (!text.empty() && !place(cellRow, column, text))
                return false;
        }
    }
    return true;
}

struct PlacedCell {
    int32_t row;
    int32_t column;
    std::string text;
};

// The worse of two results: too large over damaged over done.
void Note(WorkbookResult& result, WorkbookResult also) {
    if (also == WorkbookResult::kTooLarge || result == WorkbookResult::kOk)
        result = also;
}

// Reads a sheet part into the grid; what could be read stays when the part is damaged or the
// workbook's cells reach their bound.
WorkbookResult ReadSheet(Archive& zip, const std::string& part, const Book& book,
                         WorkbookBudget& budget, plugin::CellGrid& grid) {
    std::string xml;
    tinyxml2::XMLDocument document;
    if (!zip.Read(part, xml) || !ParseXml(xml, document))
        return WorkbookResult::kDamaged;
    xml = std::string();
    const tinyxml2::XMLElement* data = Child(document.RootElement(), "sheetData");
    // Cells in order go straight into the sheet; a sheet whose cells are out of order is walked
    // again, its cells put in order first.
    const WorkbookBudget before = budget;
    budget.NextSheet();
    int32_t lastRow = -1, lastColumn = -1;
    bool inOrder = true, damaged = false;
    bool walked =
        WalkCells(data, book, damaged, [&](int32_t row, int32_t column, std::string_view text) {
            if (row < lastRow || (row == lastRow && column <= lastColumn)) {
                inOrder = false;
                return false;
            }
            lastRow = row;
            lastColumn = column;
            return budget.Place(grid, row, column, text);
        });
    if (inOrder)
        return !walked   ? WorkbookResult::kTooLarge
               : damaged ? WorkbookResult::kDamaged
                         : WorkbookResult::kOk;

    // The cells kept for sorting are bounded as the workbook's are: a part of many cells that
    // name one long shared string would otherwise copy it for each.
    std::vector<PlacedCell> cells;
    size_t kept = 0;
    damaged = false;
    bool collected =
        WalkCells(data, book, damaged, [&](int32_t row, int32_t column, std::string_view text) {
            if (cells.size() >= kMaxWorkbookCells || text.size() > kMaxWorkbookText - kept)
                return false;
            kept += text.size();
            cells.push_back({row, column, std::string(text)});
            return true;
        });
    if (!collected)
        return WorkbookResult::kTooLarge;
    auto precedes = [](const PlacedCell& a, const PlacedCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    std::stable_sort(cells.begin(), cells.end(), precedes);
    grid.Clear();
    budget = before;
    budget.NextSheet();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && !precedes(cells[i - 1], cells[i]))
            continue; // the first of two cells at one place
        if (!budget.Place(grid, cells[i].row, cells[i].column, cells[i].text))
            return WorkbookResult::kTooLarge;
    }
    return damaged ? WorkbookResult::kDamaged : WorkbookResult::kOk;
}

} // namespace

WorkbookResult ReadXlsxWorkbook(const uint8_t* data, size_t size,
                                std::vector<WorkbookSheet>& sheets) {
    Archive zip(data, size);
    if (!zip.ok())
        return WorkbookResult::kDamaged;
    std::map<std::string, Relationship> packageRels;
    if (!ReadRelationships(zip, "", packageRels))
        return WorkbookResult::kDamaged;
    std::string workbookPart = "xl/workbook.xml";
    for (const auto& [id, rel] : packageRels)
        if (rel.type == "officeDocument")
            workbookPart = rel.target;

    std::string text;
    tinyxml2::XMLDocument workbook;
    if (!zip.Read(workbookPart, text) || !ParseXml(text, workbook))
        return WorkbookResult::kDamaged;
    std::map<std::string, Relationship> rels;
    if (!ReadRelationships(zip, workbookPart, rels))
        return WorkbookResult::kDamaged;

    WorkbookResult result = WorkbookResult::kOk;
    Book book;
    if (auto* properties = Child(workbook.RootElement(), "workbookPr")) {
        const char* date1904 = properties->Attribute("date1904");
        book.date1904 =
            date1904 && (std::strcmp(date1904, "1") == 0 || std::strcmp(date1904, "true") == 0);
    }
    for (const auto& [id, rel] : rels) {
        if ((rel.type == "sharedStrings" && !ReadSharedStrings(zip, rel.target, book)) ||
            (rel.type == "styles" && !ReadStyles(zip, rel.target, book)))
            Note(result, WorkbookResult::kDamaged); // its cells are lost or show unformatted
    }

    // A part that several sheets name is read once; its cells count once.
    std::map<std::string, std::shared_ptr<const plugin::CellGrid>> parts;
    WorkbookBudget budget;

    const tinyxml2::XMLElement* list = Child(workbook.RootElement(), "sheets");
    for (auto* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (!Is(e, "sheet"))
            continue;
        const char* id = PrefixedAttribute(e, "id");
        auto rel = id ? rels.find(id) : rels.end();
        if (rel == rels.end() || rel->second.type != "worksheet")
            continue; // chart sheets and dialog sheets hold no cells
        WorkbookSheet& sheet = sheets.emplace_back();
        sheet.name = e->Attribute("name") ? e->Attribute("name") : "";
        std::shared_ptr<const plugin::CellGrid>& cells = parts[rel->second.target];
        if (!cells) {
            auto grid = std::make_shared<plugin::CellGrid>();
            if (result != WorkbookResult::kTooLarge)
                Note(result, ReadSheet(zip, rel->second.target, book, budget, *grid));
            cells = std::move(grid);
        }
        sheet.cells = cells;
    }
    return sheets.empty() ? WorkbookResult::kDamaged : result;
}

} // namespace gridfilter
