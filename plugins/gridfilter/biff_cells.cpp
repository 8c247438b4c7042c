/*
 * Works in two stages over one stream held in memory: the globals substream gives the date system,
 * the number formats and the worksheets' names and offsets, then each listed worksheet is read
 * from its own offset. The formats must be known first, because a formula's number becomes text as
 * soon as its record is met. Records steps through the stream, and UnicodeReader shares that
 * cursor, so a text that goes on in further records also moves the caller's loop forward. Damage
 * ends the substream being read, while the cells already gathered stay with the caller.
 */
#include "plugins/gridfilter/biff_cells.h"

#include "platform/text/code_page.h"
#include "plugins/gridfilter/number_text.h"

#include <cstring>
#include <map>

namespace gridfilter {

namespace {

enum : uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kXf = 0x00E0,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kArray = 0x0221,
    kTable = 0x0236,
    kFormat = 0x041E,
    kSharedFormula = 0x04BC,
    kBof = 0x0809,
};

// Little-endian, with no check of the index: the caller makes sure both bytes exist. The casts to
// uint8_t keep a byte above 0x7F from being sign-extended.
uint16_t U16(std::string_view s, size_t at) {
    return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}
uint32_t U32(std::string_view s, size_t at) {
    return uint32_t(U16(s, at)) | uint32_t(U16(s, at + 2)) << 16;
}

// A forward cursor over records made of a two-byte type, a two-byte length and that many data
// bytes. data is a view into the stream, so a copy of it stays valid after the cursor has moved
// on.
class Records {
public:
    Records(std::string_view stream, size_t at) : stream_(stream), at_(at) {}

    // The next record; false at the end of the stream or for one that runs past it.
    bool Next() {
        // Comparing at_ with the size first keeps the subtraction from wrapping when a sheet
        // offset taken from the file lies past its end.
        if (at_ > stream_.size() || stream_.size() - at_ < 4)
            return false;
        size_t length = U16(stream_, at_ + 2);
        if (stream_.size() - at_ - 4 < length)
            return false;
        type = U16(stream_, at_);
        data = stream_.substr(at_ + 4, length);
        at_ += 4 + length;
        return true;
    }

    uint16_t type = 0;
    std::string_view data;

private:
    std::string_view stream_;
    size_t at_;
};

// Reads count characters from data at pos, one byte each (the low bytes of UTF-16) or two; a
// text that goes on in CONTINUE records starts each with a new flags byte. False when the
// characters run past the records.
class UnicodeReader {
public:
    UnicodeReader(Records& records, size_t pos, bool wide)
        : records_(records), pos_(pos), wide_(wide) {}

    // Appends to out only after all the characters were read, so a false return leaves it
    // unchanged, though the shared cursor may have moved. The units are converted together because
    // a surrogate pair can be split between two records.
    bool Read(size_t count, std::string& out) {
        std::u16string units;
        for (size_t i = 0; i < count; ++i) {
            if (pos_ >= records_.data.size()) {
                if (!records_.Next() || records_.type != kContinue || records_.data.empty())
                    return false;
                // The width may change at a record boundary: a text begun with two bytes per
                // character can go on with one.
                wide_ = (records_.data[0] & 1) != 0;
                pos_ = 1;
            }
            size_t width = wide_ ? 2 : 1;
            // A two-byte character must lie whole in one record; a single byte left over counts as
            // damage.
            if (records_.data.size() - pos_ < width)
                return false;
            units +=
                wide_ ? char16_t(U16(records_.data, pos_)) : char16_t(uint8_t(records_.data[pos_]));
            pos_ += width;
        }
        out += platform::WideToUtf8(units); // an unpaired surrogate becomes U+FFFD
        return true;
    }

private:
    Records& records_;
    size_t pos_;
    bool wide_;
};

const char* ErrorText(uint8_t code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return nullptr;
    }
}

struct Globals {
    bool date1904 = false;
    std::map<uint16_t, int> ownFormats; // format id to the date format it shows like
    // Filled in stream order, because a cell names its format by the position in this list.
    std::vector<uint16_t> xfFormats;    // format id by cell format
    struct Sheet {
        uint32_t offset;
        std::string name;
    };
    std::vector<Sheet> worksheets;

    // Goes from cell format to format id to a date format from 14 to 22, or 0 for a plain number.
    // A format defined in the workbook wins over the built-in meaning of its id, even when it maps
    // to 0.
    int DateFormat(uint16_t xf) const {
        if (xf >= xfFormats.size())
            return 0;
        auto own = ownFormats.find(xfFormats[xf]);
        return own != ownFormats.end() ? own->second : BuiltInDateFormatOf(xfFormats[xf]);
    }
};

// kind is 0x0005 for the workbook globals and 0x0010 for a worksheet; 0x0600 is the BIFF8 version,
// so streams of earlier versions are refused.
bool IsBof(const Records& records, uint16_t kind) {
    return records.type == kBof && records.data.size() >= 4 && U16(records.data, 0) == 0x0600 &&
           U16(records.data, 2) == kind;
}

bool ReadGlobals(std::string_view stream, Globals& globals) {
    Records records(stream, 0);
    if (!records.Next() || !IsBof(records, 0x0005))
        return false;
    while (records.Next()) {
        std::string_view d = records.data;
        switch (records.type) {
        case kEof:
            return true;
        case kDateMode:
            if (d.size() >= 2)
                globals.date1904 = U16(d, 0) != 0;
            break;
        case kXf:
            if (d.size() >= 4)
                globals.xfFormats.push_back(U16(d, 2));
            break;
        case kFormat:
            if (d.size() >= 5) {
                std::string code;
                // Read may move records on to CONTINUE records, but d still views the FORMAT
                // record, so its fields can be used afterwards.
                UnicodeReader text(records, 5, (d[4] & 1) != 0);
                uint16_t id = U16(d, 0);
                if (!text.Read(U16(d, 2), code))
                    return false;
                globals.ownFormats[id] = DateFormatOfCode(code.c_str());
            }
            break;
        case kBoundSheet:
            if (d.size() < 8)
                return false;
            if (uint8_t(d[5]) == 0) { // a worksheet
                Globals::Sheet sheet{U32(d, 0), {}};
                UnicodeReader text(records, 8, (d[7] & 1) != 0);
                if (!text.Read(uint8_t(d[6]), sheet.name))
                    return false;
                globals.worksheets.push_back(std::move(sheet));
            }
            break;
        default:
            break;
        }
    }
    return false; // no end record
}

// The cells of one worksheet's substream; false when it is damaged.
bool ReadSheetCells(std::string_view stream, const Globals& globals, uint32_t offset,
                    std::vector<BiffCell>& cells) {
    Records records(stream, offset);
    if (!records.Next() || !IsBof(records, 0x0010))
        return false;
    int depth = 1; // charts embedded in the sheet have substreams of their own
    bool awaitingString = false;
    BiffCell pending{};
    while (records.Next()) {
        std::string_view d = records.data;
        if (records.type == kBof) {
            ++depth;
            continue;
        }
        if (records.type == kEof) {
            // An end record at depth 2 closes an embedded substream and leads back to the sheet's
            // own records; only the sheet's own end brings the depth to 0.
            if (--depth == 0)
                return true;
            continue;
        }
        if (depth != 1)
            continue;
        // Shared formula, array and table records may stand between a formula and its text.
        // Another type ends the wait, so that a later string is not given to the wrong cell.
        if (awaitingString && records.type != kString && records.type != kSharedFormula &&
            records.type != kArray && records.type != kTable)
            awaitingString = false; // the formula's text is missing
        switch (records.type) {
        case kFormula: {
            if (d.size() < 16)
                return false;
            BiffCell cell{U16(d, 0), U16(d, 2), {}};
            // The eight result bytes at 6 are a double unless the top two are 0xFFFF; then byte 6
            // tells the kind and byte 8 holds a boolean or error code. For 1.0 the top two are
            // 0x3FF0, so it is taken as a number.
            if (U16(d, 12) != 0xFFFF) {
                double number;
                std::memcpy(&number, d.data() + 6, 8); // IEEE little-endian, as this machine
                cell.text = NumberCellText(number, globals.DateFormat(U16(d, 4)), globals.date1904);
            } else if (d[6] == 0) {
                // The cell is added only when its string record arrives; a formula whose text is
                // missing yields no cell.
                pending = cell;
                awaitingString = true;
                continue;
            } else if (d[6] == 1) {
                cell.text = d[8] ? "TRUE" : "FALSE";
            } else if (d[6] == 2) {
                const char* error = ErrorText(uint8_t(d[8]));
                cell.text = error ? error : "";
            } // 3: an empty text
            cells.push_back(std::move(cell));
            break;
        }
        case kString:
            if (awaitingString) {
                if (d.size() < 3)
                    return false;
                UnicodeReader text(records, 3, (d[2] & 1) != 0);
                if (!text.Read(U16(d, 0), pending.text))
                    return false;
                cells.push_back(std::move(pending));
                awaitingString = false;
            }
            break;
        case kBoolErr:
            if (d.size() < 8)
                return false;
            // Byte 7 tells errors from booleans and byte 6 holds the value: 1 with 0 gives TRUE,
            // 0x07 with 1 gives #DIV/0!.
            if (d[7] == 0) {
                cells.push_back({U16(d, 0), U16(d, 2), d[6] ? "TRUE" : "FALSE"});
            } else {
                const char* error = ErrorText(uint8_t(d[6]));
                cells.push_back({U16(d, 0), U16(d, 2), error ? error : ""});
            }
            break;
        default:
            break;
        }
    }
    return false; // no end record
}

} // namespace

bool ReadBiffCells(std::string_view stream, std::vector<BiffSheet>& sheets) {
    sheets.clear();
    Globals globals;
    bool whole = ReadGlobals(stream, globals);
    for (const Globals::Sheet& sheet : globals.worksheets) {
        BiffSheet& out = sheets.emplace_back();
        out.name = sheet.name;
        // The call stands to the left of && so that this sheet is read even after earlier damage;
        // the other order would skip it.
        whole = ReadSheetCells(stream, globals, sheet.offset, out.cells) && whole;
    }
    return whole;
}

} // namespace gridfilter
