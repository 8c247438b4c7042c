// Record lists as an import filter hands them over, fed into a strip and into a marking editor
// that only follows the calls. The first two bytes mark cells of a strip of two blocks of five
// cells; the third chooses the feeding options. The rest is one record per line: text, three
// keys, orientation, horizontal and vertical alignment separated by 0x1F; a field "\x01" stands
// for a null string, a missing field for a null string or -1.

#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "foundation/containers/memory.h"
#include "marking/strips/continuous_strip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lines past this count are dropped before their texts are copied.
constexpr size_t kMaxRecords = 500;

// Returns one part more than there are separators, so never an empty vector. getline gives nothing
// for an empty text or after a final separator, and the check after the loop adds that part: "a\n"
// gives "a" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    if (text.empty() || text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The copy goes into the record list, which FreeImportRecords takes back at the end of the run. An
// empty field gives an empty string, not null.
char* HeapText(const std::vector<std::string>& fields, size_t index) {
    if (index >= fields.size() || fields[index] == "\x01")
        return nullptr;
    auto* copy = static_cast<char*>(MemAlloc(fields[index].size() + 1));
    std::memcpy(copy, fields[index].c_str(), fields[index].size() + 1);
    return copy;
}

// Only a missing field gives -1; an empty or non-numeric one gives 0, since strtol finds no
// digits.
int32_t Number(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? int32_t(std::strtol(fields[index].c_str(), nullptr, 10)) : -1;
}

ImportRecordList* MakeList(const std::string& text) {
    auto* list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));
    std::vector<std::string> lines = Split(text, '\n');
    if (lines.size() > kMaxRecords)
        lines.resize(kMaxRecords);
    // Split returns at least one line, so even an empty text makes one record: an empty text,
    // three null keys and -1 for each number.
    list->records = static_cast<ImportRecord*>(MemAlloc(lines.size() * sizeof(ImportRecord)));
    for (const std::string& line : lines) {
        std::vector<std::string> f = Split(line, '\x1F');
        // The count is not set before this loop, so the first index relies on MemAlloc handing out
        // zeroed memory.
        list->records[list->count++] = {
            HeapText(f, 0), HeapText(f, 1), HeapText(f, 2), HeapText(f, 3),
            Number(f, 4),   Number(f, 5),   Number(f, 6),   0};
    }
    return list;
}

class Strip : public TDImportStripTarget {
public:
    explicit Strip(TDStrip* strip) : strip_(strip) {}
    void BeginImportStep() override { ++suspended; }
    void EndImportStep() override { --suspended; }
    TDStrip* GetStrip() override { return strip_; }
    void Invalidate() override {}
    // Steps begun and not yet ended; it must be back at 0 once FeedStrip returns.
    int suspended = 0;

private:
    TDStrip* strip_;
};

class Marking : public TDImportMarkingTarget {
public:
    void BeginImportStep() override { ++suspended; }
    void EndImportStep() override { --suspended; }
    int32_t GetCurrentCarrier() const override { return carrier_; }
    void NextCarrier() override { ++carrier_; }
    void SetBorderText(const char16_t* text) override {
        if (!text)
            std::abort();
    }
    void PutRecord(const TDImportPlacement& placement) override {
        // The numbers in the records can be any 32-bit value, so the feeding has to bring them
        // into range before it places a record; 255 is the one orientation accepted above 3.
        if (!placement.Text || placement.HorizontalAlign > 3 || placement.VerticalAlign > 3 ||
            (placement.Orientation > 3 && placement.Orientation != 255))
            std::abort();
        // The carrier also moves on by itself after every third record, so the feeding sees
        // GetCurrentCarrier change without having called NextCarrier.
        if (++placed_ % 3 == 0)
            ++carrier_;
    }
    int suspended = 0;

private:
    int32_t carrier_ = 0;
    int placed_ = 0;
};

std::unique_ptr<TDStrip> NewStrip(uint16_t marks) {
    auto strip = std::make_unique<TDContinuousStrip>(6000);
    for (int b = 0; b < 2; ++b) {
        auto* block = TDStripBlock::New(strip.get(), 0, 5, 5000);
        auto* row = TDStripRow::New(strip.get(), 6000);
        for (int c = 0; c < 5; ++c) {
            auto* cell = TDStripCell::New(strip.get(), 5000);
            // Bits 0 to 4 mark the first block and 5 to 9 the second; higher bits have no effect.
            // Marks of 0x21 mark the first cell of each block.
            if (marks & (1u << (b * 5 + c)))
                cell->SetMarked(0);
            row->AddCell(cell);
        }
        block->AddRow(row);
        strip->InsertBlock(block, -1);
    }
    return strip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const uint16_t marks = uint16_t(data[0] | (data[1] << 8));
    const TDImportFeedOptions options{(data[2] & 1) != 0, (data[2] & 2) != 0};
    ImportRecordList* list =
        MakeList(std::string(reinterpret_cast<const char*>(data + 3), size - 3));
    std::unique_ptr<TDStrip> strip = NewStrip(marks);
    Strip stripEditor(strip.get());
    // The same list feeds the marking next, so it can be freed only after both calls.
    FeedStrip(&stripEditor, options, list);
    Marking marking;
    FeedMarking(&marking, options, list);
    // A step left open, or ended once too often, on any path through the feeding shows here as a
    // count other than 0.
    if (stripEditor.suspended != 0 || marking.suspended != 0)
        std::abort();
    FreeImportRecords(&list);
    return 0;
}
