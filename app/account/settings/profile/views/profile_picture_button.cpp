/*
 * Shows the account's picture and, on a click or key activation, uploads a chosen image file
 * through the server session. The session decides whether the button looks active, and its changes
 * reach applySession through a subscription. A finished upload does not set the avatar here: the
 * picture is looked up among the members of the spaces, and a second subscription repeats that
 * lookup when they change. Errors appear in a small label beneath the picture.
 */
#include "app/account/settings/profile/views/profile_picture_button.h"

#include <QEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "app/data/providers/spaces_notifier.h"
#include "app/model/interfaces/avatar_images.h"
#include "app/model/interfaces/file_chooser.h"
#include "app/model/service/image_content_type.h"
#include "app/model/session/server_session.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/avatar.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {

std::optional<QString> chooseProfileImage(StateContainer& container, QWidget* parent) {
  const std::optional<std::string> path =
      fileChooser(container).chooseOpenFile(parent, {}, "Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic *.heif)");
  if (!path) return std::nullopt;
  return QString::fromStdString(*path);
}

const QColor kPictureErrorRed = QColor(0xEF, 0x44, 0x44);

}  // namespace

std::optional<QString> ownAvatarValue(StateContainer& container, const Account& account) {
  const QString email = QString::fromStdString(account.email()).toLower();
  for (const Space& space : container.read(spacesProvider)) {
    for (const SpaceMember& member : space.members()) {
      // A matching member without a picture does not end the search: if the account has none in
      // the first space but one in the second, the second is used. The first picture found wins.
      if (member.email().empty() || !member.avatar()) continue;
      if (QString::fromStdString(member.email()).toLower() == email) return QString::fromStdString(*member.avatar());
    }
  }
  return std::nullopt;
}

ProfilePictureButton::ProfilePictureButton(StateContainer& container, Account account, QWidget* parent)
    : QWidget(parent), container_(container), account_(std::move(account)) {
  // The background is the accent at 12% opacity. event() computes the same pair again, so a change
  // here belongs there too.
  const QColor accent = resolveAccentColor(paletteOf(this));
  QColor wash = accent;
  wash.setAlphaF(0.12);
  avatar_ = new Avatar(QString::fromStdString(account_.name()), QString::fromStdString(account_.email()),
                       ownAvatarValue(container_, account_), QString::fromStdString(account_.id()), wash, accent, 48);
  avatar_->setServerPictures(avatarImages(container_));
  avatar_->setFixedSize(48, 48);
  // Clicks pass through the avatar to this widget, whose mouseReleaseEvent handles them.
  avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  message_ = new QLabel;
  message_->setFixedWidth(64);
  message_->setAlignment(Qt::AlignHCenter);
  message_->setWordWrap(true);
  message_->setFont(themeFont(FontFace::body, 400, 9));
  QPalette red = message_->palette();
  red.setColor(QPalette::WindowText, kPictureErrorRed);
  message_->setPalette(red);
  message_->hide();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(avatar_, 0, Qt::AlignHCenter);
  column->addWidget(message_, 0, Qt::AlignHCenter);
  syncSubscription_ = serverSession(container_).listen([this] { applySession(); });
  // A new picture reaches this computer as a change of the spaces' members (a sync, an upload
  // from another device); the avatar keeps a fetched picture while its value stays the same.
  spacesSubscription_ = container_.listen(spacesProvider, [this](const std::vector<Space>&) {
    avatar_->setPerson(QString::fromStdString(account_.name()), QString::fromStdString(account_.email()),
                       ownAvatarValue(container_, account_), QString::fromStdString(account_.id()));
  });
  // Sets the starting look; later calls come from the session subscription.
  applySession();
  activateByKeys(this, [this] { static_cast<void>(changeProfilePicture()); });
}

ProfilePictureButton::~ProfilePictureButton() = default;

bool ProfilePictureButton::hasServerSession() const {
  return serverSession(container_).keys().token.has_value();
}

std::optional<QString> ProfilePictureButton::message() const {
  if (message_->isHidden()) return std::nullopt;
  return message_->text();
}

void ProfilePictureButton::applySession() {
  const bool session = hasServerSession();
  auto* dim = qobject_cast<QGraphicsOpacityEffect*>(avatar_->graphicsEffect());
  // The effect is made once and reused, as setting a new one would delete the old. The avatar owns
  // it.
  if (!dim) {
    dim = new QGraphicsOpacityEffect(avatar_);
    avatar_->setGraphicsEffect(dim);
  }
  dim->setOpacity(session ? 1.0 : 0.5);
  setToolTip(session ? QStringLiteral("Change profile picture") : QStringLiteral("Sign in to set one"));
  setCursor(session ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProfilePictureButton::setMessage(std::optional<QString> text) {
  message_->setText(text.value_or(QString()));
  message_->setVisible(text.has_value());
}

bool ProfilePictureButton::event(QEvent* event) {
  // The avatar was given finished colours, so a new accent has to be handed to it when the palette
  // or style changes.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    const QColor accent = resolveAccentColor(paletteOf(this));
    QColor wash = accent;
    wash.setAlphaF(0.12);
    avatar_->setColors(wash, accent);
  }
  return QWidget::event(event);
}

void ProfilePictureButton::mouseReleaseEvent(QMouseEvent* event) {
  // The widget under the press also gets the release, even when the pointer has left it, so
  // dragging out before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    static_cast<void>(changeProfilePicture());
  }
  QWidget::mouseReleaseEvent(event);
}

QCoro::Task<> ProfilePictureButton::changeProfilePicture() {
  // The dimmed look does not block input, and clicks and keys both end up here, so the session is
  // checked at this point.
  if (!hasServerSession() || busy_) co_return;
  const std::optional<QString> path = chooseProfileImage(container_, this);
  if (!path || path->isEmpty()) co_return;
  QPointer<ProfilePictureButton> self(this);
  // Set before the wait, so a second click during the upload returns at the top. Each way out from
  // here on must clear it while the widget lives, or the button would stop responding.
  busy_ = true;
  setMessage(std::nullopt);
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) {
    busy_ = false;
    setMessage(QStringLiteral("Could not read the picture."));
    co_return;
  }
  // The whole image is read into memory and the file closed before the upload, so no file stays
  // open during the wait.
  const QByteArray bytes = file.readAll();
  file.close();
  // The type is worked out from the path, not from the bytes just read.
  std::string contentType = imageContentType(path->toStdString());
  QCoro::Task<std::optional<std::string>> upload =
      serverSession(container_).uploadOwnAvatar(bytes, std::move(contentType));
  const std::optional<std::string> error = co_await std::move(upload);
  // The page may be closed during the upload; after that no member may be touched, not even busy_.
  if (self.isNull()) co_return;
  busy_ = false;
  // Success passes no text, which hides the label.
  setMessage(error ? std::optional(QString::fromStdString(*error)) : std::nullopt);
}

}  // namespace velmora
