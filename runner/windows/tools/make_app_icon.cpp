// Writes the program's icon file: the logo mark on a dark rounded square, at each size that the
// executable carries, as 32-bit images. Built and run on the build machine.
//
//   make_app_icon <output.ico>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

struct Colour {
  double r, g, b;
};

constexpr Colour background{0x14, 0x14, 0x14};
constexpr Colour markColour{0xF2, 0xF2, 0xF2};
constexpr Colour accentColour{0x87, 0x5A, 0xFF};

constexpr std::array<int, 6> iconSizes{16, 32, 48, 64, 128, 256};

// The mark fills this share of the icon; the rest is the rounded square's margin.
constexpr double markShare = 0.8;
constexpr double backgroundCornerShare = 0.22;

struct Vec {
  double x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::sqrt(dot(a, a)); }

// Signed distance from p to a square of half side `half` centred at the origin whose corners are
// rounded with `radius` (negative inside).
double roundedSquareDistance(Vec p, double half, double radius) {
  const Vec q{std::abs(p.x) - half + radius, std::abs(p.y) - half + radius};
  const Vec outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
  return length(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
}

double segmentDistance(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - (a + ab * t));
}

// The logo mark: four nodes on a diamond, joined at their facing corners; lengths on a grid of
// 213 units of the mark's side.
class LogoMark {
 public:
  LogoMark(Vec centre, double side)
      : half_(side * 19.25 / 213),
        lineWidth_(std::max(side * 5.25 / 213, 1.2)),
        nodeWidth_(std::max(side * 7.5 / 213, 1.6)),
        cornerRadius_(side * 6.5 / 213) {
    const double g = side * 83.5 / 213;
    top_ = centre + Vec{0, -g};
    left_ = centre + Vec{-g, 0};
    right_ = centre + Vec{g, 0};
    bottom_ = centre + Vec{0, g};
  }

  // The colour of the mark at p, or none where the mark leaves the point free.
  const Colour* colourAt(Vec p) const {
    // Nodes lie over the lines; the right node is the accent.
    if (onNode(p, right_)) return &accentColour;
    if (onNode(p, top_) || onNode(p, left_) || onNode(p, bottom_)) return &markColour;
    const double e = half_;
    const std::array<std::array<Vec, 2>, 4> lines{{
        {top_ + Vec{-e, e}, left_ + Vec{e, -e}},
        {top_ + Vec{e, e}, right_ + Vec{-e, -e}},
        {left_ + Vec{e, e}, bottom_ + Vec{-e, -e}},
        {right_ + Vec{-e, e}, bottom_ + Vec{e, -e}},
    }};
    for (const auto& line : lines) {
      if (segmentDistance(p, line[0], line[1]) <= lineWidth_ / 2) return &markColour;
    }
    return nullptr;
  }

 private:
  bool onNode(Vec p, Vec centre) const {
    return std::abs(roundedSquareDistance(p - centre, half_, cornerRadius_)) <= nodeWidth_ / 2;
  }

  double half_, lineWidth_, nodeWidth_, cornerRadius_;
  Vec top_{}, left_{}, right_{}, bottom_{};
};

// Premultiplied RGBA, rows from the top.
std::vector<std::array<double, 4>> drawIcon(int size) {
  constexpr int samples = 8;
  const Vec centre{size / 2.0, size / 2.0};
  const LogoMark mark(centre, size * markShare);
  const double backgroundHalf = size / 2.0;
  const double backgroundRadius = size * backgroundCornerShare;

  std::vector<std::array<double, 4>> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 4> sum{0, 0, 0, 0};
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const Vec p{x + (sx + 0.5) / samples, y + (sy + 0.5) / samples};
          if (roundedSquareDistance(p - centre, backgroundHalf, backgroundRadius) > 0) continue;
          const Colour* colour = mark.colourAt(p);
          if (colour == nullptr) colour = &background;
          sum[0] += colour->r;
          sum[1] += colour->g;
          sum[2] += colour->b;
          sum[3] += 255;
        }
      }
      for (double& channel : sum) channel /= samples * samples;
      pixels[static_cast<std::size_t>(y) * size + x] = sum;
    }
  }
  return pixels;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

std::uint8_t toByte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// One icon image: a bitmap header of twice the height (colour rows, then the mask rows), the
// colour rows bottom-up as BGRA with straight alpha, and the 1-bit mask (1 = transparent).
std::vector<std::uint8_t> iconImage(int size) {
  const auto pixels = drawIcon(size);
  const int maskRowBytes = (size + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  put32(out, 40);
  put32(out, size);
  put32(out, size * 2);
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);
  put32(out, size * size * 4 + maskRowBytes * size);
  for (int i = 0; i < 4; ++i) put32(out, 0);

  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const auto& p = pixels[static_cast<std::size_t>(y) * size + x];
      const double alpha = p[3];
      const auto straight = [alpha](double channel) {
        return alpha > 0 ? toByte(channel * 255 / alpha) : std::uint8_t{0};
      };
      out.push_back(straight(p[2]));
      out.push_back(straight(p[1]));
      out.push_back(straight(p[0]));
      out.push_back(toByte(alpha));
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRowBytes), 0);
    for (int x = 0; x < size; ++x) {
      if (toByte(pixels[static_cast<std::size_t>(y) * size + x][3]) == 0) {
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.ico>\n", argv[0]);
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> images;
  for (const int size : iconSizes) images.push_back(iconImage(size));

  std::vector<std::uint8_t> file;
  put16(file, 0);
  put16(file, 1);
  put16(file, static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = iconSizes[i];
    // 256 is written as 0 in the one-byte fields.
    file.push_back(static_cast<std::uint8_t>(size % 256));
    file.push_back(static_cast<std::uint8_t>(size % 256));
    file.push_back(0);
    file.push_back(0);
    put16(file, 1);
    put16(file, 32);
    put32(file, static_cast<std::uint32_t>(images[i].size()));
    put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
