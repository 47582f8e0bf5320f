/*
 * Builds sign-in and sign-up as one column of widgets and shows those that fit the mode. The
 * members hold the user's choices and a local error, while the shared sign-in state holds the
 * accounts, the busy flag and the flow's error; refresh() rewrites the widgets from both. A submit
 * reaches the controller only after authFormRefusal finds nothing to refuse, and its outcome comes
 * back through the state listener.
 */
#include "app/account/auth/screens/views/auth_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/account/auth/screens/views/auth_error_color.h"
#include "app/account/auth/screens/views/auth_link_button.h"
#include "app/account/auth/screens/views/auth_message_line.h"
#include "app/account/auth/screens/views/auth_primary_button.h"
#include "app/account/auth/screens/views/auth_text_field.h"
#include "app/account/auth/screens/views/stay_signed_in_row.h"
#include "app/account/auth/screens/views/terms_checkbox_row.h"
#include "app/model/service/service_settings.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/focus_marks.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/app_logo.h"

namespace velmora {

namespace {

constexpr int kAuthColumnWidth = 360;

}  // namespace

AuthScreen::AuthScreen(StateContainer& container, QWidget* parent)
    : AuthScreenPage(kAuthColumnWidth, parent), container_(container) {
  setObjectName(QStringLiteral("AuthScreen"));
  QVBoxLayout* rows = columnLayout();

  auto* brand = new QHBoxLayout;
  brand->setSpacing(10);
  brand->addStretch(1);
  brand->addWidget(new AppLogo(28));
  brand->addWidget(makeAuthScreenLabel(QStringLiteral("velmora"), FontFace::heading, 700, 22, AuthLabelShape::plain));
  brand->addStretch(1);
  rows->addLayout(brand);
  rows->addSpacing(4);
  title_ = makeAuthScreenLabel(QString(), FontFace::heading, 700, 18);
  rows->addWidget(title_);
  rows->addSpacing(6);

  // One closure serves the fields and the main button, so both ways of submitting meet the same
  // checks.
  const auto submit = [this] { submitAuthForm(); };
  name_ = new AuthTextField(QStringLiteral("Name"), icons::profile, {.focusedFirst = true, .submit = submit});
  // There are two email fields, of which refresh() shows one at a time, because the name leads the
  // sign-up form and the email leads the sign-in form. An address typed into one is not carried to
  // the other.
  signUpEmail_ = new AuthTextField(QStringLiteral("Email"), icons::mail,
                                   {.keyboard = AuthTextField::Keyboard::email, .submit = submit});
  signInEmail_ = new AuthTextField(QStringLiteral("Email"), icons::mail,
                                   {.focusedFirst = true, .keyboard = AuthTextField::Keyboard::email, .submit = submit});
  password_ = new AuthTextField(QStringLiteral("Password"), icons::lock, {.hidden = true, .submit = submit});
  repeated_ = new AuthTextField(QStringLiteral("Repeat password"), icons::lock, {.hidden = true, .submit = submit});
  auto* eye = new QToolButton;
  eye->setAutoRaise(true);
  eye->setProperty(kFocusMarkRadius, 4);
  eye->setCursor(Qt::PointingHandCursor);
  eye->setIconSize(QSize(16, 16));
  eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
  connect(eye, &QToolButton::clicked, this, [this] {
    // Only the flag changes here; refresh() applies it to both password fields, so they are hidden
    // or readable together.
    showPassword_ = !showPassword_;
    refresh();
  });
  showPasswordButton_ = eye;
  password_->setTrailingView(eye);
  for (AuthTextField* field : {name_, signUpEmail_, signInEmail_, password_, repeated_}) rows->addWidget(field);

  staySignedInRow_ = new StaySignedInRow(staySignedIn_, [this](bool value) {
    staySignedIn_ = value;
    refresh();
  });
  rows->addWidget(staySignedInRow_);
  termsRow_ = new TermsCheckboxRow(termsAccepted_, container_.read(serviceSettingsProvider).baseAddress, [this](bool value) {
    termsAccepted_ = value;
    // Ticking drops the local message, whichever check raised it; unticking leaves it in place.
    if (value) localError_.reset();
    refresh();
  });
  rows->addWidget(termsRow_);
  message_ = new AuthMessageLine(icons::alert);
  rows->addWidget(message_);
  rows->addSpacing(4);
  primary_ = new AuthPrimaryButton(QString(), submit);
  rows->addWidget(primary_);

  auto* footer = new QHBoxLayout;
  footer->setSpacing(6);
  footer->addStretch(1);
  footerQuestion_ = makeAuthScreenLabel(QString(), FontFace::body, 400, 12, AuthLabelShape::plain);
  footer->addWidget(footerQuestion_);
  modeLink_ = new AuthLinkButton(QString());
  connect(modeLink_, &AuthLinkButton::clicked, this, &AuthScreen::toggleAuthMode);
  footer->addWidget(modeLink_);
  footer->addStretch(1);
  rows->addLayout(footer);

  // The subscriptions follow the widgets, because refresh() uses their pointers and must not run
  // before they are set.
  stateSubscription_ = container_.listen(authStateProvider, [this](const AuthState&) { refresh(); });
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &AuthScreen::refresh);
  // The title, the button and the footer were created without text; this first call fills them and
  // picks the visible fields.
  refresh();
}

AuthScreen::~AuthScreen() = default;

// Worked out anew at each call. While chosenMode_ is notChosen, a first local account appearing in
// the state moves the form from sign-up to sign-in; after a toggle the user's choice holds.
AuthMode AuthScreen::mode() const {
  return effectiveAuthMode(chosenMode_, !container_.read(authStateProvider).accounts.empty());
}

QString AuthScreen::title() const { return title_->text(); }

void AuthScreen::submitAuthForm() {
  // The main button ignores clicks while busy, but the fields submit too, so the check is needed
  // here as well.
  if (container_.read(authStateProvider).busy) return;
  const AuthMode shown = mode();
  const std::string password = password_->text().toStdString();
  if (std::optional<std::string> refusal =
          authFormRefusal(shown, termsAccepted_, password, repeated_->text().toStdString())) {
    localError_ = QString::fromStdString(*refusal);
    refresh();
    return;
  }
  // refresh() prefers localError_ to the state's error, so an old local text left here would hide
  // what the flow reports.
  localError_.reset();
  refresh();
  // Not awaited: the flow reports through the sign-in state, which this screen follows, and it
  // may end by replacing the screen.
  AuthController& controller = authController(container_);
  if (shown == AuthMode::signIn) {
    controller.signIn(signInEmail_->text().toStdString(), password, staySignedIn_);
  } else {
    controller.signUp(signUpEmail_->text().toStdString(), name_->text().toStdString(), password, staySignedIn_);
  }
}

void AuthScreen::toggleAuthMode() {
  // Starts from the mode on show, not from chosenMode_: with nothing chosen and no accounts the
  // form shows sign-up, so the first click leads to sign-in.
  chosenMode_ = mode() == AuthMode::signIn ? AuthMode::signUp : AuthMode::signIn;
  localError_.reset();
  // The consent and both passwords must be given again after a switch; the name and the email
  // fields keep their text.
  termsAccepted_ = false;
  password_->clear();
  repeated_->clear();
  // An error of the previous attempt would otherwise reappear under the other form at the next
  // refresh.
  if (container_.read(authStateProvider).error) {
    container_.notifier(authStateProvider).update([](AuthState state) { return state.copyWith({.clearError = true}); });
  }
  refresh();
}

// Derives the whole look from the members and the state, and changes neither apart from the mode
// that showMode() records, so it can be repeated freely.
void AuthScreen::refresh() {
  const AuthState& state = container_.read(authStateProvider);
  const ThemePalette& palette = paletteOf(this);
  const bool signUp = mode() == AuthMode::signUp;
  title_->setText(signUp ? QStringLiteral("Create your account") : QStringLiteral("Sign in to Velmora"));
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.text.name()));
  name_->setVisible(signUp);
  signUpEmail_->setVisible(signUp);
  signInEmail_->setVisible(!signUp);
  repeated_->setVisible(signUp);
  password_->setHidden(!showPassword_);
  repeated_->setHidden(!showPassword_);
  showPasswordButton_->setIcon(makeIcon(showPassword_ ? icons::eyeOff : icons::eye, palette.preset.textMuted, 16));
  showPasswordButton_->setToolTip(showPassword_ ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
  staySignedInRow_->setChecked(staySignedIn_);
  termsRow_->setVisible(signUp);
  termsRow_->setChecked(termsAccepted_);

  if (localError_ || state.error) {
    // With both errors set, only the local one shows.
    message_->showMessage(localError_ ? *localError_ : QString::fromStdString(*state.error), authErrorColor());
  } else {
    message_->hide();
  }
  primary_->setText(signUp ? QStringLiteral("Create account") : QStringLiteral("Sign in"));
  primary_->setBusy(state.busy);
  footerQuestion_->setText(signUp ? QStringLiteral("Already have an account?") : QStringLiteral("New to Velmora?"));
  footerQuestion_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textMuted.name()));
  modeLink_->setText(signUp ? QStringLiteral("Sign in") : QStringLiteral("Create account"));
  modeLink_->updateGeometry();
  modeLink_->setEnabled(!state.busy);
  // Comes last, because the search for the first field relies on the visibility set above.
  showMode();
}

// Moves the focus to the first field of a newly shown form.
void AuthScreen::showMode() {
  const AuthMode now = mode();
  // refresh() runs at each state change; without this return the focus would jump back to the
  // first field while the user is in another.
  if (now == shownMode_) return;
  shownMode_ = now;
  // On a hidden screen the mode is only recorded, and showEvent() sets the focus later.
  if (isVisible()) focusFirstField();
}

void AuthScreen::showEvent(QShowEvent* event) {
  AuthScreenPage::showEvent(event);
  // After the show has settled, so the field can take the focus in the active window.
  QTimer::singleShot(0, this, &AuthScreen::focusFirstField);
}

void AuthScreen::focusFirstField() {
  for (AuthTextField* field : {name_, signUpEmail_, signInEmail_, password_, repeated_}) {
    // name_ and signInEmail_ are built with focusedFirst and are shown in opposite modes, so the
    // visibility check decides between them.
    if (field->focusedFirst() && field->isVisibleTo(this)) {
      field->edit()->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace velmora
