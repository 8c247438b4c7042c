/*
 * Reads the support address from the user's registry settings and judges whether an address may be
 * opened as a web page.
 */
#include "mainwin/window/support_address.h"

#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"

#include <QUrl>

std::string ReadSupportAddress() {
    const std::string path = std::string(PREF_PROGRAM_KEY) + "\\Options";
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::u16string text;
    // The result is kept so that the key is closed whether or not the value could be read.
    const bool read = platform::RegReadText(key, "SupportAddress", text) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? platform::WideToUtf8(text) : std::string();
}

bool IsWebAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // A host name without a scheme parses as a relative URL and is refused.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    // QUrl gives the scheme in lower case.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
