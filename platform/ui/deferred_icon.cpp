/*
 * Puts off making an icon until something needs its picture. The engine forwards painting, sizes
 * and pixmaps to a shared IconSource, whose first Icon() call runs the make function and keeps the
 * result. Clones share that source, so one run serves them all; addPixmap or addFile gives a
 * single engine its own icon, which it answers from afterwards.
 */
#include "platform/ui/deferred_icon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>
#include <utility>

namespace {

// What one picture is made by, and the icon made, once asked for.
class IconSource {
public:
    IconSource(std::function<QIcon()> make, DeferredIconKind kind)
        : make_(std::move(make)), kind_(kind) {}
    // Once the picture is made its real state counts, so a HasPicture icon can turn null if the
    // make function gave a null icon.
    bool IsNull() {
        if (!icon_ && kind_ == DeferredIconKind::HasPicture)
            return false; // answered without making the picture
        return Icon().isNull();
    }
    const QIcon& Icon() {
        if (!icon_) {
            icon_ = make_();
            // Frees whatever the function captured; it is not needed again because icon_ is now
            // set.
            make_ = nullptr;
        }
        return *icon_;
    }

private:
    std::function<QIcon()> make_;
    DeferredIconKind kind_;
    std::optional<QIcon> icon_;
};

// An icon engine that makes its picture when it is first needed and then answers as that
// picture does. A copy changed by addPixmap or addFile changes only itself.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<IconSource> source) : source_(std::move(source)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The explicit ratio of 1.0 keeps the application's device pixel ratio from enlarging the
        // result.
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The size arrives in device pixels, while QIcon::pixmap multiplies by the scale itself:
        // 64 at scale 2 is passed on as 32.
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
    bool isNull() override { return own_ ? own_->isNull() : source_->IsNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override {
        // Copying makes no picture: an unmade source stays unmade and is shared.
        auto* copy = new DeferredIconEngine(source_);
        copy->own_ = own_;
        return copy;
    }

private:
    const QIcon& Icon() { return own_ ? *own_ : source_->Icon(); }
    QIcon& Own() {
        // The first change starts from the shared picture, making it if necessary. QIcon detaches
        // on modification, so the source and the other clones keep theirs.
        if (!own_)
            own_ = source_->Icon();
        return *own_;
    }

    std::shared_ptr<IconSource> source_;
    std::optional<QIcon> own_; // this copy's picture once changed
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make, DeferredIconKind kind) {
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::make_shared<IconSource>(std::move(make), kind)));
}
