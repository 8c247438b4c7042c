// Opening an .xlsx of 100,000 cells into the spreadsheet filter's sheets, against a bare read of
// the same file: unzipping the sheet, shared-string and style parts with libzip and parsing them
// with tinyxml2.

#include "plugins/gridfilter/workbook.h"
#include "tests/plugins/zip_builder.h"

#include <benchmark/benchmark.h>

#include <tinyxml2.h>
#include <zip.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The styles of the sample: cell format 1 is a date in the workbook's own format, 2 the built-in
// date format 14.
const char* const kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/></numFmts>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/></cellXfs>"
    "</styleSheet>";

// 10,000 rows of 10 cells: shared strings, numbers (one written with a leading blank), dates
// in the workbook's own format and a built-in one, and inline strings.
const std::string& SampleWorkbook() {
    // The first call builds the bytes and later calls return the same string, so both benchmarks
    // read one identical archive. Each calls this before its timed loop, which keeps the building
    // out of the measurement.
    static const std::string bytes = [] {
        std::string sheet, strings;
        for (int i = 0; i < 1000; ++i)
            strings += "<si><t>Terminal X" + std::to_string(i) + "</t></si>";
        // The pieces are views, some of them into std::to_string temporaries that live only until
        // the end of the append call; their characters are copied into the sheet before that.
        auto append = [&](std::initializer_list<std::string_view> pieces) {
            for (std::string_view piece : pieces)
                sheet.append(piece);
        };
        for (int row = 1; row <= 10000; ++row) {
            const std::string number = std::to_string(row);
            append({"<row r=\"", number, "\">"});
            for (int column = 0; column < 10; ++column) {
                // The closing zero lets the letter pass as a C string; row 3, column 2 becomes
                // cell C3.
                const char letter[2] = {char('A' + column), '\0'};
                append({"<c r=\"", letter, number, "\""});
                // The modulus keeps the index within the 1,000 shared strings: row 1, column 3
                // points to entry 10, and row 143, column 0 (1001) wraps round to entry 1.
                if (column < 4)
                    append({" t=\"s\"><v>", std::to_string((row * 7 + column) % 1000), "</v></c>"});
                else if (column < 6)
                    append({"><v>", column == 5 ? " " : "", std::to_string(row * 0.25 + column),
                            "</v></c>"});
                else if (column < 8)
                    append({" s=\"", column == 6 ? "1" : "2", "\"><v>",
                            std::to_string(40000 + row % 5000), "</v></c>"});
                else
                    append({" t=\"inlineStr\"><is><t>W-", number, "</t></is></c>"});
            }
            append({"</row>"});
        }
        ZipParts parts = MinimalWorkbook(sheet, strings);
        parts.push_back({"xl/styles.xml", kStyles});
        const std::string rels = "</Relationships>";
        // Part 2 must hold the relationships text with its closing tag, because insert throws when
        // find returns npos.
        std::string& workbookRels = parts[2].second;
        workbookRels.insert(workbookRels.find(rels),
                            "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>");
        return MakeZip(parts);
    }();
    return bytes;
}

void BM_BareUnzipAndParse(benchmark::State& state) {
    const std::string& bytes = SampleWorkbook();
    for (auto _ : state) {
        zip_error_t error;
        zip_error_init(&error);
        // The zero leaves the buffer with the caller: libzip does not free it, so it must outlive
        // the archive, as the static sample does.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        for (const char* part :
             {"xl/sharedStrings.xml", "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
            zip_stat_t stat;
            zip_stat(zip, part, 0, &stat);
            std::string text(stat.size, '\0');
            zip_file_t* file = zip_fopen(zip, part, 0);
            zip_fread(file, text.data(), stat.size);
            zip_fclose(file);
            // Declared inside the loop, so tearing down each part's tree counts towards the time.
            tinyxml2::XMLDocument document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document.RootElement());
        }
        // Closes the archive without writing anything and releases the source it took over on
        // opening.
        zip_discard(zip);
        zip_error_fini(&error);
    }
}

void BM_OpenWorkbook(benchmark::State& state) {
    const std::string& bytes = SampleWorkbook();
    // One untimed read checks the sample first. Columns 6 and 7 of row 1 both hold serial 40001, 7
    // July 2009, and must read alike through either date format; on a mismatch SkipWithError
    // leaves the timed loop without iterations.
    std::vector<gridfilter::WorkbookSheet> check;
    gridfilter::ReadWorkbook(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), check);
    if (check.size() != 1 || check[0].cells->Cell(0, 6) != "07-07-09" ||
        check[0].cells->Cell(0, 7) != "07-07-09")
        state.SkipWithError("the sample does not read as written");
    for (auto _ : state) {
        // A fresh vector for each pass puts the destruction of the sheets into the time too.
        std::vector<gridfilter::WorkbookSheet> sheets;
        gridfilter::ReadWorkbook(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                 sheets);
        benchmark::DoNotOptimize(sheets.data());
    }
}

} // namespace

BENCHMARK(BM_BareUnzipAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWorkbook)->Unit(benchmark::kMillisecond);
