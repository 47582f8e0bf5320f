#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/data/records/space.h"
#include "app/data/records/space_member.h"

class QScrollArea;
class QVBoxLayout;

namespace velmora {

class AvatarImages;

// The members that match the "@" word being typed, one row each, the first marked "enter".
// Takes no space while the list is empty; at most 168 px high, then it scrolls.
class MentionSuggestions : public QWidget {
  Q_OBJECT

 public:
  // `pictures` gives the rows' avatars their server pictures.
  MentionSuggestions(std::shared_ptr<AvatarImages> pictures, std::function<void(const QString& name)> onPick,
                     QWidget* parent = nullptr);

  void setCandidates(const std::vector<SpaceMember>& candidates, const std::optional<Space>& activeSpace);
  QStringList names() const;
  // The row of a candidate, for pointer input.
  QWidget* row(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<AvatarImages> pictures_;
  std::function<void(const QString&)> onPick_;
  QScrollArea* scroll_;
  QWidget* rows_;
  QVBoxLayout* layout_;
  QStringList names_;
};

}  // namespace velmora
