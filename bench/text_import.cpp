// The text filter's reading of a delimited file into its sheet, against a bare split of the same
// buffer with memchr, once storing the (offset, length) fields and once only counting them; and
// the copy of a one-cell selection of a large sheet into the selection list.
//
// Instructions per read: run one case under valgrind --tool=callgrind with
// --dump-after='textfilter::ReadDelimitedText*' (or 'void (anonymous namespace)::MemchrSplit*')
// and a --benchmark_min_time long enough for a run of two iterations or more: every call is
// dumped apart, and the first call of each run grows the buffers that the later ones reuse.

#include "plugins/common/cell_grid.h"
#include "plugins/common/cell_grid_model.h"
#include "plugins/common/selection_grid.h"
#include "plugins/textfilter/delimited_text.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTableView>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 200,000 rows of 10 fields, about 20 MB.
const std::string& SampleFile() {
    static const std::string text = [] {
        std::string t;
        t.reserve(21 << 20);
        for (int row = 0; row < 200000; ++row) {
            for (int column = 0; column < 10; ++column) {
                if (column)
                    t += ';';
                t += "cell";
                t += std::to_string(row % 1000);
                t += '_';
                t += char('a' + column);
            }
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

struct Field {
    size_t offset;
    size_t length;
};

// The split of the text at its line ends and separators with memchr: row() at the start of each
// line, field(offset, length) for each of its fields. Out of line, so that a profiler can take
// one split by its name.
template <class RowStart, class FieldFound>
[[gnu::noinline]] void MemchrSplit(const std::string& text, RowStart row, FieldFound field) {
    const char* data = text.data();
    size_t size = text.size(), pos = 0;
    while (pos < size) {
        const char* eol = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
        size_t end = eol ? size_t(eol - data) : size;
        size_t lineEnd = end > pos && data[end - 1] == '\r' ? end - 1 : end;
        row();
        while (true) {
            const char* sep = static_cast<const char*>(std::memchr(data + pos, ';', lineEnd - pos));
            size_t fieldEnd = sep ? size_t(sep - data) : lineEnd;
            field(pos, fieldEnd - pos);
            if (!sep)
                break;
            pos = fieldEnd + 1;
        }
        pos = end + 1;
    }
}

// The fields stored as (offset, length), with each row's first field.
void BM_MemchrSplit(benchmark::State& state) {
    const std::string& text = SampleFile();
    std::vector<Field> fields;
    std::vector<size_t> rows;
    for (auto _ : state) {
        fields.clear();
        rows.clear();
        MemchrSplit(
            text, [&] { rows.push_back(fields.size()); },
            [&](size_t offset, size_t length) {
                fields.push_back({offset, length});
            });
        benchmark::DoNotOptimize(fields.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The same separators and line ends found, the rows and fields only counted.
void BM_MemchrCount(benchmark::State& state) {
    const std::string& text = SampleFile();
    for (auto _ : state) {
        size_t rows = 0, fields = 0;
        MemchrSplit(
            text, [&] { ++rows; }, [&](size_t, size_t) { ++fields; });
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ReadIntoSheet(benchmark::State& state) {
    const std::string& text = SampleFile();
    plugin::CellGrid grid;
    for (auto _ : state) {
        textfilter::ReadDelimitedText(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                      ';', grid);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_CopyOneCell(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    const std::string& text = SampleFile();
    plugin::CellGrid grid;
    textfilter::ReadDelimitedText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), ';',
                                  grid);
    plugin::CellGridModel model;
    model.SetGrid(&grid);
    QTableView view;
    plugin::SetUpGridView(&view);
    view.setModel(&model);
    QListWidget list;
    view.selectionModel()->select(model.index(100000, 5), QItemSelectionModel::ClearAndSelect);
    for (auto _ : state) {
        plugin::CopySelectedCells(&view, grid, false, false, &list);
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_MemchrSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOneCell)->Unit(benchmark::kMicrosecond);
