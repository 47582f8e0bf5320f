/*
 * Lays out a section's heading row from left to right: icon, caption, a stretch that pushes the
 * rest to the right, and a remove button if a handler is given. The layout makes the header the
 * parent of these widgets.
 */
#include "app/boards/detail/views/detail_section_header.h"

#include <QHBoxLayout>

#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"

namespace velmora {

DetailSectionHeader::DetailSectionHeader(icons::Icon icon, const QString& caption, std::function<void()> onRemove,
                                         QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 10);
  row->setSpacing(0);
  row->addWidget(new GlyphView(icon, 14, slotColor(&ThemePreset::textMuted)), 0, Qt::AlignVCenter);
  row->addSpacing(8);
  row->addWidget(new SlotLabel(caption, bodyFont(12), slotColor(&ThemePreset::textMuted)), 0, Qt::AlignVCenter);
  row->addStretch(1);
  // An empty handler leaves remove_ null, so callers of removeButton() must check it.
  if (onRemove) {
    remove_ = new DetailIconButton(icons::close, "Remove");
    connect(remove_, &DetailIconButton::clicked, this, std::move(onRemove));
    row->addWidget(remove_, 0, Qt::AlignVCenter);
  }
}

}  // namespace velmora
