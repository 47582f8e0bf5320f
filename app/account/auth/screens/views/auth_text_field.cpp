#include "app/account/auth/screens/views/auth_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

namespace {

constexpr int kAuthFieldIconSlot = 42;
constexpr int kAuthFieldHeight = 44;
constexpr qreal kAuthFieldRadius = 8;

}  // namespace

// The filled, rounded box around the text; its border turns to the accent while the text has
// the focus.
class AuthTextField::Box : public QWidget {
 public:
  Box(icons::Icon icon, QWidget* parent) : QWidget(parent), icon_(icon) { setFixedHeight(kAuthFieldHeight); }

  void setFocused(bool focused) {
    focused_ = focused;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = focused_ ? 1.5 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(focused_ ? resolveAccentColor(palette) : palette.preset.border, border));
    painter.setBrush(palette.preset.field);
    painter.drawRoundedRect(box, kAuthFieldRadius, kAuthFieldRadius);
    drawIcon(painter, QRectF(0, 0, kAuthFieldIconSlot, height()), icon_,
             focused_ ? resolveAccentColor(palette) : palette.preset.textMuted, 16);
  }

 private:
  icons::Icon icon_;
  bool focused_ = false;
};

AuthTextField::AuthTextField(const QString& label, icons::Icon icon, Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(6);
  label_ = new QLabel(label);
  label_->setFont(themeFont(FontFace::body, 500, 13));
  rows->addWidget(label_);

  box_ = new Box(icon, this);
  auto* across = new QHBoxLayout(box_);
  across->setContentsMargins(kAuthFieldIconSlot, 0, 10, 0);
  across->setSpacing(6);
  edit_ = new QLineEdit;
  keepTextFieldPlain(edit_);
  edit_->setObjectName(label);
  edit_->setFrame(false);
  edit_->setFont(themeFont(FontFace::body, 400, 13));
  edit_->setAccessibleName(label);
  switch (options_.keyboard) {
    case Keyboard::email: edit_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase); break;
    case Keyboard::number: edit_->setInputMethodHints(Qt::ImhDigitsOnly); break;
    case Keyboard::text: break;
  }
  edit_->installEventFilter(this);
  across->addWidget(edit_, 1);
  rows->addWidget(box_);
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    if (options_.submit) options_.submit();
  });
  setHidden(options_.hidden);
  restyle();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &AuthTextField::restyle);
}

QString AuthTextField::text() const { return edit_->text(); }

void AuthTextField::clear() { edit_->clear(); }

void AuthTextField::setHidden(bool hidden) {
  options_.hidden = hidden;
  edit_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

void AuthTextField::setTrailingView(QWidget* view) { box_->layout()->addWidget(view); }

bool AuthTextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    box_->setFocused(event->type() == QEvent::FocusIn);
  }
  return QWidget::eventFilter(watched, event);
}

void AuthTextField::restyle() {
  const ThemePalette& palette = paletteOf(this);
  label_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textSecondary.name()));
  // U+2022: one bullet per hidden character, whatever the style would pick.
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; padding: 0;"
                                      " selection-background-color: %2; lineedit-password-character: 8226; }")
                           .arg(palette.preset.text.name(), resolveAccentColor(palette).name()));
  box_->update();
}

}  // namespace velmora
