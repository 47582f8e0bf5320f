#pragma once

#include <QAbstractAnimation>
#include <QObject>

namespace velmora::testing {

// Moves every animation under `root` to its end at once, so a test sees the settled look without
// waiting for the clock.
inline void finishAnimations(QObject& root) {
  for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
    if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->totalDuration());
  }
}

}  // namespace velmora::testing
