#include "app/account/auth/screens/views/auth_screen_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"

namespace velmora {

QLabel* makeAuthScreenLabel(const QString& text, FontFace face, int weight, qreal size, AuthLabelShape shape) {
  auto* label = new QLabel(text);
  label->setFont(themeFont(face, weight, size));
  if (shape == AuthLabelShape::centred) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
  }
  return label;
}

AuthScreenPage::AuthScreenPage(int maximumColumnWidth, QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  // No Tab stop of its own: the column follows the focused control (Tab scrolls it into view).
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page colour comes from this widget's own paint, under the transparent scroll area.
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll_);

  auto* centring = new QWidget;
  centring->setAutoFillBackground(false);
  auto* rows = new QVBoxLayout(centring);
  rows->setContentsMargins(24, 32, 24, 32);
  rows->addStretch(1);
  auto* across = new QHBoxLayout;
  across->addStretch(1);
  column_ = new QWidget;
  column_->setObjectName(QStringLiteral("authColumn"));
  column_->setMaximumWidth(maximumColumnWidth);
  column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  across->addWidget(column_, 100);
  across->addStretch(1);
  rows->addLayout(across);
  rows->addStretch(1);
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(0, 0, 0, 0);
  columnLayout_->setSpacing(12);
  scroll_->setWidget(centring);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, qOverload<>(&QWidget::update));
}

void AuthScreenPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

}  // namespace velmora
