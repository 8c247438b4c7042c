#pragma once

// The icon of an SVG picture that is read and drawn once for each size it is shown at. Qt's own
// SVG icon reads the picture through twice before it first draws it (once to check it, once to
// draw it), and again for each size. The picture keeps its proportions within the size asked;
// the disabled, active and selected looks are made from the drawn picture, as Qt makes them
// for any picture. It answers no sizes of its own, as a scalable picture does.

#include <QIcon>
#include <QString>

QIcon SvgPictureIcon(const QString& path);
