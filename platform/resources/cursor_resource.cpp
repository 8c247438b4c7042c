/*
 * Builds a cursor from an XPM image compiled into the program. The same bytes are used twice: Qt
 * decodes the picture, and XpmHotSpot then searches the text for the hot spot and checks it
 * against the decoded size.
 */
#include "platform/resources/cursor_resource.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdio>

namespace platform {

namespace {

// QCursor takes a negative coordinate as a request for the pixmap's centre, so the defaults mean
// "none given".
struct HotSpot {
    int x = -1;
    int y = -1;
};

// The hot spot of the XPM values line, the first quoted string of the file.
HotSpot XpmHotSpot(const QByteArray& bytes, const QSize& size) {
    const qsizetype open = bytes.indexOf('"');
    const qsizetype close = open < 0 ? -1 : bytes.indexOf('"', open + 1);
    if (close < 0)
        return {};
    const QByteArray values = bytes.mid(open + 1, close - open - 1);
    int width = 0, height = 0, colours = 0, chars = 0, x = -1, y = -1;
    // All six numbers are needed: "32 32 3 1 8 9" gives the hot spot 8, 9, while "32 32 3 1"
    // converts four and falls back to the centre.
    if (std::sscanf(values.constData(), "%d %d %d %d %d %d", &width, &height, &colours, &chars, &x,
                    &y) != 6)
        return {};
    if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return {};
    return {x, y};
}

} // namespace

std::optional<QCursor> LoadCursorResource(int id) {
    if (id < 0)
        return std::nullopt;
    QFile file(QStringLiteral(":/cursors/") + QString::number(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(bytes, "XPM") || image.isNull())
        return std::nullopt;
    const HotSpot hot = XpmHotSpot(bytes, image.size());
    return QCursor(QPixmap::fromImage(image), hot.x, hot.y);
}

} // namespace platform
