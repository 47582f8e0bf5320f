/*
 * Lets the user type the six-digit code that confirms an e-mail address and passes it to the auth
 * controller. Typing, Enter and the Confirm button all end in submitEmailCode, which runs one
 * check at a time. Results come back by two routes: errors and the busy flag through
 * authStateProvider, the outcome of "Send again" through the screen's own sending_ and
 * noticeText_. refresh() turns both into texts, colours and enabled buttons, so a change to the
 * screen's own fields has to be followed by a call to it.
 */
#include "app/account/auth/screens/views/verify_email_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/account/auth/screens/auth_form.h"
#include "app/account/auth/screens/views/auth_error_color.h"
#include "app/account/auth/screens/views/auth_message_line.h"
#include "app/account/auth/screens/views/email_code_field.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {

constexpr int kVerifyColumnWidth = 380;

// Sets no colour here: refresh() styles these buttons, since their colours follow the theme.
QPushButton* verifyTextButton(const QString& label) {
  auto* button = new QPushButton(label);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(themeFont(FontFace::heading, 600, 12));
  return button;
}

}  // namespace

// Builds the widgets from top to bottom and leaves colours and state-dependent texts to refresh().
// The first refresh() has to stay behind the creation of every widget, because it uses them all
// without null checks.
VerifyEmailScreen::VerifyEmailScreen(StateContainer& container, QWidget* parent)
    : AuthScreenPage(kVerifyColumnWidth, parent), container_(container) {
  setObjectName(QStringLiteral("VerifyEmailScreen"));
  QVBoxLayout* rows = columnLayout();
  icon_ = new QLabel;
  icon_->setAlignment(Qt::AlignCenter);
  rows->addWidget(icon_);
  title_ = makeAuthScreenLabel(QStringLiteral("Check your email"), FontFace::heading, 700, 18);
  rows->addWidget(title_);
  sentTo_ = makeAuthScreenLabel(QString(), FontFace::body, 400, 12);
  rows->addWidget(sentTo_);
  rows->addSpacing(6);

  code_ = new EmailCodeField;
  code_->setObjectName(QStringLiteral("emailCode"));
  // No input mask and no length limit: a pasted "12 34 56" has to reach the filter whole, which
  // keeps the digits and only then cuts to six.
  connect(code_, &QLineEdit::textChanged, this, &VerifyEmailScreen::codeEdited);
  // Enter can come at any length; submitEmailCode itself turns away an incomplete code. The
  // returned task is dropped, as a QCoro task starts at once and runs on without its handle.
  connect(code_, &QLineEdit::returnPressed, this, [this] { submitEmailCode(); });
  rows->addWidget(code_);

  error_ = new AuthMessageLine(icons::alert);
  rows->addWidget(error_);
  notice_ = new AuthMessageLine(icons::info);
  rows->addWidget(notice_);

  confirm_ = new QPushButton(QStringLiteral("Confirm"));
  confirm_->setFixedHeight(44);
  confirm_->setCursor(Qt::PointingHandCursor);
  confirm_->setFont(themeFont(FontFace::body, 700, 13));
  connect(confirm_, &QPushButton::clicked, this, [this] { submitEmailCode(); });
  rows->addWidget(confirm_);

  auto* links = new QHBoxLayout;
  links->setSpacing(4);
  links->addStretch(1);
  sendAgain_ = verifyTextButton(QStringLiteral("Send again"));
  connect(sendAgain_, &QPushButton::clicked, this, [this] { sendCodeAgain(); });
  links->addWidget(sendAgain_);
  separator_ = makeAuthScreenLabel(QStringLiteral("·"), FontFace::body, 400, 12, AuthLabelShape::plain);
  links->addWidget(separator_);
  otherAccount_ = verifyTextButton(QStringLiteral("Use a different account"));
  connect(otherAccount_, &QPushButton::clicked, this, [this] { authController(container_).signOut(); });
  links->addWidget(otherAccount_);
  links->addStretch(1);
  rows->addLayout(links);

  stateSubscription_ = container_.listen(authStateProvider, [this](const AuthState&) { refresh(); });
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &VerifyEmailScreen::refresh);
  refresh();
}

VerifyEmailScreen::~VerifyEmailScreen() = default;

QString VerifyEmailScreen::sentToText() const { return sentTo_->text(); }

// Filters first and submits on a second pass. A pasted "12 34 56" differs from its digits
// "123456", so setText raises textChanged again; that nested call finds equal texts and six
// digits, and submits.
void VerifyEmailScreen::codeEdited(const QString& text) {
  const QString digits = QString::fromStdString(emailCodeDigits(text.toStdString()));
  if (digits != text) {
    // The corrected text comes back through this handler, which then submits it.
    code_->setText(digits);
    // Without this return the outer call would go on and submit the same code a second time.
    return;
  }
  if (static_cast<std::size_t>(digits.size()) == kEmailCodeLength) submitEmailCode();
}

// Filters the digits again because Enter and the button come here without passing codeEdited.
QCoro::Task<> VerifyEmailScreen::submitEmailCode() {
  const std::string digits = emailCodeDigits(code_->text().toStdString());
  // While a check runs, a second one for the same screen would only race the first.
  if (digits.size() != kEmailCodeLength || container_.read(authStateProvider).busy) co_return;
  // The screen can be destroyed while the coroutine waits, so members may be touched after the
  // co_await only once self is known to be alive.
  QPointer<VerifyEmailScreen> self(this);
  co_await authController(container_).verifyEmailCode(digits);
  // The null test has to come first, since container_ is itself a member of the screen. A hidden
  // screen or a check without an error leaves the field as it is.
  if (self.isNull() || self->isHidden() || !container_.read(authStateProvider).error) co_return;
  // Clearing raises textChanged with an empty text, which codeEdited accepts without submitting.
  code_->clear();
  code_->setFocus(Qt::OtherFocusReason);
}

// sending_ keeps a second request out until the first has answered. It is separate from the
// state's busy flag, so a resend does not turn the Confirm button to "Checking…".
QCoro::Task<> VerifyEmailScreen::sendCodeAgain() {
  if (sending_) co_return;
  sending_ = true;
  // Drops the notice of the previous request, so that an old "Sent." does not stand beside
  // "Sending…".
  noticeText_.reset();
  refresh();
  QPointer<VerifyEmailScreen> self(this);
  const std::optional<std::string> error = co_await authController(container_).resendEmailCode();
  if (self.isNull()) co_return;
  sending_ = false;
  // A failed request shows its text in the same notice line as a success; the error line is fed by
  // the auth state alone.
  noticeText_ = error ? QString::fromStdString(*error) : QStringLiteral("Sent. Check your inbox again.");
  refresh();
}

// Sets everything anew from the current state and theme and keeps no record of what changed, so it
// can be called at any time and repeatedly.
void VerifyEmailScreen::refresh() {
  const AuthState& state = container_.read(authStateProvider);
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  icon_->setPixmap(makeIcon(icons::mail, accent, 28).pixmap(28, 28));
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.text.name()));
  // Without an account, or with an empty address, the sentence without an address is shown.
  const bool knowsAddress = state.account && !state.account->email().empty();
  sentTo_->setText(knowsAddress
                       ? QStringLiteral("We sent a six-digit code to\n") + QString::fromStdString(state.account->email())
                       : QStringLiteral("We sent you a six-digit code."));
  sentTo_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textSecondary.name()));

  code_->restyle();

  if (state.error) {
    error_->showMessage(QString::fromStdString(*state.error), authErrorColor());
  } else {
    error_->hide();
  }
  if (noticeText_) {
    notice_->showMessage(*noticeText_, palette.preset.textMuted);
  } else {
    notice_->hide();
  }

  confirm_->setText(state.busy ? QStringLiteral("Checking…") : QStringLiteral("Confirm"));
  confirm_->setEnabled(!state.busy);
  // The disabled button uses the accent at half opacity. HexArgb is needed because name() alone
  // leaves out the alpha: an accent of #336699 becomes #80336699.
  QColor faded = accent;
  faded.setAlphaF(0.5);
  confirm_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; }"
                                         "QPushButton:disabled { background: %2; }")
                              .arg(accent.name(), faded.name(QColor::HexArgb)));
  sendAgain_->setText(sending_ ? QStringLiteral("Sending…") : QStringLiteral("Send again"));
  sendAgain_->setEnabled(!sending_);
  const QString linkStyle = QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 4px; }"
                                           "QPushButton:disabled { color: %2; }");
  sendAgain_->setStyleSheet(linkStyle.arg(accent.name(), palette.preset.textMuted.name()));
  otherAccount_->setStyleSheet(linkStyle.arg(palette.preset.textSecondary.name(), palette.preset.textMuted.name()));
  separator_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textMuted.name()));
}

void VerifyEmailScreen::showEvent(QShowEvent* event) {
  AuthScreenPage::showEvent(event);
  // Focus is set on the next turn of the event loop, after the show event has been handled. With
  // code_ as the context the call is dropped if the field is destroyed before then.
  QTimer::singleShot(0, code_, [field = QPointer<QLineEdit>(code_)] {
    if (field) field->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace velmora
