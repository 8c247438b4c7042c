#pragma once

// The node marks of the vector editors: 8 by 8 pixel images, each node kind as a pair (its plain
// image, then its image for a locked node), index 0 left empty. Pixels less than half opaque are
// left out when an image is drawn.

#include <QImage>

#include <vector>

class TDNodeImageList {
public:
    static constexpr int kImageSize = 8;

    // Appends an image (cut or padded to 8 by 8, made ARGB32) and answers its index.
    int Add(const QImage& image);
    int Count() const { return int(images_.size()); }
    // Null for an index outside the list.
    const QImage* Image(int index) const;

    // The program's node marks for the kinds 1 (node, frame handle), 3 (handle of a proportional
    // resize), 5 (control point, text origin), 7 (first point), 9 (last point) and 11 (centre),
    // each followed by its locked image; the point sits at pixel (3, 3).
    static TDNodeImageList Standard();

private:
    std::vector<QImage> images_;
};
