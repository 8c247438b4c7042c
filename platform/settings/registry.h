#pragma once

// The settings store with the registry's semantics: keys and subkeys holding DWORD, text and
// binary values, where a missing value is told apart from a value of another type.
//
// Hives: HKEY_CURRENT_USER is one text file of the user, <config>/ptl/registry.txt, where
// <config> is $XDG_CONFIG_HOME, else ~/.config. Several processes share it: a change is written
// under the hive's lock over the file as it is then (another process's changes stay), and
// opening a key reads the file again when another process changed it. A change is written at
// once, or with the others of its RegistryBatch when the batch ends. A hive file that cannot be
// read is never replaced (registry_hive.h). HKEY_LOCAL_MACHINE is read only, from
// /etc/xdg/ptl/registry.txt. Below each lie the settings an installation starts with, a file of
// the program's own data, read only: a value missing in the user's (or the machine's) hive is
// read from it, and a key is there when either holds it. A value missing from both is missing.
// HKEY_CLASSES_ROOT is the user's "Software\Classes" key, read from the user's hive alone. The
// file format is described in registry_hive.h.
//
// A C handle interface, since plug-ins are handed an open key. Key paths use "\" between
// names; names are compared ignoring letter case. Narrow ("A") texts and all names are
// Windows-1252; wide ("W") texts are UTF-16. Every function answers ERROR_SUCCESS or an error
// code, and only the user-interface thread may call them.

#include "platform/settings/registry_types.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {

// Opens a key for all access, creating it and every missing key on the way.
LONG RegCreateKey(HKEY parent, const char* subKey, HKEY* result);
// Opens an existing key; access is KEY_READ or KEY_ALL_ACCESS. An empty or null subKey
// opens the parent itself again.
LONG RegOpenKey(HKEY parent, const char* subKey, DWORD access, HKEY* result);
LONG RegCloseKey(HKEY key);

// The type and size of a value (text: UTF-16 units including the terminator).
LONG RegQueryValueInfo(HKEY key, const char* name, DWORD* type, DWORD* size);

LONG RegReadDword(HKEY key, const char* name, DWORD* value);
// size: in, the buffer's bytes; out, the value's bytes. A larger value copies nothing and
// answers ERROR_MORE_DATA with the size it needs.
LONG RegReadBinary(HKEY key, const char* name, void* data, DWORD* size);
// size in characters including the terminating zero, as for binary values.
LONG RegReadTextA(HKEY key, const char* name, char* buffer, DWORD* size);
LONG RegReadTextW(HKEY key, const char* name, char16_t* buffer, DWORD* size);

LONG RegWriteDword(HKEY key, const char* name, DWORD value);
LONG RegWriteBinary(HKEY key, const char* name, const void* data, DWORD size);
LONG RegWriteTextA(HKEY key, const char* name, const char* text);
LONG RegWriteTextW(HKEY key, const char* name, const char16_t* text);

} // extern "C"

namespace platform {

// Points the store at other folders (tests): the user hive is <userFolder>/ptl/registry.txt,
// the machine hive <machineFolder>/ptl/registry.txt and the shipped defaults the file given.
// Empty strings restore the defaults. Any loaded hive is dropped; keys must not be open.
void SetRegistryFolders(const std::string& userFolder, const std::string& machineFolder,
                        const std::string& defaultsFile = {});
std::string UserRegistryFile();
std::string MachineRegistryFile();
// The settings an installation starts with, read only: <program data>/data/registry_defaults.txt.
std::string DefaultsRegistryFile();
// Whether the user's settings file exists but was refused (unreadable, not a regular file, no
// settings text): the program then runs on defaults and writes nothing over it.
bool UserRegistryFileRefused();

// Whole-value reads for C++ callers.
LONG RegReadText(HKEY key, const char* name, std::u16string& text);
LONG RegReadBytes(HKEY key, const char* name, std::vector<uint8_t>& data);

// Changes made while a batch is open (in this thread, through any key of the user's hive) are
// written together, once, when the outermost batch ends: one write for a group of settings
// rather than one for every value. Within a batch, a write answers ERROR_SUCCESS once the
// store holds the value; a failing write at the end takes the batch's changes back.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch(); // Finish, when not called before
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    // Ends the batch: the outermost writes the changes and answers ERROR_SUCCESS,
    // ERROR_ACCESS_DENIED or ERROR_WRITE_FAULT; an inner one answers ERROR_SUCCESS.
    LONG Finish();

private:
    bool finished_ = false;
};

// Closes a key when it goes out of scope.
class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key) : key_(key) {}
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() {
        if (key_)
            RegCloseKey(key_);
    }
    HKEY get() const { return key_; }
    HKEY* out() { return &key_; }
    explicit operator bool() const { return key_ != nullptr; }

private:
    HKEY key_ = nullptr;
};

} // namespace platform
