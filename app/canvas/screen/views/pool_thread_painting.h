#pragma once

#include <functional>

#include <QRect>

class QPainter;

namespace velmora {

// Paints `draw` (in the target painter's coordinates) into a picture of `area` on a thread of
// the global pool, then puts that picture onto `target`. The raster engine splits every large
// fill across that pool's threads and waits for them, unless it runs on one of them already: a
// frame of many long antialiased curves would cost thousands of such hand-offs on the window's
// thread. When no pool thread is free the picture is painted here.
void paintOnPoolThread(QPainter& target, const QRect& area, const std::function<void(QPainter&)>& draw);

}  // namespace velmora
