/*
 * Shows a vertical list of members and hands the picked name back through a callback.
 * setCandidates() drops the old rows and builds a new one for each member. A left click on a row
 * queues the callback instead of running it on the spot. The names are stored in the order of the
 * rows, so one index fits both names() and row(). The widget starts hidden and grows with its rows
 * up to a cap, past which the scroll area takes over.
 */
#include "app/boards/detail/views/mention_suggestions.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include "app/model/colours/member_color.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/avatar.h"
#include "app/ui/widgets/hover_aware_widget.h"
#include "app/ui/widgets/layout_emptying.h"

namespace velmora {

namespace {

constexpr int kMaxHeight = 168;
constexpr int kRowHeight = 32;

// Paints a background only while hovered; otherwise the fill drawn by MentionSuggestions shows
// through.
class SuggestionRow : public HoverAwareWidget {
 public:
  SuggestionRow(const SpaceMember& member, const std::optional<Space>& activeSpace, bool first,
                const std::shared_ptr<AvatarImages>& pictures, std::function<void()> onClick)
      : onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kRowHeight);
    // The member colour is looked up in a space, so without an active one the avatar falls back to
    // a neutral palette colour.
    const QColor background =
        activeSpace ? mutedMemberColor(memberColor(*activeSpace, member.id())) : paletteOf().preset.subtle;
    std::optional<QString> avatar;
    if (member.avatar()) avatar = QString::fromStdString(*member.avatar());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    auto* picture = new Avatar(QString::fromStdString(member.name()), QString::fromStdString(member.email()), avatar,
                               QString::fromStdString(member.id()), background, Qt::white, 20);
    picture->setServerPictures(pictures);
    row->addWidget(picture);
    row->addSpacing(10);
    row->addWidget(new SlotLabel(QString::fromStdString(member.name()), bodyFont(12), slotColor(&ThemePreset::text)));
    row->addStretch(1);
    if (first) {
      row->addWidget(
          new SlotLabel("enter", themeFont(FontFace::heading, 400, 9.5), slotColor(&ThemePreset::textMuted)));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!isHovered()) return;
    QPainter painter(this);
    painter.fillRect(rect(), paletteOf(this).preset.raisedStrong);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release has to land inside the row, so dragging off it before letting go cancels the
    // pick.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

MentionSuggestions::MentionSuggestions(std::shared_ptr<AvatarImages> pictures,
                                       std::function<void(const QString&)> onPick, QWidget* parent)
    : QWidget(parent), pictures_(std::move(pictures)), onPick_(std::move(onPick)), scroll_(new QScrollArea), rows_(new QWidget) {
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 1, 0, 0);  // room for the line along the top
  frame->addWidget(scroll_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keeps the scroll area and its content see-through, or they would cover the fill that
  // paintEvent() draws.
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  layout_ = new QVBoxLayout(rows_);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  scroll_->setWidget(rows_);
  hide();
}

void MentionSuggestions::setCandidates(const std::vector<SpaceMember>& candidates,
                                       const std::optional<Space>& activeSpace) {
  emptyLayout(*layout_, LeavingWidgets::deleted);
  names_.clear();
  for (const SpaceMember& member : candidates) {
    const QString name = QString::fromStdString(member.name());
    names_ << name;
    // The name has just been added, so the count is 1 for the first row alone, which gets the
    // "enter" hint. The closure copies the name and needs nothing from the candidates later.
    layout_->addWidget(new SuggestionRow(member, activeSpace, names_.size() == 1, pictures_, [this, name] {
      // The pick rebuilds this list, so it runs after the click has been handled.
      QMetaObject::invokeMethod(this, [this, name] { onPick_(name); }, Qt::QueuedConnection);
    }));
  }
  setVisible(!candidates.empty());
  // The extra pixel is the line along the top: 3 rows give 97 px and 5 give 161, while 6 would
  // need 193 and are capped at 168.
  setFixedHeight(std::min(kMaxHeight, static_cast<int>(candidates.size()) * kRowHeight + 1));
}

QStringList MentionSuggestions::names() const { return names_; }

QWidget* MentionSuggestions::row(int index) const {
  // The layout returns null for an index outside the list, and so does this method.
  QLayoutItem* item = layout_->itemAt(index);
  return item ? item->widget() : nullptr;
}

void MentionSuggestions::paintEvent(QPaintEvent*) {
  const ThemePreset& preset = paletteOf(this).preset;
  QPainter painter(this);
  painter.fillRect(rect(), preset.raised);
  painter.fillRect(QRect(0, 0, width(), 1), preset.border);
}

}  // namespace velmora
