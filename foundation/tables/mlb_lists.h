#pragma once

// The lists under the semicolon-separated data tables: a list of owned 8-bit texts (items may be
// null, an empty field) and a list of such rows, each with a 1-based cursor (0 when the list
// has had no item since it was emptied).

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMLBStringList {
public:
    // Appends a copy of the text (null appends a null item); the new item becomes current.
    void Add(const char* text);
    // Makes item n current; false when the list is empty or n is out of range.
    bool GoTo(int n);
    // Item n, null when it is null or n is out of range; item n becomes current.
    const char* GetAt(int n);
    // A copy of the text replaces item n; false out of range.
    bool SetAt(int n, const char* text);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    int Current() const { return current_; }

private:
    std::vector<std::optional<std::string>> items_;
    int current_ = 0;
};

class TMLBList {
public:
    // Appends a new empty row and makes it current.
    TMLBStringList* AddRow();
    bool GoTo(int n);
    // Row n (current afterwards), null out of range.
    TMLBStringList* GetAt(int n);
    void Clear();
    int Count() const { return static_cast<int>(rows_.size()); }
    int Current() const { return current_; }

private:
    std::vector<std::unique_ptr<TMLBStringList>> rows_;
    int current_ = 0;
};
