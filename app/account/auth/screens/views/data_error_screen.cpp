#include "app/account/auth/screens/views/data_error_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/account/auth/screens/views/data_error_button.h"
#include "app/account/auth/screens/views/data_error_text_box.h"
#include "app/platform/log_file.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/app_logo.h"

namespace velmora {

namespace {

constexpr int kDataErrorColumnWidth = 420;

}  // namespace

DataErrorScreen::DataErrorScreen(StateContainer& container, QWidget* parent)
    : AuthScreenPage(kDataErrorColumnWidth, parent), container_(container) {
  setObjectName(QStringLiteral("DataErrorScreen"));
  QVBoxLayout* rows = columnLayout();
  auto* logo = new QHBoxLayout;
  logo->addStretch(1);
  logo->addWidget(new AppLogo(28));
  logo->addStretch(1);
  rows->addLayout(logo);
  title_ = makeAuthScreenLabel(QStringLiteral("Velmora couldn't open your data"), FontFace::heading, 700, 17);
  rows->addWidget(title_);
  reassurance_ = makeAuthScreenLabel(QStringLiteral("Your files are still on this computer. Nothing has been deleted."),
                               FontFace::body, 400, 12);
  rows->addWidget(reassurance_);
  errorBox_ = new DataErrorTextBox;
  rows->addWidget(errorBox_);
  rows->addSpacing(4);

  using Style = DataErrorButton::Style;
  retry_ = new DataErrorButton(icons::reset, QStringLiteral("Try again"), Style::primary,
                               [this] { runDataErrorAction(Action::retry); });
  signOut_ = new DataErrorButton(icons::signIn, QStringLiteral("Sign in with another account"), Style::plain,
                                 [this] { runDataErrorAction(Action::signOut); });
  setAside_ = new DataErrorButton(icons::archive, QStringLiteral("Set this profile aside and start fresh"), Style::danger,
                                  [this] { runDataErrorAction(Action::setAside); });
  rows->addWidget(retry_);
  rows->addWidget(signOut_);
  rows->addWidget(setAside_);
  setAsideNote_ = makeAuthScreenLabel(
      QStringLiteral("The old folder is kept next to the new one, so your boards can still be recovered."),
      FontFace::body, 400, 11);
  rows->addWidget(setAsideNote_);

  logLine_ = makeAuthScreenLabel(QString(), FontFace::body, 400, 10);
  logLine_->setWordWrap(false);
  logLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long path is cut at the column's edge instead of widening the column.
  logLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  rows->addSpacing(6);
  rows->addWidget(logLine_);

  stateSubscription_ = container_.listen(authStateProvider, [this](const AuthState&) { refresh(); });
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &DataErrorScreen::refresh);
  refresh();
}

DataErrorScreen::~DataErrorScreen() = default;

QCoro::Task<> DataErrorScreen::runDataErrorAction(Action action) {
  if (running_) co_return;
  running_ = true;
  refresh();
  QPointer<DataErrorScreen> self(this);
  AuthController& controller = authController(container_);
  switch (action) {
    case Action::retry: co_await controller.retryStart(); break;
    case Action::signOut: co_await controller.signOut(); break;
    case Action::setAside: {
      // Read before the call: the set-aside clears the state that names the profile.
      const std::optional<std::string> profileId = container_.read(authStateProvider).setAsideProfileId;
      if (profileId) controller.setProfileAside(*profileId);
      break;
    }
  }
  if (self.isNull()) co_return;
  running_ = false;
  refresh();
}

void DataErrorScreen::refresh() {
  const AuthState& state = container_.read(authStateProvider);
  const ThemePalette& palette = paletteOf(this);
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.text.name()));
  reassurance_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textSecondary.name()));
  errorBox_->setVisible(state.error.has_value());
  errorBox_->setText(QString::fromStdString(state.error.value_or("")));
  const bool offersSetAside = state.setAsideProfileId.has_value();
  setAside_->setVisible(offersSetAside);
  setAsideNote_->setVisible(offersSetAside);
  setAsideNote_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textMuted.name()));
  for (DataErrorButton* button : {retry_, signOut_, setAside_}) button->setEnabled(!running_);

  const std::optional<std::string> log = logFilePath();
  logLine_->setVisible(log.has_value());
  logLine_->setText(QStringLiteral("Log: ") + QString::fromStdString(log.value_or("")));
  logLine_->setStyleSheet(QStringLiteral("color: %1;").arg(palette.preset.textMuted.name()));
}

}  // namespace velmora
