/*
 * Holds small images of equal size by index and draws the standard set of node marks. An image's
 * index is simply its place in the order of the Add calls, so reordering them in Standard
 * renumbers the marks.
 */
#include "view/node_image_list.h"

#include <QPainter>

int TDNodeImageList::Add(const QImage& image) {
    QImage cell(kImageSize, kImageSize, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    // Copies pixels together with their alpha instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32));
    p.end();
    images_.push_back(cell);
    return Count() - 1;
}

const QImage* TDNodeImageList::Image(int index) const {
    // Points into the vector, so a later Add may leave the pointer dangling.
    return index >= 0 && index < Count() ? &images_[size_t(index)] : nullptr;
}

namespace {

enum class Mark { Square, Diamond, Cross, FirstPoint, LastPoint, Centre };

// A mark about pixel (3, 3) without antialiasing: black outline, white inside, or filled black
// for a locked node.
QImage DrawMark(Mark mark, bool locked) {
    QImage image(TDNodeImageList::kImageSize, TDNodeImageList::kImageSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(locked ? QBrush(Qt::black) : QBrush(Qt::white));
    switch (mark) {
    case Mark::Square:
        // The outline adds a pixel: size 6 covers pixels 0 to 6, which centres the mark on 3 and
        // leaves row and column 7 transparent.
        p.drawRect(0, 0, 6, 6);
        break;
    case Mark::Diamond: {
        const QPoint corners[] = {{3, 0}, {6, 3}, {3, 6}, {0, 3}};
        p.drawPolygon(corners, 4);
        break;
    }
    case Mark::Cross:
        p.drawLine(0, 3, 6, 3);
        p.drawLine(3, 0, 3, 6);
        // Lines ignore the brush, so a locked cross gets a block over pixels 2 to 4 instead.
        if (locked)
            p.drawRect(2, 2, 2, 2);
        break;
    case Mark::FirstPoint:
        p.drawRect(0, 0, 6, 6);
        p.fillRect(0, 0, 4, 4, Qt::black);
        break;
    case Mark::LastPoint:
        p.drawRect(0, 0, 6, 6);
        p.fillRect(3, 3, 4, 4, Qt::black);
        break;
    case Mark::Centre:
        p.drawEllipse(0, 0, 6, 6);
        p.drawPoint(3, 3);
        break;
    }
    p.end();
    return image;
}

} // namespace

TDNodeImageList TDNodeImageList::Standard() {
    TDNodeImageList list;
    list.Add(QImage()); // index 0: no mark
    // Counting marks from 0, mark k lands at 2k + 1 and its locked image at 2k + 2: Cross, k = 2,
    // has 5 and 6.
    for (Mark mark : {Mark::Square, Mark::Diamond, Mark::Cross, Mark::FirstPoint, Mark::LastPoint,
                      Mark::Centre}) {
        list.Add(DrawMark(mark, false));
        list.Add(DrawMark(mark, true));
    }
    return list;
}
