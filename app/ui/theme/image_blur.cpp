/*
 * Blurs an image by averaging rows, then columns, in three passes. boxWidths turns sigma into
 * three window widths, and boxLine slides each window along one line at a cost that does not grow
 * with its width.
 */
#include "app/ui/theme/image_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora {

// Radius 0 gives exactly 0, not 0.5, so a shadow without blur stays sharp.
qreal blurSigmaForRadius(qreal radius) { return radius > 0 ? radius * 0.57735 + 0.5 : 0; }

namespace {

// Widths of three box filters whose sequence approximates a Gaussian of sigma.
std::array<int, 3> boxWidths(qreal sigma) {
  // For sigma 4 the ideal width is 8.06, so lower becomes 7 and upper 9; m rounds 1.5 to 2, which
  // gives the widths 7, 7 and 9.
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  // An odd window has a centre pixel, so the blur does not shift the image.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) /
                              (-4.0 * lower - 4));
  std::array<int, 3> widths{};
  for (int i = 0; i < 3; ++i) widths[static_cast<std::size_t>(i)] = i < m ? lower : upper;
  return widths;
}

// One box pass along a line of `count` pixels, `stride` apart, with edge pixels repeated; the
// result goes to `out` contiguously.
void boxLine(const std::uint32_t* in, std::uint32_t* out, int count, int stride, int radius) {
  std::array<int, 4> sum{};
  auto channel = [](std::uint32_t px, int c) { return static_cast<int>((px >> (8 * c)) & 0xFF); };
  auto at = [&](int i) { return in[static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride]; };
  // Fills the window as it stands one pixel before the line; the first step of the main loop then
  // moves it onto pixel 0.
  for (int i = -radius - 1; i < radius; ++i) {
    const std::uint32_t px = at(i);
    for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += channel(px, c);
  }
  const int width = 2 * radius + 1;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t enter = at(i + radius);
    const std::uint32_t leave = at(i - radius - 1);
    std::uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
      int& s = sum[static_cast<std::size_t>(c)];
      s += channel(enter, c) - channel(leave, c);
      // Adding half the width rounds to nearest. An average of bytes stays within a byte, so no
      // channel spills into the next.
      result |= static_cast<std::uint32_t>((s + width / 2) / width) << (8 * c);
    }
    out[i] = result;
  }
}

}  // namespace

void blurImage(QImage& image, qreal sigma) {
  if (sigma < 0.5 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  const int w = image.width();
  const int h = image.height();
  const int stride = image.bytesPerLine() / 4;
  // Fetched only after the conversion, which may replace the pixel buffer.
  auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  // One scratch line serves rows and columns, hence the longer side. boxLine cannot write in
  // place, because it still reads pixels it has already passed.
  std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
  for (int width : boxWidths(sigma)) {
    const int radius = (width - 1) / 2;
    // A window of one pixel changes nothing; at sigma 0.5 all three widths are 1.
    if (radius <= 0) continue;
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
      boxLine(row, line.data(), w, 1, radius);
      std::copy_n(line.data(), w, row);
    }
    for (int x = 0; x < w; ++x) {
      boxLine(pixels + x, line.data(), h, stride, radius);
      for (int y = 0; y < h; ++y) pixels[static_cast<std::ptrdiff_t>(y) * stride + x] = line[static_cast<std::size_t>(y)];
    }
  }
}

}  // namespace velmora
