#include "platform/ui/theme_icons.h"

#include "platform/ui/deferred_icon.h"
#include "platform/ui/svg_picture_icon.h"

#include <map>
#include <string>
#include <utility>

const QIcon& ThemeIcon(const char* standardName, const QString& ownPicture) {
    // Used from the user-interface thread only, as every widget is; never freed, so that no
    // picture is destroyed after the application object has gone.
    static auto* cache = new std::map<std::pair<std::string, QString>, QIcon>;
    const std::string name = standardName ? standardName : "";
    auto [entry, added] = cache->try_emplace({name, ownPicture});
    if (added)
        // The program's own picture is among its resources: the icon has a picture either way.
        entry->second = DeferredIcon(
            [name = QString::fromStdString(name), ownPicture] {
                const QIcon own = ownPicture.endsWith(QLatin1String(".svg"))
                                      ? SvgPictureIcon(ownPicture)
                                      : QIcon(ownPicture);
                return name.isEmpty() ? own : QIcon::fromTheme(name, own);
            },
            DeferredIconKind::HasPicture);
    return entry->second;
}
