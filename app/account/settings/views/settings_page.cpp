#include "app/account/settings/views/settings_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/account/settings/views/settings_style.h"

namespace velmora {

SettingsPage::SettingsPage(const QString& title, const QString& subtitle,
                           const QList<QWidget*>& headerActions, const QList<QWidget*>& children,
                           QWidget* parent)
    : QWidget(parent) {
  const SettingsPalette& palette = settingsPalette();

  auto* header = new QHBoxLayout;
  header->setContentsMargins(32, 28, 32, 0);
  header->setSpacing(0);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  title_ = new QLabel(title);
  title_->setFont(headingFont(20, 700));
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.text.name()));
  title_->setTextFormat(Qt::PlainText);
  auto* subtitleLabel = new QLabel(subtitle);
  subtitleLabel->setFont(bodyFont(12.5));
  subtitleLabel->setWordWrap(true);
  subtitleLabel->setTextFormat(Qt::PlainText);
  subtitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
  titles->addWidget(title_);
  titles->addWidget(subtitleLabel);
  header->addLayout(titles, 1);
  for (QWidget* action : headerActions) header->addWidget(action, 0, Qt::AlignVCenter);

  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("settingsColumn"));
  column->setStyleSheet(QStringLiteral("#settingsColumn { background: transparent; }"));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(32, 24, 32, 32);
  columnLayout->setSpacing(24);
  for (QWidget* child : children) columnLayout->addWidget(child);
  columnLayout->addStretch(1);

  scrollArea_ = new QScrollArea;
  scrollArea_->setWidget(column);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea_->viewport()->setAutoFillBackground(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(header);
  layout->addWidget(scrollArea_, 1);
}

}  // namespace velmora
