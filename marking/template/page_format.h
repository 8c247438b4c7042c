#pragma once

// A page format from which a free-format marking is made: one entry of the page-format table.

#include <cstdint>

struct TDPageFormat {
    static constexpr int kNameSize = 256;

    char Name[kNameSize] = {};
    int32_t Width = 0;
    int32_t Height = 0;
    // Width and height are exchanged when a frame is made from the record.
    uint8_t Landscape = 0;
};
