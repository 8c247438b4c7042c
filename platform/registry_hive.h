#pragma once

// One hive of the settings store: a tree of keys, each with typed values, kept in a
// human-readable text file. Key and value names are compared ignoring ASCII letter case and
// keep the case they were created with.
//
// File format (UTF-8), one key a block, in the style of registry exports:
//   [Software\Vendor\Program\Options]
//   "Language"=dword:000007d0
//   "WorkDir"="/home/user/work"
//   "MainWindow"=hex:01,00,00,00
//   @="the key's default value"
// In quoted texts \\, \", \n, \r, \t and \xHH stand for themselves. Lines starting with ";"
// are comments.

#include "platform/registry_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryValue {
    std::string name; // as created; empty for the key's default value
    DWORD type = REG_NONE;
    std::vector<uint8_t> data; // REG_SZ: UTF-8 without terminator; REG_DWORD: 4 bytes LE
};

struct RegistryNode {
    std::string name;
    std::map<std::string, std::unique_ptr<RegistryNode>> keys; // by folded name
    std::map<std::string, RegistryValue> values;               // by folded name

    RegistryNode* FindKey(std::string_view name) const;
    RegistryNode* AddKey(std::string_view name); // the existing key when there is one
    const RegistryValue* FindValue(std::string_view name) const;
    // Stores a value; false when an equal value was there already (nothing changed).
    bool SetValue(std::string_view name, DWORD type, std::vector<uint8_t> data);
};

// The data of a REG_DWORD value: four bytes, low byte first.
std::vector<uint8_t> DwordData(DWORD value);
// The value of REG_DWORD data of four bytes.
DWORD DwordValue(const std::vector<uint8_t>& data);

class RegistryHive {
public:
    explicit RegistryHive(std::string filePath, bool readOnly);

    const std::string& FilePath() const { return filePath_; }
    bool ReadOnly() const { return readOnly_; }
    RegistryNode& Root() { return root_; }

    // Reads the file; a missing file is an empty hive. Lines that cannot be understood are
    // skipped; the file is then kept aside as "<file>.damaged" before it is first replaced.
    void Load();
    // Writes the whole hive to a temporary file beside the target, then renames it over the
    // target. False (errno kept) when any step fails; the old file then stays as it was.
    bool Save();

    // The file text of the hive, and the parse of such a text (false when a line was skipped).
    std::string ToText() const;
    bool FromText(std::string_view text);

private:
    std::string filePath_;
    bool readOnly_;
    bool damaged_ = false;
    RegistryNode root_;
};

} // namespace platform
