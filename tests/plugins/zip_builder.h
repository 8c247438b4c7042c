/*
 * Writes named parts into a zip archive in memory, supplies the parts of a one-sheet workbook and
 * can damage one part of a finished archive. A test takes the parts from MinimalWorkbook, may
 * change them by index, and passes them to MakeZip for the bytes.
 */
#pragma once

// Builds zip archives in memory for hand-made workbooks.

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

using ZipParts = std::vector<std::pair<std::string, std::string>>;

inline std::string MakeZip(const ZipParts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // zip_close gives up the archive's hold on the source; this extra reference keeps the buffer
    // alive so that it can be read back afterwards.
    zip_source_keep(buffer);
    for (const auto& [name, content] : parts) {
        // The content is not copied, and libzip reads it only in zip_close, so the parts must live
        // until then.
        zip_source_t* part = zip_source_buffer(zip, content.data(), content.size(), 0);
        zip_file_add(zip, name.c_str(), part, ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
    std::string bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(stat.size);
        zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
    }
    // Releases the reference kept above.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// The parts of a workbook of one sheet "Data" with the given sheet and shared-string XML.
inline ZipParts MinimalWorkbook(const std::string& sheetData,
                                const std::string& sharedStrings = "") {
    const std::string ns =
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The order matters to callers, who reach the workbook, its relationships and the sheet as
    // parts 1, 2 and 3.
    ZipParts parts = {
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns +
                                "><sheets><sheet name=\"Data\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
             "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
             rel + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst " + ns + ">" + sharedStrings + "</sst>"},
    };
    return parts;
}

// The archive with one byte of a part's deflated data changed, so that the part no longer
// checks; the archive unchanged when it holds no such part.
inline std::string DamagePart(std::string zip, const std::string& part) {
    // The first match is the name in the part's local header, whose 30 fixed bytes stand before
    // it.
    size_t name = zip.find(part);
    if (name == std::string::npos || name < 30)
        return zip;
    // The header's last two bytes hold the length of the extra field, low byte first. With the
    // name at 30, 24 characters long, and no extra field, the byte changed is 30 + 24 + 20 = 74.
    size_t extra = uint8_t(zip[name - 2]) | uint8_t(zip[name - 1]) << 8;
    if (name + part.size() + extra + 20 < zip.size())
        zip[name + part.size() + extra + 20] ^= 0x5A;
    return zip;
}
