#include "mainwin/explorer/explorer_icons.h"

#include "mainwin/explorer/explorer.h"
#include "platform/ui/deferred_icon.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QStyle>

#include <map>

namespace {

QStyle::StandardPixmap StandardPixmapOf(int image) {
    switch (image) {
    case kImageProjectRoot:
        return QStyle::SP_DirHomeIcon;
    case kImageSystemLibraryRoot:
    case kImageUserLibraryRoot:
        return QStyle::SP_DriveHDIcon;
    case kImageFolder:
        return QStyle::SP_DirClosedIcon;
    case kImageFolderSelected:
        return QStyle::SP_DirOpenIcon;
    case kImageMissingFolder:
    case kImageMissingFolderSelected:
        return QStyle::SP_DirLinkIcon;
    case 0:
        return QStyle::SP_FileIcon;
    default:
        return QStyle::SP_FileDialogDetailedView;
    }
}

// The icons taken from one style; a child of the style, so it goes when the style is replaced.
// Each is asked of the style when first drawn: the nodes of a tab not shown search no icon theme.
// The style has a picture of its own for each of these kinds.
class StyleIcons : public QObject {
public:
    explicit StyleIcons(QStyle* style) : QObject(style), style_(style) {}
    const QIcon& Icon(QStyle::StandardPixmap pixmap) {
        auto found = icons_.find(pixmap);
        if (found == icons_.end()) {
            auto make = [style = QPointer<QStyle>(style_), pixmap] {
                return (style ? style.data() : QApplication::style())->standardIcon(pixmap);
            };
            found = icons_.emplace(pixmap, DeferredIcon(make, DeferredIconKind::HasPicture)).first;
        }
        return found->second;
    }
    bool Of(const QStyle* style) const { return style_ == style; }

private:
    QStyle* style_;
    std::map<QStyle::StandardPixmap, QIcon> icons_;
};

} // namespace

const QIcon& ExplorerIcon(int image) {
    static QPointer<StyleIcons> icons;
    QStyle* style = QApplication::style();
    if (!icons || !icons->Of(style))
        icons = new StyleIcons(style);
    return icons->Icon(StandardPixmapOf(image));
}
