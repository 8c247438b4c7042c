#pragma once

// Reads the HP-GL that the library writes back into pen strokes, for checks of what a plotter
// would draw: PU, PD, PR and PA with their coordinate pairs, positions in output units.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HpglStroke {
    bool down;
    int64_t x0, y0, x1, y1;
};

struct HpglTrace {
    std::vector<HpglStroke> strokes;
    std::vector<std::string> mnemonics; // in order, e.g. "PU", "PR", "PA"
    int64_t x = 0;
    int64_t y = 0;
    bool down = false;
};

inline HpglTrace TraceHpgl(std::string_view text) {
    HpglTrace t;
    size_t i = 0;
    auto skipSeparators = [&] {
        while (i < text.size() && (text[i] == ';' || text[i] == '\n' || text[i] == ' '))
            ++i;
    };
    auto readNumbers = [&] {
        std::vector<int64_t> v;
        while (i < text.size()) {
            size_t start = i;
            if (text[i] == '-')
                ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;
            if (i == start)
                break;
            v.push_back(std::stoll(std::string(text.substr(start, i - start))));
            if (i < text.size() && text[i] == ',')
                ++i;
            else
                break;
        }
        return v;
    };
    while (true) {
        skipSeparators();
        if (i + 1 >= text.size())
            break;
        if (text[i] == '\033') { // device control sequence ESC . x
            i += 3;
            continue;
        }
        std::string m;
        if (text[i] == ',') { // more pairs of a PR left open by earlier output
            m = "PR";
            ++i;
        } else {
            m = std::string(text.substr(i, 2));
            i += 2;
        }
        t.mnemonics.push_back(m);
        std::vector<int64_t> v = readNumbers();
        if (m == "PU")
            t.down = false;
        if (m == "PD")
            t.down = true;
        bool relative = m == "PR";
        if (relative || m == "PA" || m == "PU" || m == "PD") {
            for (size_t k = 0; k + 1 < v.size(); k += 2) {
                int64_t nx = relative ? t.x + v[k] : v[k];
                int64_t ny = relative ? t.y + v[k + 1] : v[k + 1];
                t.strokes.push_back({t.down, t.x, t.y, nx, ny});
                t.x = nx;
                t.y = ny;
            }
        }
        // Other instructions (IN, IP, SC, SP, VS...) carry no pen movement here.
        if (!relative && m != "PA" && m != "PU" && m != "PD")
            while (i < text.size() && text[i] != ';' && text[i] != '\n' && text[i] != '\033')
                ++i;
    }
    return t;
}
