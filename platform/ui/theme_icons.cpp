#include "platform/ui/theme_icons.h"

#include <QIconEngine>
#include <QPainter>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// What one picture is found from, and the icon found, once asked for.
class IconSource {
public:
    IconSource(QString standardName, QString ownPicture)
        : standardName_(std::move(standardName)), ownPicture_(std::move(ownPicture)) {}
    const QIcon& Icon() const {
        if (!icon_) {
            const QIcon own(ownPicture_);
            icon_ = standardName_.isEmpty() ? own : QIcon::fromTheme(standardName_, own);
        }
        return *icon_;
    }

private:
    QString standardName_, ownPicture_;
    mutable std::optional<QIcon> icon_;
};

// An icon engine that finds its picture when it is first needed and then answers as that
// picture does. A copy changed by addPixmap or addFile changes only itself.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<const IconSource> source)
        : source_(std::move(source)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Own().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        Own().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(source_);
        copy->own_ = own_;
        return copy;
    }

private:
    const QIcon& Icon() const { return own_ ? *own_ : source_->Icon(); }
    QIcon& Own() {
        if (!own_)
            own_ = source_->Icon();
        return *own_;
    }

    std::shared_ptr<const IconSource> source_;
    std::optional<QIcon> own_; // this copy's picture once changed
};

} // namespace

const QIcon& ThemeIcon(const char* standardName, const QString& ownPicture) {
    // Used from the user-interface thread only, as every widget is; never freed, so that no
    // picture is destroyed after the application object has gone.
    static auto* cache = new std::map<std::pair<std::string, QString>, QIcon>;
    const std::string name = standardName ? standardName : "";
    auto [entry, added] = cache->try_emplace({name, ownPicture});
    if (added)
        entry->second = QIcon(new DeferredIconEngine(
            std::make_shared<IconSource>(QString::fromStdString(name), ownPicture)));
    return entry->second;
}
