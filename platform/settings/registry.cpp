/*
 * Implements the C key and value functions, and the C++ helpers beside them, over three hives
 * loaded on first use: the user's, the machine's and the shipped defaults. Opening a key resolves
 * its parent to a hive and a path, refreshes the hives it reads and registers a handle. Reads then
 * look through those hives in order, while writes go to the key's own hive as a Change followed by
 * a Flush, which waits for the end of an open batch. One static Store, used without locking, holds
 * the hives, the handles given out and the batch count.
 */
#include "platform/settings/registry.h"

#include "platform/files/program_folder.h"
#include "platform/files/user_folders.h"
#include "platform/settings/registry_hive.h"
#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

// An open key names its path, not a node: the hive's tree is read again when another process
// changed the file.
struct RegistryKeyObject {
    // Borrowed from the Store. SetRegistryFolders deletes the open keys before it drops the hives,
    // so the pointer does not outlive its hive.
    platform::RegistryHive* hive;
    std::vector<std::string> path;
    // Fixed when the key is opened. StoreValue refuses a key without it, and no writable key can
    // be opened below such a key.
    bool writable;
    bool classes; // below HKEY_CLASSES_ROOT, which reads the user's hive alone
};

namespace {

using platform::RegistryHive;
using platform::RegistryNode;

struct Store {
    std::string userFolder;    // empty: the default
    std::string machineFolder; // empty: the default
    std::string defaultsFile;  // empty: the program's own
    std::unique_ptr<RegistryHive> user;
    std::unique_ptr<RegistryHive> machine;
    std::unique_ptr<RegistryHive> defaults;
    // Owns the handles given out. A handle is looked up here by address before it is dereferenced,
    // so a closed or foreign one is answered with ERROR_INVALID_HANDLE.
    std::set<RegistryKeyObject*> open;
    int batches = 0; // open RegistryBatch scopes
};

Store& TheStore() {
    static Store store;
    return store;
}

// A hive is read from its file on first use, and again whenever a key is opened after another
// process changed the file.
RegistryHive& LoadedHive(std::unique_ptr<RegistryHive>& slot, std::string (*file)(),
                         bool readOnly) {
    // The file name is asked for only while the slot is empty, so a new folder takes effect only
    // after the slot has been reset.
    if (!slot) {
        slot = std::make_unique<RegistryHive>(file(), readOnly);
        slot->Load();
    }
    return *slot;
}

RegistryHive& UserHive() {
    return LoadedHive(TheStore().user, platform::UserRegistryFile, false);
}

RegistryHive& MachineHive() {
    return LoadedHive(TheStore().machine, platform::MachineRegistryFile, true);
}

RegistryHive& DefaultsHive() {
    return LoadedHive(TheStore().defaults, platform::DefaultsRegistryFile, true);
}

// The hives a key's values are read from, in order: a value missing in one is looked for in the
// next. The user's own settings and the machine's each lie over the defaults the program ships;
// the classes key stands alone.
std::vector<RegistryHive*> ReadLayers(const RegistryKeyObject& key) {
    // A classes key found only in the shipped defaults therefore counts as missing.
    if (key.classes)
        return {key.hive};
    return {key.hive, &DefaultsHive()};
}

bool IsPredefined(HKEY key) {
    // These handles are constants and not objects, so they must not be dereferenced or deleted.
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// Splits a key path at "\" into Windows-1252 names converted to UTF-8, appended to parts;
// empty parts are skipped. False for a name with control characters, which the file cannot
// hold.
bool SplitPath(const char* path, std::vector<std::string>& parts) {
    // No path means the parent itself, so nothing is appended.
    if (!path)
        return true;
    std::string_view rest(path);
    while (!rest.empty()) {
        size_t cut = rest.find('\\');
        // Without a further "\" cut is npos and the part is all that is left. "Software\\App\"
        // gives the two names Software and App.
        std::string_view part = rest.substr(0, cut);
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f)
                return false;
        if (!part.empty())
            parts.push_back(platform::AnsiToUtf8(part));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return true;
}

// When error is set, hive stays null and must not be used.
struct Origin {
    RegistryHive* hive = nullptr;
    std::vector<std::string> path;
    bool writable = false;
    bool classes = false;
    LONG error = ERROR_SUCCESS;
};

// The hive and key path a key stands for.
Origin Resolve(HKEY key) {
    Origin origin;
    if (key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT) {
        origin.hive = &UserHive();
        origin.writable = true;
        if (key == HKEY_CLASSES_ROOT) {
            // Opening "X" below HKEY_CLASSES_ROOT thus reaches Software\Classes\X in the user's
            // hive.
            origin.path = {"Software", "Classes"};
            origin.classes = true;
        }
    } else if (key == HKEY_LOCAL_MACHINE) {
        // writable stays false, so creating a key here or opening one for writing ends in
        // ERROR_ACCESS_DENIED.
        origin.hive = &MachineHive();
    } else if (key && TheStore().open.count(key)) {
        origin.hive = key->hive;
        origin.path = key->path;
        origin.writable = key->writable;
        origin.classes = key->classes;
    } else {
        origin.error = ERROR_INVALID_HANDLE;
    }
    return origin;
}

// Outside a batch every change is written at once.
LONG Written(RegistryHive& hive, LONG result) {
    // Within a batch the change stays pending in the hive until the outermost Finish flushes it. A
    // failed change is passed on without a flush.
    if (result == ERROR_SUCCESS && TheStore().batches == 0)
        return hive.Flush();
    return result;
}

LONG OpenOrCreate(HKEY parent, const char* subKey, bool create, bool writable, HKEY* result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Origin origin = Resolve(parent);
    if (origin.error != ERROR_SUCCESS)
        return origin.error;
    // origin.path already holds the parent's path, so the depth limit counts the whole path and
    // not just the names in subKey.
    if (!SplitPath(subKey, origin.path) || origin.path.size() > platform::kMaxRegistryKeyDepth)
        return ERROR_INVALID_PARAMETER;
    if ((create || writable) && (!origin.writable || origin.hive->ReadOnly()))
        return ERROR_ACCESS_DENIED;
    // Made before the key is known to exist, because ReadLayers needs the object. It becomes a
    // valid handle only when it enters the open set below.
    auto* object =
        new RegistryKeyObject{origin.hive, std::move(origin.path), writable, origin.classes};
    // Every open sees what other processes wrote meanwhile, in every hive the key reads.
    const std::vector<RegistryHive*> layers = ReadLayers(*object);
    for (RegistryHive* hive : layers)
        hive->Refresh();
    LONG opened = ERROR_SUCCESS;
    if (create) {
        // A null value asks for the key alone. If the key is there already, Change records nothing
        // and the flush has nothing to write.
        if (LONG error = Written(*object->hive, object->hive->Change(object->path, nullptr)))
            opened = error == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT;
    } else if (std::none_of(layers.begin(), layers.end(),
                            [object](RegistryHive* hive) { return hive->Find(object->path); })) {
        // Missing only when no layer has the path. A key that just the defaults hold opens
        // normally, and the first value written through it creates the path in the key's own hive.
        opened = ERROR_FILE_NOT_FOUND;
    }
    if (opened != ERROR_SUCCESS) {
        delete object;
        return opened;
    }
    TheStore().open.insert(object);
    *result = object;
    return ERROR_SUCCESS;
}

// Predefined keys are refused too, so values directly in one are reached by first opening it with
// a null subKey.
LONG FindOpenKey(HKEY key, RegistryKeyObject*& object) {
    if (!key || IsPredefined(key) || !TheStore().open.count(key))
        return ERROR_INVALID_HANDLE;
    object = key;
    return ERROR_SUCCESS;
}

// Null and "" both name the key's unnamed value, which the file writes as "@".
std::string ValueName(const char* name) {
    return name ? platform::AnsiToUtf8(name) : std::string();
}

// The pointer answered leads into a hive's tree and holds only until that tree is changed or read
// again, so callers copy from it at once.
LONG FindValue(HKEY key, const char* name, DWORD type, const platform::RegistryValue*& value) {
    RegistryKeyObject* object = nullptr;
    if (LONG error = FindOpenKey(key, object))
        return error;
    const std::string wanted = ValueName(name);
    value = nullptr;
    for (RegistryHive* hive : ReadLayers(*object)) {
        // The path is walked on each read because a refresh may have replaced the nodes since the
        // key was opened.
        const RegistryNode* node = hive->Find(object->path);
        value = node ? node->FindValue(wanted) : nullptr;
        if (value)
            break;
    }
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // Checked after the search, so the first layer that has the name decides. A text in the user's
    // hive hides a DWORD of that name in the defaults, and reading it as a DWORD is a mismatch.
    if (type != REG_NONE && value->type != type)
        return ERROR_DATATYPE_MISMATCH;
    return ERROR_SUCCESS;
}

LONG StoreValue(HKEY key, const char* name, DWORD type, std::vector<uint8_t> data) {
    RegistryKeyObject* object = nullptr;
    if (LONG error = FindOpenKey(key, object))
        return error;
    if (!object->writable || object->hive->ReadOnly())
        return ERROR_ACCESS_DENIED;
    platform::RegistryValue value;
    value.name = ValueName(name);
    // Names are checked as UTF-8 bytes. A tab is allowed here, unlike in key names.
    for (unsigned char c : value.name)
        if (c < 0x20 && c != '\t')
            return ERROR_INVALID_PARAMETER;
    value.type = type;
    value.data = std::move(data);
    // Change also creates the key again if it has gone from the hive since it was opened.
    return Written(*object->hive, object->hive->Change(object->path, &value));
}

// Sizes count units of the buffer's type. For "abc" 4 are needed: with room for 3, or with a null
// buffer, nothing is copied, *size becomes 4 and the answer is ERROR_MORE_DATA.
template <typename Unit>
LONG CopyOut(const std::basic_string<Unit>& text, Unit* buffer, DWORD* size) {
    if (!size)
        return ERROR_INVALID_PARAMETER;
    DWORD needed = DWORD(text.size() + 1);
    DWORD room = *size;
    *size = needed;
    if (!buffer || room < needed)
        return ERROR_MORE_DATA;
    // needed includes the terminator, which c_str() supplies.
    std::memcpy(buffer, text.c_str(), needed * sizeof(Unit));
    return ERROR_SUCCESS;
}

// Text values are stored as UTF-8 bytes without a terminating zero.
std::u16string TextOf(const platform::RegistryValue& value) {
    return platform::Utf8ToWide(
        std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size()));
}

} // namespace

extern "C" {

LONG RegCreateKey(HKEY parent, const char* subKey, HKEY* result) {
    return OpenOrCreate(parent, subKey, true, true, result);
}

LONG RegOpenKey(HKEY parent, const char* subKey, DWORD access, HKEY* result) {
    // Any access bit outside KEY_READ asks for a writable key.
    bool writable = (access & ~KEY_READ) != 0;
    return OpenOrCreate(parent, subKey, false, writable, result);
}

LONG RegCloseKey(HKEY key) {
    if (IsPredefined(key))
        return ERROR_SUCCESS;
    RegistryKeyObject* object = nullptr;
    if (LONG error = FindOpenKey(key, object))
        return error;
    // Once out of the set, the handle is refused if it is closed or used again.
    TheStore().open.erase(object);
    delete object;
    return ERROR_SUCCESS;
}

LONG RegQueryValueInfo(HKEY key, const char* name, DWORD* type, DWORD* size) {
    const platform::RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_NONE, value))
        return error;
    if (type)
        *type = value->type;
    // Text is counted after conversion to UTF-16: "abc" is stored as 3 bytes but answers 4.
    if (size)
        *size =
            value->type == REG_SZ ? DWORD(TextOf(*value).size() + 1) : DWORD(value->data.size());
    return ERROR_SUCCESS;
}

LONG RegReadDword(HKEY key, const char* name, DWORD* result) {
    const platform::RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_DWORD, value))
        return error;
    // A "hex(type):" line in the file can give a value of the DWORD type any number of bytes,
    // while DwordValue reads four without checking.
    if (value->data.size() != 4)
        return ERROR_DATATYPE_MISMATCH;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = platform::DwordValue(value->data);
    return ERROR_SUCCESS;
}

LONG RegReadBinary(HKEY key, const char* name, void* data, DWORD* size) {
    const platform::RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_BINARY, value))
        return error;
    if (!size)
        return ERROR_INVALID_PARAMETER;
    // The caller's room is kept before *size is overwritten with the size needed.
    DWORD room = *size;
    *size = DWORD(value->data.size());
    // An empty value succeeds even with a null buffer.
    if (room < value->data.size() || (!data && !value->data.empty()))
        return ERROR_MORE_DATA;
    if (!value->data.empty())
        std::memcpy(data, value->data.data(), value->data.size());
    return ERROR_SUCCESS;
}

LONG RegReadTextA(HKEY key, const char* name, char* buffer, DWORD* size) {
    const platform::RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_SZ, value))
        return error;
    // The size is counted after the conversion to Windows-1252, so it can differ from the count
    // for RegReadTextW.
    return CopyOut(platform::WideToAnsi(TextOf(*value)), buffer, size);
}

LONG RegReadTextW(HKEY key, const char* name, char16_t* buffer, DWORD* size) {
    const platform::RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_SZ, value))
        return error;
    return CopyOut(TextOf(*value), buffer, size);
}

LONG RegWriteDword(HKEY key, const char* name, DWORD value) {
    return StoreValue(key, name, REG_DWORD, platform::DwordData(value));
}

LONG RegWriteBinary(HKEY key, const char* name, const void* data, DWORD size) {
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    // Null data with size 0 gives an empty range and stores an empty value.
    const auto* bytes = static_cast<const uint8_t*>(data);
    return StoreValue(key, name, REG_BINARY, std::vector<uint8_t>(bytes, bytes + size));
}

LONG RegWriteTextA(HKEY key, const char* name, const char* text) {
    if (!text)
        return ERROR_INVALID_PARAMETER;
    std::string utf8 = platform::AnsiToUtf8(text);
    return StoreValue(key, name, REG_SZ, std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

LONG RegWriteTextW(HKEY key, const char* name, const char16_t* text) {
    if (!text)
        return ERROR_INVALID_PARAMETER;
    std::string utf8 = platform::WideToUtf8(text);
    return StoreValue(key, name, REG_SZ, std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

} // extern "C"

namespace platform {

RegistryBatch::RegistryBatch() {
    ++TheStore().batches;
}

RegistryBatch::~RegistryBatch() {
    Finish();
}

LONG RegistryBatch::Finish() {
    if (finished_)
        return ERROR_SUCCESS;
    // Marks this batch as counted down, so the destructor after an explicit Finish does not lower
    // the count twice.
    finished_ = true;
    Store& store = TheStore();
    // Just the user's hive is flushed, since the other two are loaded read only. If it was never
    // loaded, no change can be pending.
    if (--store.batches > 0 || !store.user)
        return ERROR_SUCCESS;
    return store.user->Flush();
}

void SetRegistryFolders(const std::string& userFolder, const std::string& machineFolder,
                        const std::string& defaultsFile) {
    Store& store = TheStore();
    // The handles go first because they point at the hives dropped below. The next use of each
    // hive loads it from the new place.
    for (RegistryKeyObject* object : store.open)
        delete object;
    store.open.clear();
    store.user.reset();
    store.machine.reset();
    store.defaults.reset();
    store.userFolder = userFolder;
    store.machineFolder = machineFolder;
    store.defaultsFile = defaultsFile;
}

std::string UserRegistryFile() {
    std::string folder = TheStore().userFolder;
    if (folder.empty())
        folder = UserConfigFolder();
    return folder + "/ptl/registry.txt";
}

std::string MachineRegistryFile() {
    std::string folder = TheStore().machineFolder;
    return (folder.empty() ? std::string("/etc/xdg") : folder) + "/ptl/registry.txt";
}

std::string DefaultsRegistryFile() {
    const std::string& file = TheStore().defaultsFile;
    return file.empty() ? ProgramDataFolder() + "/data/registry_defaults.txt" : file;
}

bool UserRegistryFileRefused() {
    // Loads the hive if need be, so the answer rests on an actual attempt to read the file.
    return UserHive().Refused();
}

LONG RegReadText(HKEY key, const char* name, std::u16string& text) {
    const RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_SZ, value))
        return error;
    // A copy, so the caller's text survives later changes to the hive.
    text = TextOf(*value);
    return ERROR_SUCCESS;
}

LONG RegReadBytes(HKEY key, const char* name, std::vector<uint8_t>& data) {
    const RegistryValue* value = nullptr;
    if (LONG error = FindValue(key, name, REG_BINARY, value))
        return error;
    data = value->data;
    return ERROR_SUCCESS;
}

} // namespace platform
