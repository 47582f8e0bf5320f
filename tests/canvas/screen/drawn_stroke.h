#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace velmora::testing {

// How the pointer waits at the end of a stroke: a mouse held still sends nothing, a hand on a
// pen or a touchpad trembles by a pixel.
enum class StrokeRest { still, tremble };

// A stroke as a user draws it through a widget: the path is walked with the speed of a hand
// (slow at both ends, fastest in the middle), each event at an integer position, with a smooth
// seeded wobble of up to `wobble` px and a jitter of up to `jitter` px drawn afresh for every
// event, then the pointer rests for `restMs` and is released.
struct DrawnStroke {
  std::vector<QPointF> path;  // the intended shape in widget pixels, densely sampled
  double wobble = 2;
  double jitter = 0;
  unsigned seed = 1;
  StrokeRest rest = StrokeRest::still;
  int restMs = 800;
  int eventMs = 8;            // a 125 Hz mouse
  double pixelsPerSecond = 500;
  // A busy event loop merges moves: only one of every `mergedMin` to `mergedMax` moves (drawn
  // afresh each time) reaches the page, the last ones before the rest perhaps never.
  int mergedMin = 1;
  int mergedMax = 1;
};

inline double pathLength(const std::vector<QPointF>& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += std::hypot(path[i].x() - path[i - 1].x(), path[i].y() - path[i - 1].y());
  return length;
}

inline QPointF pointAlong(const std::vector<QPointF>& path, double distance) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    const QPointF step = path[i] - path[i - 1];
    const double length = std::hypot(step.x(), step.y());
    if (distance <= length && length > 0) return path[i - 1] + step * (distance / length);
    distance -= length;
  }
  return path.back();
}

// The positions the pointer reports while drawing, before the rest.
inline std::vector<QPoint> strokeEvents(const DrawnStroke& stroke) {
  const double length = pathLength(stroke.path);
  const double seconds = std::max(length / stroke.pixelsPerSecond, 0.15);
  const int count = std::max(2, static_cast<int>(seconds * 1000 / stroke.eventMs));
  std::mt19937 random(stroke.seed);
  std::normal_distribution<double> kick(0, 0.35);
  std::uniform_real_distribution<double> shake(-stroke.jitter, stroke.jitter);
  QPointF wobble(0, 0);
  QPointF drift(0, 0);
  std::vector<QPoint> events;
  for (int i = 0; i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    // Minimum-jerk timing: a hand starts and stops gently.
    const double along = length * (t - std::sin(2 * std::numbers::pi * t) / (2 * std::numbers::pi));
    drift = drift * 0.9 + QPointF(kick(random), kick(random));
    wobble += drift;
    wobble.setX(std::clamp(wobble.x(), -stroke.wobble, stroke.wobble));
    wobble.setY(std::clamp(wobble.y(), -stroke.wobble, stroke.wobble));
    QPointF p = pointAlong(stroke.path, along) + wobble;
    if (stroke.jitter > 0) p += QPointF(shake(random), shake(random));
    const QPoint pixel(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    if (events.empty() || events.back() != pixel) events.push_back(pixel);
  }
  return events;
}

// Presses, moves, rests and releases on `widget`, waiting in real time between the events so
// the page's timers run as they would for a user. `beforeRelease` runs at the end of the rest.
// Returns how long (ms) the machine stalled the stroke before the rest: the longest time between
// two events, or how much longer than planned the moves took in all, whichever is more. A stall
// as long as a hold made the page see the pen held still, or the stroke drawn slowly, as it would
// for a user whose computer stalled.
inline qint64 drawStroke(QWidget* widget, const DrawnStroke& stroke, const std::function<void()>& beforeRelease = {}) {
  const std::vector<QPoint> events = strokeEvents(stroke);
  QElapsedTimer sinceEvent;
  QElapsedTimer moving;
  qint64 longestGap = 0;
  sinceEvent.start();
  moving.start();
  // QTest only stamps the events with the delay; the waits let the page's timers see it too.
  QTest::mousePress(widget, Qt::LeftButton, {}, events.front(), stroke.eventMs);
  std::mt19937 merging(stroke.seed);
  std::uniform_int_distribution<int> merged(stroke.mergedMin, stroke.mergedMax);
  int untilNext = merged(merging);
  int sinceLast = 0;
  for (std::size_t i = 1; i < events.size(); ++i) {
    QTest::qWait(stroke.eventMs);
    if (++sinceLast < untilNext) continue;
    QTest::mouseMove(widget, events[i], stroke.eventMs * sinceLast);
    longestGap = std::max(longestGap, sinceEvent.restart());
    sinceLast = 0;
    untilNext = merged(merging);
  }
  const qint64 planned = static_cast<qint64>(events.size() - 1) * stroke.eventMs;
  const qint64 overrun = moving.elapsed() - planned;
  const QPoint end = events.back();
  if (stroke.rest == StrokeRest::tremble) {
    for (int waited = 0, i = 1; waited < stroke.restMs; waited += 30, ++i) {
      QTest::qWait(30);
      QTest::mouseMove(widget, end + QPoint(i % 2, 0), 30);
    }
  } else {
    QTest::qWait(stroke.restMs);
  }
  if (beforeRelease) beforeRelease();
  QTest::mouseRelease(widget, Qt::LeftButton, {}, end, stroke.eventMs);
  return std::max(longestGap, overrun);
}

// Paths of the shapes, in widget pixels, sampled every pixel or so.

// A circle drawn clockwise on screen from `startDegrees`, through `sweepDegrees` (more than 360
// overshoots the start, less leaves a gap); `aspect` stretches it sideways into an oval.
inline std::vector<QPointF> circlePath(QPointF centre, double radius, double startDegrees, double sweepDegrees = 360,
                                       double aspect = 1) {
  std::vector<QPointF> path;
  const int steps = std::max(16, static_cast<int>(radius * std::abs(sweepDegrees) / 57));
  for (int i = 0; i <= steps; ++i) {
    const double a = (startDegrees + sweepDegrees * i / steps) * std::numbers::pi / 180;
    path.push_back(centre + QPointF(radius * aspect * std::cos(a), radius * std::sin(a)));
  }
  return path;
}

// A closed polygon through `vertices` from the first back to it, its corners rounded by about
// `rounding` px as a hand rounds them.
inline std::vector<QPointF> polygonPath(std::vector<QPointF> vertices, double rounding = 5) {
  vertices.push_back(vertices.front());
  std::vector<QPointF> dense;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const QPointF a = vertices[i - 1];
    const QPointF b = vertices[i];
    const int steps = std::max(1, static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y())));
    for (int s = 0; s < steps; ++s) dense.push_back(a + (b - a) * (static_cast<double>(s) / steps));
  }
  dense.push_back(vertices.back());
  const int half = static_cast<int>(rounding);
  std::vector<QPointF> rounded;
  const int n = static_cast<int>(dense.size());
  for (int i = 0; i < n; ++i) {
    QPointF sum(0, 0);
    int count = 0;
    for (int j = std::max(0, i - half); j <= std::min(n - 1, i + half); ++j, ++count) sum += dense[j];
    rounded.push_back(sum / count);
  }
  return rounded;
}

inline std::vector<QPointF> regularPolygon(QPointF centre, double radius, int sides, double startDegrees) {
  std::vector<QPointF> vertices;
  for (int i = 0; i < sides; ++i) {
    const double a = (startDegrees + 360.0 * i / sides) * std::numbers::pi / 180;
    vertices.push_back(centre + QPointF(radius * std::cos(a), radius * std::sin(a)));
  }
  return vertices;
}

}  // namespace velmora::testing
