#include "app/account/auth/screens/views/stay_signed_in_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "app/account/auth/screens/views/auth_checkbox.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/focus_marks.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

StaySignedInRow::StaySignedInRow(bool checked, std::function<void(bool)> changed, QWidget* parent)
    : QWidget(parent), changed_(std::move(changed)) {
  auto* across = new QHBoxLayout(this);
  across->setContentsMargins(0, 2, 0, 2);
  across->setSpacing(8);
  box_ = new AuthCheckbox(checked);
  auto* words = new QLabel(QStringLiteral("Stay signed in"));
  words->setFont(themeFont(FontFace::body, 400, 12));
  words->setStyleSheet(QStringLiteral("color: %1;").arg(paletteOf(this).preset.textSecondary.name()));
  across->addWidget(box_);
  across->addWidget(words);
  across->addStretch(1);
  setCursor(Qt::PointingHandCursor);
  box_->setProperty(kFocusMarkRadius, 4);
  activateByKeys(box_, [this] {
    if (changed_) changed_(!box_->isChecked());
  }, ActivationKeys::space);
}

void StaySignedInRow::setChecked(bool checked) { box_->setChecked(checked); }

void StaySignedInRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (changed_) changed_(!box_->isChecked());
}

}  // namespace velmora
