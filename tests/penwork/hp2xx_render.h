#pragma once

// Renders HP-GL with an independent HP-GL interpreter (hp2xx, true size, DXF output in
// millimetres) and reads back the lines it drew.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace hp2xx {

struct Line {
    double x0, y0, x1, y1;
};

inline bool Hp2xxAvailable() {
    return std::system("command -v hp2xx >/dev/null 2>&1") == 0;
}

// Runs hp2xx over the HP-GL and reads the LINE entities of its DXF output.
inline std::vector<Line> Render(const std::string& hpgl) {
    char dir[] = "/tmp/penwork_render_XXXXXX";
    if (!mkdtemp(dir))
        return {};
    std::string in = std::string(dir) + "/plot.hpgl", out = std::string(dir) + "/plot.dxf";
    std::ofstream(in, std::ios::binary) << hpgl;
    std::string cmd = "hp2xx -q -t -m dxf -f " + out + " " + in + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    std::vector<Line> lines;
    std::ifstream dxf(out);
    std::vector<std::string> items;
    for (std::string s; std::getline(dxf, s);) {
        size_t a = s.find_first_not_of(" \r"), b = s.find_last_not_of(" \r");
        items.push_back(a == std::string::npos ? "" : s.substr(a, b - a + 1));
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    if (rc != 0)
        return {};
    bool entities = false;
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i] == "2" && items[i + 1] == "ENTITIES")
            entities = true;
        if (!entities || items[i] != "0" || items[i + 1] != "LINE")
            continue;
        Line l{};
        for (size_t k = i + 2; k + 1 < items.size() && items[k] != "0"; k += 2) {
            double v = std::stod(items[k + 1]);
            if (items[k] == "10")
                l.x0 = v;
            else if (items[k] == "20")
                l.y0 = v;
            else if (items[k] == "11")
                l.x1 = v;
            else if (items[k] == "21")
                l.y1 = v;
        }
        lines.push_back(l);
    }
    return lines;
}

} // namespace hp2xx
