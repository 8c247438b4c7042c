#include "platform/ui/svg_picture_icon.h"

#include "qt_app.h"
#include "temp_folder.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A square picture and a wide one, with strokes, fills and transparency.
const char kSquare[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<path d="M1.5 4 L6 4 L7.5 5.5 L13 5.5 L13 13.5 L1.5 13.5 Z" fill="#f3d27a" )"
    R"(stroke="#303030" stroke-width="1.2"/><circle cx="11" cy="4" r="3" fill="#2060c0" )"
    R"(fill-opacity="0.6"/></svg>)";
const char kWide[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="16" viewBox="0 0 32 16">)"
    R"(<rect x="1" y="2" width="30" height="12" fill="#c04040" stroke="#000" /></svg>)";

std::string Write(const TempFolder& folder, const char* name, const char* text) {
    const std::string path = folder.path() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

QImage Painted(const QIcon& icon, const QSize& size, QIcon::Mode mode) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(), size), Qt::AlignCenter, mode);
    return image;
}

} // namespace

// The picture looks as Qt's own SVG icon draws it, at each size and in each look, through the
// pixmaps a widget asks for and through painting; a wide picture keeps its proportions.
TEST(SvgPictureIcon, DrawsWhatQtsOwnSvgIconDraws) {
    EnsureQApplication();
    const TempFolder folder;
    for (const char* text : {kSquare, kWide}) {
        const QString path = QString::fromStdString(Write(folder, "picture.svg", text));
        const QIcon own(path), ours = SvgPictureIcon(path);
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(ours.isNull());
        for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(24, 16), QSize(48, 48)}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                SCOPED_TRACE(std::string(text == kSquare ? "square " : "wide ") +
                             std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             " mode " + std::to_string(int(mode)));
                EXPECT_EQ(ours.actualSize(size, mode), own.actualSize(size, mode));
                EXPECT_EQ(ours.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
                EXPECT_EQ(Painted(ours, size, mode), Painted(own, size, mode));
            }
        }
        EXPECT_TRUE(ours.availableSizes().isEmpty()); // scalable, as Qt's own
    }
}

// A picture that is missing or not a picture gives nothing to draw, and says so.
TEST(SvgPictureIcon, AMissingOrDamagedPictureDrawsNothing) {
    EnsureQApplication();
    const TempFolder folder;
    const QString damaged =
        QString::fromStdString(Write(folder, "damaged.svg", "<svg xmlns=\"http://www"));
    const QIcon missing = SvgPictureIcon(QString::fromStdString(folder.path() + "/none.svg"));
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missing.pixmap(QSize(16, 16)).isNull());
    EXPECT_TRUE(SvgPictureIcon(damaged).pixmap(QSize(16, 16)).isNull());
}
