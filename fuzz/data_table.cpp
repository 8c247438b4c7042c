// Semicolon-separated data tables: the whole load, then every field of every row.

#include "fuzz_input_file.h"

#include "foundation/tables/mlb2.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzInputFile(data, size);
    TMlb2* table = NewMlb2();
    if (table->LoadFromFile(path.c_str())) {
        size_t seen = 0;
        for (bool row = table->First(); row; row = table->Next())
            for (int k = 0; k <= table->GetColumnCount() + 1; ++k)
                if (const char* field = table->GetField(k))
                    seen += std::strlen(field);
        if (seen > size)
            __builtin_trap(); // no field holds more than the file did
        if (table->Last())
            table->GetFieldAsNumber(1);
    }
    DeleteMlb2(table);
    return 0;
}
