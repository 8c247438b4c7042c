#include "platform/input/screen_cursors.h"

#include <map>
#include <utility>

namespace platform {

namespace {

// A slot's cursor, or the load that makes it on first use.
struct Entry {
    std::optional<QCursor> cursor;
    std::function<std::optional<QCursor>()> load;
};

std::map<int, Entry>& Table() {
    static std::map<int, Entry> table;
    return table;
}

// The slot's entry with its cursor made, or null when the slot has none.
const Entry* Resolved(int slot) {
    const auto it = Table().find(slot);
    if (it == Table().end())
        return nullptr;
    if (it->second.load) {
        auto load = std::move(it->second.load);
        it->second.load = nullptr;
        it->second.cursor = load();
        if (!it->second.cursor) {
            Table().erase(it);
            return nullptr;
        }
    }
    return &it->second;
}

} // namespace

void SetScreenCursor(int slot, const QCursor& cursor) {
    if (slot != 0)
        Table().insert_or_assign(slot, Entry{cursor, nullptr});
}

void SetScreenCursorLoader(int slot, std::function<std::optional<QCursor>()> load) {
    if (slot != 0 && load)
        Table().insert_or_assign(slot, Entry{std::nullopt, std::move(load)});
}

void ResetScreenCursor(int slot) {
    Table().erase(slot);
}

bool HasScreenCursor(int slot) {
    return Resolved(slot) != nullptr;
}

QCursor ScreenCursor(int slot) {
    const Entry* entry = Resolved(slot);
    return entry ? *entry->cursor : QCursor(Qt::ArrowCursor);
}

} // namespace platform
