/*
 * Asks for one password or three, runs the caller's operation with them and stays open until it
 * succeeds or the user cancels. The primary button and Enter in a field start the same coroutine,
 * and busy_ lets one run through at a time. While the operation is awaited, both buttons are
 * disabled and the primary one turns a circle. A failure text brings the buttons back for another
 * try.
 */
#include "app/account/settings/profile/views/account_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "app/account/settings/profile/views/account_password_field.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/ui/widgets/slot_label.h"
#include "app/ui/widgets/text_link_button.h"

namespace velmora {

const QColor kAccountDangerRed = QColor(0xEF, 0x44, 0x44);

// The filled primary button: its label in white, or a turning white circle while busy.
class AccountDialogButton : public QAbstractButton {
 public:
  AccountDialogButton(const QString& label, PaletteColor fill, QWidget* parent = nullptr)
      : QAbstractButton(parent), fill_(std::move(fill)) {
    setText(label);
    setFixedHeight(38);
    setCursor(Qt::PointingHandCursor);
    turn_.setInterval(60);
    // Twelve steps of 30 degrees at 60 ms each make a full turn in about 0.72 s; the modulo keeps
    // the angle between 0 and 330.
    connect(&turn_, &QTimer::timeout, this, [this] {
      angle_ = (angle_ + 30) % 360;
      update();
    });
  }
  void setBusy(bool busy) {
    busy_ = busy;
    busy ? turn_.start() : turn_.stop();
    update();
  }
  bool showsProgress() const { return busy_; }
  QSize sizeHint() const override {
    // The font must match the one in paintEvent, or the label may not fit. A label 30 px wide
    // gives 66 and is raised to 80; one of 60 px gives 96.
    const QFontMetrics metrics(themeFont(FontFace::body, 700, 12));
    return {std::max(metrics.horizontalAdvance(text()) + 36, 80), 38};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_(paletteOf(this));
    // A busy button is disabled too, yet keeps its full colour so the white circle stands out; the
    // fade is for a button disabled for another reason.
    if (!isEnabled() && !busy_) fill.setAlphaF(0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    if (busy_) {
      QRectF circle(0, 0, 15, 15);
      circle.moveCenter(QRectF(rect()).center());
      painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
      painter.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign makes
      // the circle turn clockwise. The span of 270 degrees leaves a quarter open, which makes the
      // turning visible. The inset of 1 px keeps the 2 px stroke inside the 15 px circle.
      painter.drawArc(circle.adjusted(1, 1, -1, -1), -angle_ * 16, 270 * 16);
      return;
    }
    painter.setPen(Qt::white);
    painter.setFont(themeFont(FontFace::body, 700, 12));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  PaletteColor fill_;
  QTimer turn_;
  int angle_ = 0;
  bool busy_ = false;
};

AccountDialog::AccountDialog(Mode mode, Operation operation, QWidget* parent)
    : QDialog(parent), mode_(mode), operation_(std::move(operation)) {
  const bool changing = mode == Mode::changePassword;
  setObjectName(QStringLiteral("accountDialog"));
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(kWidth);
  PanelShadow::attach(*this, kRadius);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 22, 24, 20);
  column->setSpacing(0);
  column->addWidget(new SlotLabel(changing ? QStringLiteral("Change password") : QStringLiteral("Delete account"),
                                  themeFont(FontFace::heading, 700, 15), slotColor(&ThemePreset::text)));
  column->addSpacing(6);
  column->addWidget(wrappedText(changing ? QStringLiteral("You will stay signed in on this device.")
                                         : QStringLiteral("Your boards, brainstorms and events stay on this computer "
                                                          "in a folder next to the new one. Nothing is erased."),
                                themeFont(FontFace::body, 400, 11.5), slotColor(&ThemePreset::textMuted)));
  column->addSpacing(16);
  // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle,
  // and the result is shown by the coroutine itself.
  const auto submit = [this] { static_cast<void>(submitAccountDialog()); };
  const QStringList labels = changing ? QStringList{QStringLiteral("Current password"), QStringLiteral("New password"),
                                                    QStringLiteral("Repeat new password")}
                                      : QStringList{QStringLiteral("Password")};
  // submitAccountDialog reads the fields by position: 0 is the current or only password, 1 the new
  // one, 2 its repetition. A new order here must be followed there. The list is still empty when
  // the first field is built, so that one gets the focus.
  for (const QString& label : labels) {
    if (!fields_.isEmpty()) column->addSpacing(10);
    auto* field = new AccountPasswordField(label, fields_.isEmpty(), submit);
    fields_.append(field);
    column->addWidget(field);
  }

  error_ = new QLabel;
  error_->setWordWrap(true);
  error_->setFont(themeFont(FontFace::body, 400, 11.5));
  QPalette red = error_->palette();
  red.setColor(QPalette::WindowText, kAccountDangerRed);
  error_->setPalette(red);
  error_->hide();
  column->addSpacing(10);
  column->addWidget(error_);
  column->addSpacing(18);

  cancel_ = new TextLinkButton(QStringLiteral("Cancel"), false);
  cancel_->setCursor(Qt::PointingHandCursor);
  connect(cancel_, &QAbstractButton::clicked, this, &AccountDialog::cancelDialog);
  // The accent is given as a function that paintEvent calls with the current palette, so a theme
  // change shows at the next repaint; the red stays the same in each theme.
  primary_ = new AccountDialogButton(changing ? QStringLiteral("Save") : QStringLiteral("Delete"),
                                     changing ? PaletteColor([](const ThemePalette& p) { return resolveAccentColor(p); })
                                              : fixedColor(kAccountDangerRed));
  connect(primary_, &QAbstractButton::clicked, this, submit);
  auto* buttons = new QHBoxLayout;
  // 4 px between the buttons plus the 8 px a text button keeps around its label, which this
  // bare label button does not draw.
  buttons->setSpacing(12);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(primary_);
  column->addLayout(buttons);
}

std::optional<QString> AccountDialog::error() const {
  // isHidden tells whether the label itself was hidden, so the answer is right even before the
  // dialog is on screen, when isVisible would be false.
  if (error_->isHidden()) return std::nullopt;
  return error_->text();
}

QAbstractButton* AccountDialog::primaryButton() const { return primary_; }
QAbstractButton* AccountDialog::cancelButton() const { return cancel_; }

void AccountDialog::setBusy(bool busy) {
  busy_ = busy;
  primary_->setBusy(busy);
  primary_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  // Emitted last, so listeners find the flag and both buttons already in the new state.
  emit busyChanged(busy);
}

void AccountDialog::setError(std::optional<QString> text) {
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
  // A hidden label takes no room in the layout, so the height has to follow each time the text
  // comes or goes.
  adjustSize();
}

QCoro::Task<> AccountDialog::submitAccountDialog() {
  if (busy_) co_return;
  const bool changing = mode_ == Mode::changePassword;
  // The mode is tested first because a deletion has a single field, and positions 1 and 2 would be
  // out of range.
  if (changing && fields_.at(1)->text() != fields_.at(2)->text()) {
    setError(QStringLiteral("The two passwords do not match."));
    co_return;
  }
  setBusy(true);
  setError(std::nullopt);
  // Both texts are copied before the wait, so later typing does not change what the operation
  // receives.
  const std::string first = fields_.at(0)->text().toStdString();
  const std::string newPassword = changing ? fields_.at(1)->text().toStdString() : std::string();
  QPointer<AccountDialog> self(this);
  const std::optional<std::string> failure = co_await operation_(first, newPassword);
  // The dialog may have been deleted or closed during the wait. The pointer is tested first, since
  // isVisible needs a living object.
  if (self.isNull() || !isVisible()) co_return;
  if (!failure) {
    accept();
    co_return;
  }
  setBusy(false);
  setError(QString::fromStdString(*failure));
}

void AccountDialog::cancelDialog() { reject(); }

void AccountDialog::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.borderStrong, 1));
  painter.setBrush(palette.preset.surface);
  // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp and inside
  // the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  paintOutlineDecoration(painter, QRectF(rect()), outlineDecoration(palette, kRadius));
}

AccountDialog* showAccountDialog(QWidget* context, AccountDialog::Mode mode, AccountDialog::Operation operation) {
  auto* dialog = new AccountDialog(mode, std::move(operation));
  showBlurredDialog(context, dialog, true);
  return dialog;
}

}  // namespace velmora
