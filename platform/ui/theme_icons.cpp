#include "platform/ui/theme_icons.h"

#include <map>
#include <string>
#include <utility>

const QIcon& ThemeIcon(const char* standardName, const QString& ownPicture) {
    // Used from the user-interface thread only, as every widget is.
    static std::map<std::pair<std::string, QString>, QIcon> cache;
    const std::string name = standardName ? standardName : "";
    auto [entry, added] = cache.try_emplace({name, ownPicture});
    if (added) {
        const QIcon own(ownPicture);
        entry->second = name.empty() ? own : QIcon::fromTheme(QString::fromStdString(name), own);
    }
    return entry->second;
}
