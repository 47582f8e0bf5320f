#include "runner/windows/window_geometry.h"

namespace velmora::runner {

PhysicalRect physicalWindowRect(LogicalPoint origin, LogicalSize size, unsigned dpi) {
  const double scale = static_cast<double>(dpi) / baseDpi;
  const auto scaled = [scale](int logical) { return static_cast<int>(logical * scale); };
  return {scaled(origin.x), scaled(origin.y), scaled(size.width), scaled(size.height)};
}

LogicalSize physicalMinimumSize(unsigned dpi) {
  const PhysicalRect scaled = physicalWindowRect({}, minimumWindowSize, dpi);
  return {scaled.width, scaled.height};
}

namespace {

struct Span {
  int start;
  int length;
};

Span fitSpan(Span wanted, Span available, int minimum) {
  const int availableEnd = available.start + available.length;
  if (wanted.start >= available.start && wanted.start + wanted.length <= availableEnd) return wanted;
  // The offset the window was meant to keep from the area's edge, kept on both sides once it has
  // to shrink, so that it does not touch the edges (nor a task bar).
  const bool startsInside = wanted.start > available.start && wanted.start < availableEnd;
  const int margin = startsInside ? wanted.start - available.start : 0;
  int length = wanted.length;
  if (length > available.length - 2 * margin) {
    length = available.length - 2 * margin;
    if (length < minimum) length = available.length < wanted.length ? available.length : wanted.length;
  }
  int start = wanted.start;
  if (start + length > availableEnd) start = availableEnd - length;
  if (start < available.start) start = available.start;
  return {start, length};
}

}  // namespace

PhysicalRect fitWindowRect(PhysicalRect wanted, PhysicalRect available, LogicalSize minimum) {
  const Span across = fitSpan({wanted.x, wanted.width}, {available.x, available.width}, minimum.width);
  const Span down = fitSpan({wanted.y, wanted.height}, {available.y, available.height}, minimum.height);
  return {across.start, down.start, across.length, down.length};
}

}  // namespace velmora::runner
