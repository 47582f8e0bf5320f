#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace velmora {

class ElidedLabel;

// One section of a settings page: a bold title (with an optional badge chip after it and an
// optional muted description below), 12 px, then the content.
class SettingsSectionBlock : public QWidget {
  Q_OBJECT

 public:
  struct Header {
    QString title;
    std::optional<QString> description{};
    std::optional<QColor> titleColor{};
    std::optional<QString> badge{};
  };

  SettingsSectionBlock(Header header, QWidget* content, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }

 private:
  QWidget* content_;
};

// The small accent chip with bold spaced text ("BETA"): accent at 12 % alpha behind the text.
class BadgeChip : public QWidget {
  Q_OBJECT

 public:
  struct Look {
    qreal fontSize;
    qreal letterSpacing;
    qreal radius;
    int horizontalPadding;
    int verticalPadding;
  };
  BadgeChip(const QString& text, Look look, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  Look look_;
};

}  // namespace velmora
