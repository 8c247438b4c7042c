// A metafile of about 1 MB (polylines, polygons and text in a few pens, brushes and fonts)
// played onto a 1000 x 1000 image, against QPainter drawing the same primitives directly:
// once with the same glyph outlines built beforehand, once with Qt's own text drawing. Then
// pictures of clip exclusions, of work beyond the budget, and of bitmap transfers.

#include "platform/metafile/emf_player.h"
#include "platform/surface/text_device.h"

#include "emf_builder.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Builds metafiles in memory and times playing them, next to QPainter cases that draw comparable
// content without a metafile. TheScene produces the records and the matching Qt primitives in one
// pass, so the player and DrawDirect work from the same coordinates. The play cases all end in
// PlayOnto, which repaints a white image each round and reports the metafile's size and whether
// the last play ran to its end. Pictures and outlines are prepared ahead of the timed loops.
constexpr int kSide = 1000;
constexpr int kShapes = 3600; // of each kind

// Entry i of lines, polygons, texts and textAt describes the same shapes as round i of the records
// in metafile, so the direct cases can draw what the player plays.
struct Scene {
    std::vector<QPolygonF> lines, polygons;
    std::vector<QPointF> textAt;
    std::vector<std::u16string> texts;
    std::vector<uint8_t> metafile;
};

const Scene& TheScene() {
    static const Scene scene = [] {
        Scene s;
        uint32_t seed = 12345;
        // Unsigned arithmetic wraps at 32 bits and the shift leaves 24, so the int is never
        // negative and the result lies in 0 to 999.
        auto next = [&] { return int((seed = seed * 1103515245u + 12345u) >> 8) % kSide; };
        EmfBuilder emf(kSide, kSide, 8);
        // The first value of each create record is the handle that EMR_SELECTOBJECT names later: 1
        // and 2 are pens, 3 and 4 brushes, 5 and 6 fonts. Each pair is picked by i % 2.
        emf.Add(EMR_CREATEPEN, {1, 0, 1, 0, RGB(0, 0, 160)})
            .Add(EMR_CREATEPEN, {2, 0, 3, 0, RGB(160, 0, 0)})
            .Add(EMR_CREATEBRUSHINDIRECT, {3, 0, RGB(0, 200, 0), 0})
            .Add(EMR_CREATEBRUSHINDIRECT, {4, 0, RGB(200, 200, 0), 0})
            .AddFont(5, -14, u"DejaVu Sans")
            .AddFont(6, -20, u"Arial")
            .Add(EMR_SETBKMODE, {1});
        for (int i = 0; i < kShapes; ++i) {
            emf.Add(EMR_SELECTOBJECT, {uint32_t(1 + i % 2)});
            // Four words of bounds, left zero, then the point count, which must match the pairs
            // pushed below.
            std::vector<uint32_t> line = {0, 0, 0, 0, 8};
            QPolygonF polyline;
            const int lx = next(), ly = next();
            for (int k = 0; k < 8; ++k) {
                // Up to 79 past the start, so a shape begun at 999 can reach 1078, beyond the
                // image.
                const int x = lx + next() % 80, y = ly + next() % 80;
                line.push_back(uint32_t(x)), line.push_back(uint32_t(y));
                polyline << QPointF(x, y);
            }
            emf.AddWords(EMR_POLYLINE, line);
            s.lines.push_back(polyline);

            emf.Add(EMR_SELECTOBJECT, {uint32_t(3 + i % 2)});
            std::vector<uint32_t> polygon = {0, 0, 0, 0, 5};
            QPolygonF shape;
            const int cx = next(), cy = next();
            for (int k = 0; k < 5; ++k) {
                const int x = cx + next() % 60, y = cy + next() % 60;
                polygon.push_back(uint32_t(x)), polygon.push_back(uint32_t(y));
                shape << QPointF(x, y);
            }
            emf.AddWords(EMR_POLYGON, polygon);
            s.polygons.push_back(shape);

            emf.Add(EMR_SELECTOBJECT, {uint32_t(5 + i % 2)});
            std::u16string text = u"X?-Term ?";
            // Round 0 gives "X1-Term A" and round 10 gives "X2-Term K".
            text[1] = char16_t(u'1' + i % 9);
            text[8] = char16_t(u'A' + i % 26);
            const QPointF at(next(), next());
            emf.AddText(LONG(at.x()), LONG(at.y()), text);
            s.texts.push_back(text);
            s.textAt.push_back(at);
        }
        s.metafile = emf.Finish();
        return s;
    }();
    return scene;
}

// Plays the picture onto a white kSide x kSide image at every iteration.
void PlayOnto(benchmark::State& state, const EnhMetafile& metafile) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    bool played = false;
    for (auto _ : state) {
        image.fill(Qt::white);
        // The painter is made and destroyed inside the loop, so its set-up and end are timed along
        // with the fill.
        QPainter painter(&image);
        played = PlayEnhMetafile(painter, metafile, QRectF(0, 0, kSide, kSide));
        benchmark::DoNotOptimize(played);
    }
    state.counters["bytes"] = double(metafile.Bytes().size());
    state.counters["whole"] = played ? 1 : 0; // not cut short by the work budget
}

void BM_PlayMetafile(benchmark::State& state) {
    PlayOnto(state, EnhMetafile(TheScene().metafile));
}
BENCHMARK(BM_PlayMetafile)->Unit(benchmark::kMillisecond);

// A picture of about 768 KB that leaves out 32,000 small rectangles of the device one by one,
// then fills it: the clip is kept as device pixels.
void BM_PlayClipExclusions(benchmark::State& state) {
    EmfBuilder emf(kSide, kSide, 8);
    emf.Add(EMR_CREATEBRUSHINDIRECT, {1, 0, RGB(0, 200, 0), 0}).Add(EMR_SELECTOBJECT, {1});
    uint32_t seed = 54321;
    auto next = [&] { return uint32_t((seed = seed * 1103515245u + 12345u) >> 8) % kSide; };
    for (int i = 0; i < 32000; ++i) {
        const uint32_t x = next(), y = next();
        // Right and bottom edges are exclusive, so each record cuts out 3 x 3 pixels; at 24 bytes
        // a record, 32,000 of them make the 768 KB.
        emf.Add(EMR_EXCLUDECLIPRECT, {x, y, x + 3, y + 3});
    }
    emf.Add(EMR_RECTANGLE, {0, 0, kSide, kSide});
    PlayOnto(state, EnhMetafile(emf.Finish()));
}
BENCHMARK(BM_PlayClipExclusions)->Unit(benchmark::kMillisecond);

// Pictures that spend the player's whole work budget: fills of the whole device, and a line of
// 500 characters again and again.
void BM_PlayUntilTheBudgetIsSpent(benchmark::State& state) {
    EmfBuilder emf(kSide, kSide, 8);
    emf.Add(EMR_CREATEBRUSHINDIRECT, {1, 0, RGB(0, 200, 0), 0}).Add(EMR_SELECTOBJECT, {1});
    emf.AddFont(2, -12, u"DejaVu Sans").Add(EMR_SELECTOBJECT, {2});
    // The first argument picks rectangles (0) or text (otherwise), the second is the number of
    // characters; for rectangles the line is empty and not drawn.
    const std::u16string line(size_t(state.range(1)), u'W');
    // Text positions step down by 10 to 990 and start again at 0 when i reaches 100.
    for (int i = 0; i < 10000; ++i) {
        if (state.range(0) == 0)
            emf.Add(EMR_RECTANGLE, {0, 0, kSide, kSide});
        else
            emf.AddText(0, 10 * (i % 100), line);
    }
    PlayOnto(state, EnhMetafile(emf.Finish()));
}
BENCHMARK(BM_PlayUntilTheBudgetIsSpent)
    ->Args({0, 0})
    ->Args({1, 50})
    ->Args({1, 500})
    ->Unit(benchmark::kMillisecond);

// The primitives drawn in the same order, pens, brushes and colours changing as in the metafile.
template <typename DrawText> void DrawDirect(QImage& image, DrawText drawText) {
    // Both callers have built the scene beforehand, so its construction does not fall into their
    // timed loops.
    const Scene& s = TheScene();
    const QPen pens[] = {QPen(QColor(0, 0, 160), 1), QPen(QColor(160, 0, 0), 3)};
    const QBrush brushes[] = {QBrush(QColor(0, 200, 0)), QBrush(QColor(200, 200, 0))};
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < kShapes; ++i) {
        painter.setPen(pens[i % 2]);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(s.lines[size_t(i)]);
        painter.setPen(Qt::black);
        painter.setBrush(brushes[i % 2]);
        painter.drawPolygon(s.polygons[size_t(i)]);
        // The callback may change pen and font: the pen is set again before the next polyline.
        drawText(painter, i);
    }
}

void BM_DirectSameOutlines(benchmark::State& state) {
    const Scene& s = TheScene();
    // A negative height asks for a character height rather than a cell height; -14 and -20 match
    // the AddFont calls in TheScene.
    LOGFONTA small{-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"};
    LOGFONTA large{-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"};
    const std::shared_ptr<const TextFace> faces[] = {TextFace::Create(small),
                                                     TextFace::Create(large)};
    std::vector<QPainterPath> outlines;
    for (int i = 0; i < kShapes; ++i) {
        const auto& face = faces[i % 2];
        // textAt marks the top of the text while the outline is placed by its baseline, so the
        // ascent is added.
        outlines.push_back(face->Outline(s.textAt[size_t(i)] + QPointF(0, face->Metrics().tmAscent),
                                         s.texts[size_t(i)]));
    }
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state)
        DrawDirect(image, [&](QPainter& painter, int i) {
            painter.fillPath(outlines[size_t(i)], Qt::black);
        });
}
BENCHMARK(BM_DirectSameOutlines)->Unit(benchmark::kMillisecond);

void BM_DirectQtText(benchmark::State& state) {
    // QGuiApplication keeps references to argc and argv, so these must live as long as it does.
    static int argc = 1;
    static char name[] = "bench_emf_play";
    static char* argv[] = {name, nullptr};
    // A process may hold one application object, and this function can be entered more than once.
    if (!QGuiApplication::instance()) {
        // The platform is chosen when the application is constructed, so this must be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    const Scene& s = TheScene();
    QFont fonts[] = {QFont("DejaVu Sans"), QFont("Liberation Sans")};
    fonts[0].setPixelSize(14);
    fonts[1].setPixelSize(20);
    std::vector<QString> texts;
    for (const auto& text : s.texts)
        texts.push_back(QString::fromUtf16(text.data(), qsizetype(text.size())));
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state)
        DrawDirect(image, [&](QPainter& painter, int i) {
            painter.setFont(fonts[i % 2]);
            painter.setPen(Qt::black);
            // drawText takes the baseline, set here one pixel size below textAt: 14 for even i, 20
            // for odd.
            painter.drawText(s.textAt[size_t(i)] + QPointF(0, 14 + 6 * (i % 2)), texts[size_t(i)]);
        });
}
BENCHMARK(BM_DirectQtText)->Unit(benchmark::kMillisecond);

// A 500 x 500 24-bit bitmap stretched over the device through an exclusive-or, `count` times:
// ten fit the work budget, 300 spend it (about 130 are drawn). Against QPainter drawing the same
// image through the same operation ten times.
QImage TransferBitmap(std::vector<uint8_t>& info, std::vector<uint8_t>& bits) {
    constexpr int kBitmap = 500;
    // A 40-byte BITMAPINFOHEADER as words; the fourth packs one plane in the low half and 24 bits
    // per pixel in the high half.
    const uint32_t header[10] = {40, kBitmap, kBitmap, 1 | (24u << 16), 0, 0, 0, 0, 0, 0};
    info.assign(reinterpret_cast<const uint8_t*>(header),
                reinterpret_cast<const uint8_t*>(header) + 40);
    bits.assign(size_t(kBitmap) * kBitmap * 3, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = uint8_t(i * 7);
    QImage image(kBitmap, kBitmap, QImage::Format_RGB32);
    for (int y = 0; y < kBitmap; ++y)
        for (int x = 0; x < kBitmap; ++x) {
            // Rows are bottom-up: y = 0 reads row 499, at byte 748,500. Pixels are stored blue,
            // green, red, hence p[2] first in qRgb.
            const uint8_t* p = bits.data() + (size_t(kBitmap - 1 - y) * kBitmap + size_t(x)) * 3;
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return image;
}

void BM_PlayTransfers(benchmark::State& state) {
    std::vector<uint8_t> info, bits;
    TransferBitmap(info, bits);
    constexpr uint32_t kSrcInvert = 0x00660046;
    // Offsets count from the record start: 8 bytes of type and size plus the 18 fields below make
    // 80, and the 40-byte header puts the bits at 120. Adding a field or swapping the inserts
    // below would break both.
    const uint32_t infoAt = 8 + 72, bitsAt = infoAt + uint32_t(info.size());
    const std::vector<uint32_t> fields = {
        0, 0,          0,     0,    0, 0, 0, 0, 500, 500, infoAt, 40, bitsAt, uint32_t(bits.size()),
        0, kSrcInvert, kSide, kSide};
    std::vector<uint8_t> payload(fields.size() * 4);
    std::memcpy(payload.data(), fields.data(), payload.size());
    payload.insert(payload.end(), info.begin(), info.end());
    payload.insert(payload.end(), bits.begin(), bits.end());
    EmfBuilder emf(kSide, kSide, 8);
    for (int64_t i = 0; i < state.range(0); ++i)
        emf.AddRaw(EMR_STRETCHDIBITS, payload);
    PlayOnto(state, EnhMetafile(emf.Finish()));
}
BENCHMARK(BM_PlayTransfers)->Arg(10)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_DirectTransfers(benchmark::State& state) {
    std::vector<uint8_t> info, bits;
    const QImage bitmap = TransferBitmap(info, bits);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Source XOR destination, the same operation as kSrcInvert.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (int i = 0; i < 10; ++i)
            painter.drawImage(QRectF(0, 0, kSide, kSide), bitmap);
    }
}
BENCHMARK(BM_DirectTransfers)->Unit(benchmark::kMillisecond);

} // namespace
