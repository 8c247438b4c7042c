#include "platform/input/screen_cursors.h"

#include <map>

namespace platform {

namespace {

std::map<int, QCursor>& Table() {
    static std::map<int, QCursor> table;
    return table;
}

} // namespace

void SetScreenCursor(int slot, const QCursor& cursor) {
    if (slot != 0)
        Table().insert_or_assign(slot, cursor);
}

void ResetScreenCursor(int slot) {
    Table().erase(slot);
}

bool HasScreenCursor(int slot) {
    return Table().count(slot) != 0;
}

QCursor ScreenCursor(int slot) {
    const auto it = Table().find(slot);
    return it == Table().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

} // namespace platform
