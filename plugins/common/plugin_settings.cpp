/*
 * Reads and writes typed values through the host's settings functions. ReadRegValue and
 * WriteRegValue do the work: each resolves its path with ValueAccess, checks type and size, and
 * picks the host function for the type. The bool, byte, DWORD and list-settings functions are thin
 * layers over these two. Each access opens and closes its own subkey, so no key stays open between
 * calls except one from OpenRegSubkey, which the caller closes with CloseRegKey.
 */
#include "plugins/common/plugin_settings.h"

#include "plugins/common/host_context.h"

#include <cstring>
#include <string>

namespace plugin {

namespace {

constexpr int32_t kSuccess = 0;

// The key and value name of a value path, with the subkey before the last backslash open for
// the duration of the access.
class ValueAccess {
public:
    // Any failure leaves key_ null, which the bool operator reports. name_ points into the
    // caller's path, so that string has to outlive the object; a temporary built in the call
    // expression does.
    ValueAccess(ImportSettingsKey key, const char* path) : host_(HostServices()) {
        if (!key || !path || !host_)
            return;
        // For "velk_ascii2\IgnoreEmpty" the subkey is "velk_ascii2" and the name "IgnoreEmpty".
        // Only the last backslash splits, so deeper paths stay whole in the subkey. Without a
        // backslash the given key is used directly.
        const char* slash = std::strrchr(path, '\\');
        if (!slash) {
            key_ = key;
            name_ = path;
            return;
        }
        std::string subKey(path, size_t(slash - path));
        if (host_->RegCreateKey(key, subKey.c_str(), &opened_) == kSuccess) {
            key_ = opened_;
            name_ = slash + 1;
        }
    }
    ~ValueAccess() {
        // Only a key opened here is closed; the key passed in remains the caller's. A non-null
        // opened_ implies a non-null host_.
        if (opened_)
            host_->RegCloseKey(opened_);
    }
    // A copy would close the same key a second time.
    ValueAccess(const ValueAccess&) = delete;
    ValueAccess& operator=(const ValueAccess&) = delete;

    explicit operator bool() const { return key_ != nullptr; }
    // To be called only after the bool test has passed, since host_ may be null otherwise.
    const ImportHostServices& host() const { return *host_; }
    ImportSettingsKey key() const { return key_; }
    const char* name() const { return name_; }

private:
    const ImportHostServices* host_;
    ImportSettingsKey key_ = nullptr;
    ImportSettingsKey opened_ = nullptr;
    const char* name_ = nullptr;
};

bool ReadDword(ImportSettingsKey key, const char* path, uint32_t& value) {
    return ReadRegValue(key, path, IMPORT_REG_DWORD, &value, sizeof value);
}

} // namespace

bool ReadRegValue(ImportSettingsKey key, const char* path, uint32_t type, void* buffer,
                  uint32_t size) {
    if (!buffer || size == 0)
        return false;
    ValueAccess access(key, path);
    if (!access)
        return false;
    const ImportHostServices& host = access.host();
    uint32_t storedType = 0, storedSize = 0;
    // Type and size are checked before any byte reaches the buffer. A value shorter than the
    // buffer passes, and its length is not handed back to the caller.
    if (host.RegQueryValueInfo(access.key(), access.name(), &storedType, &storedSize) != kSuccess ||
        storedType != type || storedSize > size)
        return false;
    uint32_t length = size;
    switch (type) {
    case IMPORT_REG_DWORD: {
        // Read into a local and copied bytewise, so the buffer needs no particular alignment and
        // stays unchanged when the read fails.
        uint32_t value = 0;
        if (size < sizeof value ||
            host.RegReadDword(access.key(), access.name(), &value) != kSuccess)
            return false;
        std::memcpy(buffer, &value, sizeof value);
        return true;
    }
    case IMPORT_REG_BINARY:
        return host.RegReadBinary(access.key(), access.name(), buffer, &length) == kSuccess;
    case IMPORT_REG_SZ:
        return host.RegReadTextA(access.key(), access.name(), static_cast<char*>(buffer),
                                 &length) == kSuccess;
    default:
        return false;
    }
}

bool ReadRegBool(ImportSettingsKey key, const char* path, bool* target) {
    uint32_t value = 0;
    if (!target || !ReadDword(key, path, value))
        return false;
    *target = value != 0;
    return true;
}

// Higher bits are dropped: a stored 0x1FF reads as 0xFF, and 256 reads as 0.
bool ReadRegByte(ImportSettingsKey key, const char* path, uint8_t* target) {
    uint32_t value = 0;
    if (!target || !ReadDword(key, path, value))
        return false;
    *target = uint8_t(value & 0xFF);
    return true;
}

bool WriteRegValue(ImportSettingsKey key, const char* path, uint32_t type, const void* data,
                   uint32_t size) {
    if (!data || size == 0)
        return false;
    ValueAccess access(key, path);
    if (!access)
        return false;
    const ImportHostServices& host = access.host();
    switch (type) {
    case IMPORT_REG_DWORD: {
        uint32_t value = 0;
        if (size != sizeof value)
            return false;
        std::memcpy(&value, data, sizeof value);
        return host.RegWriteDword(access.key(), access.name(), value) == kSuccess;
    }
    case IMPORT_REG_BINARY:
        return host.RegWriteBinary(access.key(), access.name(), data, size) == kSuccess;
    case IMPORT_REG_SZ: {
        const char* text = static_cast<const char*>(data);
        // The data need not be terminated: strnlen stops at size, and the copy adds the zero that
        // the host function relies on. With size 3, "abcd" is written as "abc".
        std::string copy(text, strnlen(text, size));
        return host.RegWriteTextA(access.key(), access.name(), copy.c_str()) == kSuccess;
    }
    default:
        return false;
    }
}

bool WriteRegDword(ImportSettingsKey key, const char* path, uint32_t value) {
    return WriteRegValue(key, path, IMPORT_REG_DWORD, &value, sizeof value);
}

ImportSettingsKey OpenRegSubkey(ImportSettingsKey key, const char* subKey, bool create) {
    const ImportHostServices* host = HostServices();
    if (!key || !subKey || !host)
        return nullptr;
    ImportSettingsKey result = nullptr;
    int32_t status = create ? host->RegCreateKey(key, subKey, &result)
                            : host->RegOpenKey(key, subKey, IMPORT_KEY_READ, &result);
    return status == kSuccess ? result : nullptr;
}

ListSettings ReadListSettings(ImportSettingsKey key, const char* subKey) {
    // Starts from the defaults, and each flag is replaced only when its own read succeeds, so one
    // missing value does not affect the other. Any stored non-zero number becomes 1. subKey must
    // not be null, as a std::string is built from it.
    ListSettings settings;
    std::string prefix = std::string(subKey) + "\\";
    bool flag = false;
    if (ReadRegBool(key, (prefix + "IgnoreEmpty").c_str(), &flag))
        settings.ignoreEmpty = flag;
    if (ReadRegBool(key, (prefix + "ColumnAfterRows").c_str(), &flag))
        settings.columnAfterRows = flag;
    return settings;
}

void WriteListSettings(ImportSettingsKey key, const char* subKey, const ListSettings& settings) {
    std::string prefix = std::string(subKey) + "\\";
    // The two writes are independent and their results are dropped, so a caller does not learn of
    // a failed one.
    WriteRegDword(key, (prefix + "IgnoreEmpty").c_str(), settings.ignoreEmpty);
    WriteRegDword(key, (prefix + "ColumnAfterRows").c_str(), settings.columnAfterRows);
}

void CloseRegKey(ImportSettingsKey key) {
    const ImportHostServices* host = HostServices();
    if (key && host)
        host->RegCloseKey(key);
}

} // namespace plugin
