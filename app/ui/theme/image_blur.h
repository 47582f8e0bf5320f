#pragma once

#include <QImage>

namespace velmora {

// The Gaussian sigma of a shadow's blur radius (the usual radius-to-sigma rule of box shadows).
qreal blurSigmaForRadius(qreal radius);

// Blurs the image in place with a Gaussian of `sigma` device pixels in both directions,
// approximated by three box passes (fast enough for a whole window on every dialog open).
// Works on premultiplied ARGB; other formats are converted first.
void blurImage(QImage& image, qreal sigma);

}  // namespace velmora
