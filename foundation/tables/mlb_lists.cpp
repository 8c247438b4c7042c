/*
 * Stores table rows and their fields in vectors reached by 1-based numbers. GetAt and SetAt go
 * through GoTo, so reading or writing an item also makes it current.
 */
#include "foundation/tables/mlb_lists.h"

void TMLBStringList::Add(const char* text) {
    if (text)
        items_.emplace_back(std::string(text));
    else
        items_.emplace_back(std::nullopt);
    current_ = Count();
}

bool TMLBStringList::GoTo(int n) {
    if (n < 1 || n > Count())
        return false;
    current_ = n;
    return true;
}

const char* TMLBStringList::GetAt(int n) {
    if (!GoTo(n))
        return nullptr;
    const auto& item = items_[static_cast<size_t>(n - 1)];
    // The pointer holds until this item is replaced or the list grows or is cleared, as growth may
    // move the strings.
    return item ? item->c_str() : nullptr;
}

bool TMLBStringList::SetAt(int n, const char* text) {
    if (!GoTo(n))
        return false;
    auto& item = items_[static_cast<size_t>(n - 1)];
    if (text)
        item = std::string(text);
    else
        item.reset();
    return true;
}

void TMLBStringList::Clear() {
    items_.clear();
    current_ = 0;
}

TMLBStringList* TMLBList::AddRow() {
    // Each row is its own heap object, so a row pointer stays valid while further rows are added,
    // until Clear.
    rows_.push_back(std::make_unique<TMLBStringList>());
    current_ = Count();
    return rows_.back().get();
}

bool TMLBList::GoTo(int n) {
    if (n < 1 || n > Count())
        return false;
    current_ = n;
    return true;
}

TMLBStringList* TMLBList::GetAt(int n) {
    return GoTo(n) ? rows_[static_cast<size_t>(n - 1)].get() : nullptr;
}

void TMLBList::Clear() {
    rows_.clear();
    current_ = 0;
}
