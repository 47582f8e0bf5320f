/*
 * Shows a small dialog in which the user writes feedback, chooses whether a reply is allowed and
 * sends it. state_ holds the stand of the request and the reply choice; handlers change it and
 * then call refresh(), which brings the widgets in line. submitFeedback starts the coroutine
 * send(), which waits for the server and ends in the thank-you row and a delayed close, or in the
 * failure line with the text kept for another try. The dialog may be closed during the wait, so
 * send() works through a guarded pointer afterwards.
 */
#include "app/update/feedback/views/feedback_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/session/server_session.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/plain_dialog_route.h"
#include "app/update/check/own_app_version.h"
#include "app/update/feedback/send_feedback.h"
#include "app/update/feedback/views/reply_toggle.h"
#include "app/update/views/update_card.h"
#include "app/update/views/update_text.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {
namespace {

constexpr int kFeedbackRadius = 14;
constexpr qreal kFieldTextSize = 13;
constexpr qreal kFieldLineHeight = 1.45;
constexpr int kFieldPadding = 12;
constexpr int kFieldMinLines = 4;
constexpr int kFieldMaxLines = 6;
const QColor kFeedbackFailureColor(0xEF, 0x44, 0x44);

// A label whose text wraps at the given line height, in the palette's colour of its role.
QLabel* spacedText(const QString& text, int weight, qreal size, qreal lineHeight, const QColor& color) {
  // The label starts empty and gets its text as rich text, since QLabel has no line height setting
  // of its own; a lineHeight of 1.5 becomes 150%. Escaping keeps special characters in the text
  // from being read as markup.
  QLabel* label = updateText(QString(), weight, size, color);
  label->setTextFormat(Qt::RichText);
  label->setText(QStringLiteral("<div style=\"line-height:%1%\">%2</div>")
                     .arg(qRound(lineHeight * 100))
                     .arg(text.toHtmlEscaped()));
  return label;
}

QString feedbackButtonStyle(const ThemePalette& palette, bool primary) {
  const QColor accent = resolveAccentColor(palette);
  if (!primary) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 9px 14px; }")
        .arg(palette.preset.surface.name(), palette.preset.textSecondary.name(), palette.preset.border.name());
  }
  // For the disabled button: the accent at 12 percent opacity, written with its alpha in the hex
  // form so that the style sheet keeps it.
  QColor faint = accent;
  faint.setAlphaF(0.12f);
  return QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 9px 14px; }"
             "QPushButton:disabled { background: %3; color: %4; }")
      .arg(accent.name(), contrastTextColor(accent).name(), faint.name(QColor::HexArgb), palette.preset.textMuted.name());
}

QPushButton* feedbackButton(const QString& text, const ThemePalette& palette, bool primary) {
  auto* button = new QPushButton(text);
  button->setFont(themeFont(FontFace::body, 600, 12.5));
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(feedbackButtonStyle(palette, primary));
  return button;
}

}  // namespace

FeedbackDialog::FeedbackDialog(StateContainer& container, int closeDelayMs, QWidget* parent)
    : QDialog(parent), container_(container), closeDelayMs_(closeDelayMs) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMaximumWidth(kMaxWidth);
  setMinimumWidth(kMaxWidth);
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(22, 20, 22, 18);
  outer->setSpacing(0);

  writing_ = new QWidget;
  auto* column = new QVBoxLayout(writing_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(updateText(QStringLiteral("Tell us how it's going"), 600, 16, palette.preset.text));
  column->addSpacing(7);
  column->addWidget(spacedText(QStringLiteral("What you like, what you'd change. Goes straight to us."), 400, 12.5, 1.5,
                               palette.preset.textSecondary));
  column->addSpacing(16);

  field_ = new QPlainTextEdit;
  keepTextFieldPlain(field_);
  field_->setPlaceholderText(QStringLiteral("What's on your mind?"));
  field_->setFont(themeFont(FontFace::body, 400, kFieldTextSize));
  field_->setTabChangesFocus(true);
  field_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 9px;"
                                       " padding: %4px; }")
                            .arg(palette.preset.field.name(), palette.preset.text.name(), palette.preset.border.name())
                            .arg(kFieldPadding - 4));  // the document keeps a margin of 4 of its own
  QPalette fieldPalette = field_->palette();
  fieldPalette.setColor(QPalette::PlaceholderText, palette.preset.textMuted);
  field_->setPalette(fieldPalette);
  // The order matters: the text is cut first, so that the height and the send button are worked
  // out from what stays.
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    keepWithinLimit();
    fitFieldHeight();
    refresh();
  });
  column->addWidget(field_);
  column->addSpacing(14);

  replyToggle_ = new ReplyToggle;
  connect(replyToggle_, &ReplyToggle::flipped, this, [this] {
    // The choice is kept in state_; refresh() passes it on to the toggle together with the
    // matching text.
    state_.mayReply = !state_.mayReply;
    refresh();
  });
  column->addWidget(replyToggle_);

  failure_ = new QLabel(QStringLiteral("That didn't go through. Are you online? Your text is still here, try again."));
  failure_->setWordWrap(true);
  failure_->setFont(themeFont(FontFace::body, 400, 12));
  failure_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kFeedbackFailureColor.name()));
  column->addSpacing(12);
  column->addWidget(failure_);
  column->addSpacing(18);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(9);
  buttons->addStretch(1);
  QPushButton* notNow = feedbackButton(QStringLiteral("Not now"), palette, false);
  connect(notNow, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(notNow);
  sendButton_ = feedbackButton(QStringLiteral("Send it"), palette, true);
  connect(sendButton_, &QPushButton::clicked, this, &FeedbackDialog::submitFeedback);
  buttons->addWidget(sendButton_);
  column->addLayout(buttons);
  outer->addWidget(writing_);

  sent_ = new QWidget;
  auto* sentRow = new QHBoxLayout(sent_);
  sentRow->setContentsMargins(0, 0, 0, 0);
  sentRow->setSpacing(10);
  sentRow->addWidget(updateIcon(icons::check, 17, accent));
  sentRow->addWidget(updateText(QStringLiteral("Got it \u2014 thank you."), 600, 14, palette.preset.text), 1);
  outer->addWidget(sent_);

  setLightPaletteShadow(*this, palette, 32, 10, 48);
  // The textChanged handler has not run yet, so the first height and the first visibility are set
  // here.
  fitFieldHeight();
  refresh();
  field_->setFocus(Qt::OtherFocusReason);
}

void FeedbackDialog::keepWithinLimit() {
  const QString text = field_->toPlainText();
  if (text.size() <= kMaxCharacters) return;
  // A paste past the limit keeps what fits; the cursor stays at the end of what was kept.
  QSignalBlocker blocker(field_);
  // With the field's signals blocked, setPlainText does not bring the textChanged handler back in
  // here.
  field_->setPlainText(text.left(kMaxCharacters));
  field_->moveCursor(QTextCursor::End);
}

void FeedbackDialog::fitFieldHeight() {
  // One line counts as 13 * 1.45 = 18.85. Four lines give 75.4, rounded up to 76, plus 24 of
  // padding and 2 of border: 102. Six lines give 113.1, so 114 and 140 in all.
  const qreal lineHeight = kFieldTextSize * kFieldLineHeight;
  // Lines as laid out, wrapped ones counted, between four and six; beyond that it scrolls.
  int lines = 0;
  for (QTextBlock block = field_->document()->begin(); block.isValid(); block = block.next()) {
    lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
  }
  lines = std::clamp(lines, kFieldMinLines, kFieldMaxLines);
  field_->setFixedHeight(static_cast<int>(std::ceil(lines * lineHeight)) + 2 * kFieldPadding + 2);
}

void FeedbackDialog::refresh() {
  using Stand = FeedbackDialogState::Stand;
  const bool sent = state_.stand == Stand::durch;
  writing_->setVisible(!sent);
  sent_->setVisible(sent);
  failure_->setVisible(state_.stand == Stand::schiefgegangen);
  const bool sending = state_.stand == Stand::schickt;
  sendButton_->setText(sending ? QStringLiteral("Sending\u2026") : QStringLiteral("Send it"));
  // Blocked while a request runs and while the text is blank, the same two conditions
  // submitFeedback checks itself.
  sendButton_->setEnabled(!sending && !field_->toPlainText().trimmed().isEmpty());
  QString replyText = QStringLiteral("Send without my name \u2014 no reply possible");
  if (state_.mayReply) {
    replyText = QStringLiteral("You may reply to me");
    const std::optional<std::string> email = serverSession(container_).keys().accountEmail;
    if (email && !email->empty()) replyText += QStringLiteral(" at ") + QString::fromStdString(*email);
  }
  replyToggle_->setOn(state_.mayReply, replyText);
  // Rows may have come or gone and the field may have grown, so the dialog is fitted to its
  // content again.
  adjustSize();
}

void FeedbackDialog::submitFeedback() {
  const QString text = field_->toPlainText().trimmed();
  if (text.isEmpty() || state_.stand == FeedbackDialogState::Stand::schickt) return;
  // Set before the coroutine starts, so that a second click during the wait ends at the check
  // above.
  state_.stand = FeedbackDialogState::Stand::schickt;
  refresh();
  // Dropping the task does not cancel it: a QCoro task runs on without its handle, and send()
  // reports through the dialog's state.
  static_cast<void>(send(text));
}

QCoro::Task<> FeedbackDialog::send(QString text) {
  // Taken before the wait; after co_await the dialog may be deleted, so the code there must reach
  // members only through self.
  const QPointer<FeedbackDialog> self(this);
  std::string version;
  try {
    version = ownAppVersion();
  } catch (...) {
    version.clear();  // the request then carries an empty version
  }
  // The client lives in this frame until the answer is in, whatever happens to the dialog.
  std::unique_ptr<SyncServerClient> client = serverSession(container_).newServerClient();
  // mayReply is read here, before the wait, so flipping the toggle during the request counts only
  // for a later one.
  const bool delivered = co_await sendFeedback(*client, state_.mayReply, version, text.toStdString());
  // A dialog that was closed during the wait keeps its state, and the result is not shown.
  if (!self || !self->isVisible()) co_return;
  self->state_.stand = delivered ? FeedbackDialogState::Stand::durch : FeedbackDialogState::Stand::schiefgegangen;
  self->refresh();
  if (delivered) {
    // The user may close the dialog during the delay: self as context drops the timer if the
    // dialog is deleted, and the visibility check keeps accept() from running on one already
    // closed.
    QTimer::singleShot(self->closeDelayMs_, self, [self] {
      if (self && self->isVisible()) self->accept();
    });
  }
}

void FeedbackDialog::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.raised);
  // A pen 1 wide is centred on its path; half a pixel inward puts the border on whole pixels and
  // inside the widget. The corners outside the curve stay see-through because of
  // WA_TranslucentBackground.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFeedbackRadius, kFeedbackRadius);
}

FeedbackDialog* showFeedbackDialog(QWidget* context, StateContainer& container, int closeDelayMs) {
  auto* dialog = new FeedbackDialog(container, closeDelayMs);
  showPlainDialog(context, dialog);
  dialog->field()->setFocus(Qt::OtherFocusReason);
  return dialog;
}

}  // namespace velmora
