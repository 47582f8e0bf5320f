/*
 * Builds the shared dialog frame and drives its cycle of input, work and result. Enter and the
 * action button both lead to submit, which a subclass implements; it turns busy on, does its work
 * and passes the outcome to finishDialogOperation, which accepts or returns to input with an
 * error. The busy flag ties these together, as it blocks a second submit and sets the state of the
 * buttons and, if so configured, of the field.
 */
#include "app/sync/dialogs/views/space_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/sync/dialogs/views/space_dialog_button.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/slot_label.h"
#include "app/ui/widgets/text_link_button.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

namespace {

const QColor kSpaceDialogErrorRed(0xEF, 0x44, 0x44);
constexpr qreal kSpaceDialogRadius = 14;

// The one input: the field colour with a 1 px border that turns to the accent while focused.
class SpaceDialogField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The inner block ends this painter before the base class opens its own, since a widget can
      // have only one active painter at a time.
      const ThemePalette& palette = paletteOf(this);
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      const qreal width = hasFocus() ? 1.5 : 1.0;
      QColor fill = palette.preset.field;
      if (!isEnabled()) fill.setAlphaF(0.6);
      painter.setPen(QPen(hasFocus() ? resolveAccentColor(palette) : palette.preset.border, width));
      painter.setBrush(fill);
      // A pen is centred on its path, so the box is inset by half the width: 0.75 px for the
      // focused 1.5 px border, which keeps the stroke from being clipped.
      painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);
    }
    QLineEdit::paintEvent(event);
  }
};

}  // namespace

SpaceDialog::SpaceDialog(Setup setup, QWidget* parent) : QDialog(parent), setup_(std::move(setup)) {
  // Without this the corners outside the rounded box would be filled instead of see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(setup_.width);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 20, 22, 18);
  column->setSpacing(0);
  column->addWidget(new SlotLabel(setup_.title, themeFont(FontFace::heading, 600, 14.5), slotColor(&ThemePreset::text)));
  column->addSpacing(8);
  explanation_ = wrappedText(setup_.text, themeFont(FontFace::body, 400, 12), slotColor(&ThemePreset::textSecondary));
  column->addWidget(explanation_);
  column->addSpacing(16);

  // Created without a parent, like the other widgets here; adding it to the layout makes the
  // dialog its owner.
  field_ = new SpaceDialogField;
  keepTextFieldPlain(field_);
  field_->setPlaceholderText(setup_.hint);
  field_->setAccessibleName(setup_.hint);
  field_->setFont(themeFont(FontFace::body, 400, 12.5));
  field_->setFixedHeight(38);
  // The frame is off and the style sheets below make the background transparent, so the base class
  // adds the text without covering the box painted beneath it.
  field_->setFrame(false);
  field_->setTextMargins(10, 0, 10, 0);
  if (setup_.hiddenInput) {
    field_->setEchoMode(QLineEdit::Password);
    // The bullet, whatever the platform style would pick.
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; padding: 0; lineedit-password-character: 8226; }"));
  } else {
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; padding: 0; }"));
  }
  // The check matters where the field stays enabled while busy, because Enter still arrives there.
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    if (!busy_) submit();
  });
  column->addWidget(field_);

  if (setup_.hasErrorLine) {
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("spaceDialogError"));
    error_->setWordWrap(true);
    error_->setFont(themeFont(FontFace::body, 400, 11.5));
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, kSpaceDialogErrorRed);
    error_->setPalette(red);
    // Hidden explicitly, so showing the dialog does not show the empty line along with it.
    error_->hide();
    column->addSpacing(8);
    column->addWidget(error_);
  }
  column->addSpacing(18);

  cancel_ = new TextLinkButton(QStringLiteral("Cancel"), false);
  cancel_->setCursor(Qt::PointingHandCursor);
  connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
  action_ = new SpaceDialogButton(setup_.action);
  connect(action_, &QAbstractButton::clicked, this, [this] {
    if (!busy_) submit();
  });
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(action_);
  column->addLayout(buttons);
}

QAbstractButton* SpaceDialog::actionButton() const { return action_; }
QAbstractButton* SpaceDialog::cancelButton() const { return cancel_; }
QString SpaceDialog::explanation() const { return explanation_->text(); }
std::optional<QString> SpaceDialog::error() const {
  // isHidden asks about the label's own flag, so an error that was set counts even while the
  // dialog itself is not on screen.
  if (error_ == nullptr || error_->isHidden()) return std::nullopt;
  return error_->text();
}

// Disabling Cancel does not stop QDialog from rejecting on Escape, so a dialog can close while its
// work is still running.
void SpaceDialog::setBusy(bool busy) {
  busy_ = busy;
  action_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  action_->setShowsProgress(busy && setup_.progressWhileBusy);
  if (setup_.fieldDisabledWhileBusy) field_->setEnabled(!busy);
  // A field that was disabled lost the focus; the next try types on at once.
  if (!busy && isVisible()) field_->setFocus(Qt::OtherFocusReason);
}

void SpaceDialog::markDialogBusy() {
  setBusy(true);
  if (error_ != nullptr) error_->hide();
  // The width is fixed, so this takes back the height that a hidden error had used.
  adjustSize();
}

void SpaceDialog::showDialogError(const QString& text) {
  // Done even without an error line, so a failure always leaves the dialog ready for another try.
  setBusy(false);
  if (error_ != nullptr) {
    error_->setText(text);
    error_->show();
  }
  adjustSize();
}

void SpaceDialog::finishDialogOperation(const std::optional<std::string>& failure) {
  if (!failure) {
    accept();
  } else {
    showDialogError(QString::fromStdString(*failure));
  }
}

void SpaceDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Set at each show, so the field gets the text colours of the theme in force at that time.
  QPalette colors = field_->palette();
  colors.setColor(QPalette::Text, paletteOf(this).preset.text);
  colors.setColor(QPalette::PlaceholderText, paletteOf(this).preset.textMuted);
  field_->setPalette(colors);
  // Focus waits for the next turn of the event loop, after the show has been handled. With the
  // field as context object, the call is dropped if the field is deleted first.
  QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

void SpaceDialog::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half the 1 px pen, so the border fills whole pixels: a 400 px dialog has its path from 0.5 to
  // 399.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.raised);
  painter.drawRoundedRect(box, kSpaceDialogRadius, kSpaceDialogRadius);
  paintOutlineDecoration(painter, QRectF(rect()), outlineDecoration(palette, kSpaceDialogRadius));
}

}  // namespace velmora
