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

#include "platform/files/regular_file_read.h"
#include "platform/settings/registry_types.h"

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

// Deepest key path a hive holds (the root's subkeys are at depth 1).
constexpr size_t kMaxRegistryKeyDepth = 512;
// Largest hive file that is read.
constexpr size_t kMaxRegistryFileSize = size_t(256) << 20;

// One hive shared with other processes. Changes are made in memory and written in batches:
// Flush takes the hive's lock, reads the file again when another process changed it, applies
// the changes of this process on top and writes the file once (durably, mode 0600 for a new
// file). Between batches, Refresh picks up what other processes wrote.
//
// A file that exists but cannot be read (no right to read it, not a regular file, larger than
// kMaxRegistryFileSize) or holds no settings text at all (binary data, no line understood) is
// never replaced: the hive keeps what it holds (the defaults at start), says so once on the
// standard error output and refuses every change. A file with some damaged lines is read without
// them and kept aside as "<file>.damaged" before it is first replaced.
class RegistryHive {
public:
    explicit RegistryHive(std::string filePath, bool readOnly);

    const std::string& FilePath() const { return filePath_; }
    bool ReadOnly() const { return readOnly_; }
    RegistryNode& Root() { return root_; }
    // Whether the file was refused at its last read: the hive then runs on defaults and writes
    // nothing over the file.
    bool Refused() const { return refused_; }

    // Reads the file (a missing file is an empty hive), dropping changes not yet written.
    void Load();
    // Reads the file again when it changed since it was last read or written; changes not yet
    // written are applied again on top.
    void Refresh();

    // The key at a path of names; null when it does not exist.
    RegistryNode* Find(const std::vector<std::string>& path);
    // Makes the key at path (and every missing key on the way) and, when value is given, sets
    // it there. ERROR_SUCCESS (also when nothing changed), or ERROR_ACCESS_DENIED when the hive
    // may not be changed. The change is written by the next Flush.
    LONG Change(const std::vector<std::string>& path, const RegistryValue* value);
    // Writes the changes made since the last Flush. On failure they are taken back, so that the
    // hive holds what the file holds: ERROR_ACCESS_DENIED when the file may not be written or
    // replaced, ERROR_WRITE_FAULT when writing failed (errno kept).
    LONG Flush();
    bool HasChanges() const { return !changes_.empty(); }

    // The file text of the hive, and the parse of such a text (false when a line was skipped).
    std::string ToText() const;
    bool FromText(std::string_view text);

private:
    struct PendingChange {
        std::vector<std::string> path;
        bool hasValue = false;
        RegistryValue value;
    };
    // How to take one applied change back.
    struct Undo {
        RegistryNode* createdIn = nullptr; // the first key the change made, in this node
        std::string createdKey;
        RegistryNode* valueNode = nullptr; // the value the change set, in this node
        std::string valueKey;
        bool hadValue = false;
        RegistryValue previous;
    };
    bool Apply(const PendingChange& change, Undo& undo);
    void TakeBack();
    // Reads the file into the tree; false when the file was refused (the tree then stays).
    bool ReadFile();
    void Report(const std::string& text);

    std::string filePath_;
    bool readOnly_;
    bool loaded_ = false;
    bool damaged_ = false;
    bool refused_ = false;
    bool reported_ = false;
    FileStamp stamp_;
    RegistryNode root_;
    std::vector<PendingChange> changes_;
    std::vector<Undo> undo_;
};

} // namespace platform
