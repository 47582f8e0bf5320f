/*
 * Animates a widget's height between nothing and the full height of the placeholder inside it.
 * Each step calls updateGeometry(), so the surrounding layout asks for sizeHint again and moves
 * its neighbours.
 */
#include "app/weekplan/screen/views/drop_gap.h"

#include <cmath>

#include "app/weekplan/screen/views/drop_placeholder.h"

namespace velmora {

DropGap::DropGap(QWidget* parent)
    : QWidget(parent),
      placeholder_(new DropPlaceholder({}, this)),
      openness_(this, 180, cubicCurve(0.215, 0.61, 0.355, 1.0), 0.0, [this] { updateGeometry(); }) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DropGap::setOpen(bool open, const QStringList& titles) {
  // Titles are left alone on closing, so the boxes stay visible while the gap shrinks.
  if (open) placeholder_->setTitles(titles);
  open_ = open;
  openness_.animateTo(open ? 1.0 : 0.0);
  updateGeometry();
}

QSize DropGap::sizeHint() const {
  return {0, static_cast<int>(std::round(placeholder_->sizeHint().height() * openness_.value()))};
}

void DropGap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The placeholder keeps its full height whatever the gap's own.
  placeholder_->setGeometry(0, 0, width(), placeholder_->sizeHint().height());
}

}  // namespace velmora
