#include "platform/metafile/emf_player.h"
#include "platform/metafile/enh_metafile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

// Metafiles written by other programs (tests/data/emf/README.md says how each was made), played
// with antialiasing, as the other renderer draws, and compared with that rendering of the same
// drawing.

namespace {

std::vector<uint8_t> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Each channel averaged over the 3 x 3 pixels around (edge pixels repeated).
QImage Blurred(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = image.pixel(std::clamp(x + dx, 0, image.width() - 1),
                                               std::clamp(y + dy, 0, image.height() - 1));
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                }
            out.setPixel(x, y, qRgb(sum[0] / 9, sum[1] / 9, sum[2] / 9));
        }
    return out;
}

// The share of pixels that differ after both images are blurred by 3 x 3 pixels by more than a
// third of the full range in some channel. An edge that the two rasterisers place one pixel
// apart changes its blurred neighbourhood by a third of its contrast at most, so it does not
// count; a shape missing, misplaced by two pixels or more, or of another colour does.
double DifferingShare(const QImage& a, const QImage& b) {
    const QImage x = Blurred(a), y = Blurred(b);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            differing += d > 255 / 3 + 1;
        }
    return double(differing) / (x.width() * x.height());
}

// Above the largest share measured (0.75 %, a wide dashed pen, which the player draws solid as
// its pen rules say and the other renderer dashes) and far below that of a blank page against
// any of the references (8.5 % for the text, 25 % and more for the others).
constexpr double kTolerance = 0.015;

} // namespace

TEST(PlatformEmfForeign, PlaysOtherProgramsMetafilesAsTheirDrawingsLook) {
    struct Case {
        const char* name;
        // Where the metafile's frame lies in the reference rendering, in its pixels.
        QRectF target;
    } cases[] = {
        {"shapes", {}},
        {"curves", {}},
        {"text", {}},
        {"picture", {0, 0, 200, 150}},
        {"tiles", {0, 0, 200, 150}},
    };
    for (const Case& c : cases) {
        const QString base = QString(PTL_TEST_DATA "/emf/") + c.name;
        const EnhMetafile metafile(ReadFile(base + ".emf"));
        ASSERT_TRUE(metafile.IsValid()) << c.name;
        const QImage reference(base + ".png");
        ASSERT_FALSE(reference.isNull()) << c.name;
        QImage image(reference.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QRectF target = c.target;
        if (target.isEmpty()) {
            // Drawn one unit a point, y upwards as 1 - y: the frame, in reference-device pixels,
            // lies a page height less one above where the rendering shows it.
            const ENHMETAHEADER& h = metafile.Header();
            const double x = double(h.szlDevice.cx) / h.szlMillimeters.cx / 100,
                         y = double(h.szlDevice.cy) / h.szlMillimeters.cy / 100;
            const double down = reference.height() - 1;
            target = QRectF(QPointF(h.rclFrame.left * x, h.rclFrame.top * y + down),
                            QPointF(h.rclFrame.right * x, h.rclFrame.bottom * y + down));
        }
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            EXPECT_TRUE(PlayEnhMetafile(painter, metafile, target)) << c.name;
        }
        EXPECT_LT(DifferingShare(image, reference), kTolerance) << c.name;
        // The measure sees the drawing: a blank page is far from it.
        QImage blank(reference.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_GT(DifferingShare(blank, reference), 5 * kTolerance) << c.name;
    }
}
