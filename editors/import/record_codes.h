#pragma once

// The alignment and orientation codes of an import record as content codes, and the undo step
// of one feeding.

#include "editors/import/import_targets.h"
#include "plugin_api/module_interface.h"

#include <cstdint>

namespace import_feeding {

// Record 0, 1, 2 (left/top, centre/middle, right/bottom) become 1, 2, 3; -1 and any other
// value become 0, which content setters take as "keep".
inline uint8_t AlignCode(int32_t value) {
    return value >= 0 && value <= 2 ? uint8_t(value + 1) : uint8_t{0};
}

// 0, 90, 180, 270 degrees become 0 to 3; -1 and any other value become 255 ("keep").
inline uint8_t OrientationCode(int32_t degrees) {
    switch (degrees) {
    case 0:
        return 0;
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 255;
    }
}

// One undo step over a whole feeding: Begin before each change begins the step the first time;
// the end closes it (the editor's journal marks the document modified when anything changed).
class UndoStep {
public:
    explicit UndoStep(TDImportTarget& editor) : Editor(editor) {}
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;
    ~UndoStep() {
        if (!Begun)
            return;
        Editor.EndImportStep();
    }
    void Begin() {
        if (Begun)
            return;
        Begun = true;
        Editor.BeginImportStep();
    }
    bool HasBegun() const { return Begun; }

private:
    TDImportTarget& Editor;
    bool Begun = false;
};

} // namespace import_feeding
