#pragma once

// Pages standing in for printers in the print tests: white images at a set resolution, the print
// context of such a page, and pixel probes.

#include "output/print/print_context.h"
#include "qt_gui_app.h"

#include <QImage>
#include <QPainter>

namespace test_support {

inline QImage PrinterPage(int width, int height, int dpi) {
    EnsureQGuiApplication();
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

// The context of a page whose physical size is given in millimetres (so that micrometres
// convert exactly in the tests).
inline PrintContext PageContext(QPainter* painter, int widthMm, int heightMm) {
    PrintContext context;
    context.Painter = painter;
    context.HorzRes = painter->device()->width();
    context.VertRes = painter->device()->height();
    context.HorzSize = widthMm * 1000;
    context.VertSize = heightMm * 1000;
    return context;
}

inline bool IsInk(const QImage& image, int x, int y) {
    return image.pixel(x, y) != qRgb(255, 255, 255);
}

// The box of every pixel that is not white; empty for a white image.
inline QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace test_support
