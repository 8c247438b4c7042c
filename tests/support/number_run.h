#pragma once

// The numbers 1..count as a run of generated texts for the marking editor's numbering.

#include "editors/markings/marking_editor.h"

#include <string>

namespace test_support {

inline TDMarkingTextRun NumberRun(int count) {
    return [count](const TDMarkingTextSink& sink) {
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            const std::u16string text(n.begin(), n.end());
            if (!sink(i, text.c_str()))
                return;
        }
    };
}

} // namespace test_support
