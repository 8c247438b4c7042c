/*
 * Draws an SVG file on demand and keeps the results in an inner QIcon, which then supplies the
 * pixmaps for each mode and state. Painting goes through scaledPixmap to Draw, which must run
 * before pictures_ is asked, because it puts the picture of that size there and tells which size
 * to ask for. drawn_ remembers the outcome for each requested size, failures included.
 */
#include "platform/ui/svg_picture_icon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <utility>

namespace {

class SvgPictureEngine final : public QIconEngine {
public:
    explicit SvgPictureEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap picture = scaledPixmap(rect.size(), mode, state, scale);
        if (picture.isNull())
            return;
        // The pixmap counts device pixels, the target logical ones. A 2:1 picture in a 32x32
        // rectangle at scale 2 is drawn as 64x32 pixels and shown centred at 32x16.
        QSize shown = picture.deviceIndependentSize().toSize();
        QRect target(QPoint(), shown);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, picture);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize drawn = Draw(size);
        return drawn.isEmpty() ? QPixmap() : pictures_.pixmap(drawn, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QSize drawn = Draw(size * scale);
        if (drawn.isEmpty())
            return QPixmap();
        // The size is already in device pixels, hence the ratio 1.0. The real ratio is set on this
        // copy only, so the stored picture keeps its own.
        QPixmap picture = pictures_.pixmap(drawn, 1.0, mode, state);
        picture.setDevicePixelRatio(scale);
        return picture;
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        pictures_.addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        pictures_.addFile(fileName, size, mode, state);
    }
    bool isNull() override { return !QFile::exists(path_) && pictures_.isNull(); }
    QString key() const override { return QStringLiteral("SvgPictureEngine"); }
    // Path, stored pictures and size map are copied together, so the map still matches the
    // pictures in the copy.
    QIconEngine* clone() const override { return new SvgPictureEngine(*this); }

private:
    SvgPictureEngine(const SvgPictureEngine&) = default;

    // Draws the picture within the size (once a size); answers the size drawn, empty when the
    // picture cannot be read.
    QSize Draw(const QSize& size) {
        if (size.isEmpty())
            return {};
        // A failed attempt is found here too, as an empty size, so the file is not read again for
        // that size.
        if (auto found = drawn_.find(Key(size)); found != drawn_.end())
            return QSize(found->second.first, found->second.second);
        QImageReader reader(path_);
        QSize own = reader.size(); // reads the picture, which the drawing below uses again
        // A 100x50 picture asked for at 32x32 gives 32x16.
        QSize drawn = own.isValid() ? own.scaled(size, Qt::KeepAspectRatio) : QSize();
        QImage image;
        if (!drawn.isEmpty()) {
            // Set before reading, so that the picture is rendered at this size instead of being
            // resized afterwards.
            reader.setScaledSize(drawn);
            image = reader.read();
        }
        // Also the case when the reader gave no usable size and nothing was read.
        if (image.isNull())
            drawn = {};
        else
            pictures_.addPixmap(QPixmap::fromImage(std::move(image)));
        drawn_.emplace(Key(size), std::pair(drawn.width(), drawn.height()));
        return drawn;
    }
    // QSize has no ordering, which the map's keys need; a pair of numbers has one.
    static std::pair<int, int> Key(const QSize& size) { return {size.width(), size.height()}; }

    QString path_;
    QIcon pictures_;                                           // the pictures drawn
    std::map<std::pair<int, int>, std::pair<int, int>> drawn_; // size asked: size drawn
};

} // namespace

// The QIcon takes ownership of the engine. The file is first read when a size is asked for.
QIcon SvgPictureIcon(const QString& path) {
    return QIcon(new SvgPictureEngine(path));
}
