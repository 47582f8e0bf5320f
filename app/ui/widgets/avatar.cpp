/*
 * Shows a person as a round picture, or as initials while there is none. avatarImageFor picks the
 * source, refreshSource loads it and setPicture stores the result and repaints. A server hash
 * gives no source at first; loadServerFile asks for the file, and its callback runs refreshSource
 * again. Every refresh raises request_, and both asynchronous callbacks compare it with the number
 * they captured, dropping answers that come too late. Hence refreshSource must run before
 * loadServerFile, or the file's answer would be dropped as outdated.
 */
#include "app/ui/widgets/avatar.h"

#include "app/model/interfaces/avatar_images.h"
#include "app/ui/theme/bundled_fonts.h"

#include <QCache>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTextBoundaryFinder>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora {

// Takes the first character of the first two words, so "red-green blue" gives "RG". A blank name
// falls back to the email, and text made only of separators gives "?".
QString avatarInitials(const QString& name, const QString& email) {
  const QString& source = name.trimmed().isEmpty() ? email : name;
  static const QRegularExpression separators(QStringLiteral("[\\s@._-]+"));
  const QStringList words = source.split(separators, Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  auto firstCharacter = [](const QString& word) {
    // Cuts at a grapheme boundary, so a surrogate pair or a letter with combining marks stays
    // whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
  };
  QString initials = firstCharacter(words[0]);
  if (words.size() > 1) initials += firstCharacter(words[1]);
  return initials.toUpper();
}

// Only 64 lower-case hex digits count. Any other value is taken by avatarImageFor as a web address
// or a file path.
bool isServerAvatarHash(const std::optional<QString>& value) {
  static const QRegularExpression hash(QStringLiteral("^[0-9a-f]{64}$"));
  return value && hash.match(*value).hasMatch();
}

namespace {

// Accepts either slash in either place, since Windows reads both as the start of a share or device
// path.
bool startsWithTwoSeparators(const QString& path) {
  auto separator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
  return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

bool isNetworkFileSystem(const QString& path) {
#ifdef _WIN32
  const QString root = QStorageInfo(path).rootPath();
  // A volume that cannot be determined counts as a network one, so the path is refused.
  if (root.isEmpty()) return true;
  return GetDriveTypeW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(root).utf16())) == DRIVE_REMOTE;
#else
  static const QStringList networkTypes{"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                        "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "ceph", "glusterfs"};
  return networkTypes.contains(QString::fromLatin1(QStorageInfo(path).fileSystemType()));
#endif
}

}  // namespace

bool isOpenableLocalImagePath(const QString& path) {
  // This check looks at the text alone and comes before QFileInfo, because merely querying a share
  // path can already reach out to the network.
  if (path.isEmpty() || startsWithTwoSeparators(path)) return false;
  const QFileInfo info(path);
  if (!info.isFile()) return false;  // directories, devices, pipes and missing files
  // Resolves symbolic links, so a local link to a file on a share is judged by where it leads.
  const QString target = info.canonicalFilePath();
  if (target.isEmpty() || startsWithTwoSeparators(target)) return false;
  return !isNetworkFileSystem(target);
}

AvatarImageSource avatarImageFor(const std::optional<QString>& serverFile, const std::optional<QString>& avatar) {
  using Kind = AvatarImageSource::Kind;
  if (serverFile) return {Kind::serverFile, *serverFile};
  // A hash is no location: until the server file arrives, the source stays empty and the initials
  // show.
  if (!avatar || avatar->isEmpty() || isServerAvatarHash(avatar)) return {};
  if (avatar->startsWith(QLatin1String("http"))) return {Kind::web, *avatar};
  return {Kind::file, *avatar};
}

namespace {

QNetworkAccessManager& network() {
  static QNetworkAccessManager* manager = new QNetworkAccessManager;  // lives until the process ends
  return *manager;
}

// Decoded web pictures, so avatars shown in many places fetch their picture once.
QCache<QString, QImage>& webPictures() {
  // Entries are inserted at the default cost of 1, so the limit is 48 pictures, not bytes; the
  // least recently used go first.
  static QCache<QString, QImage> cache(48);
  return cache;
}

QImage readImageFile(const QString& path) {
  QImageReader reader(path);
  // Applies the orientation stored in the file, so photos taken sideways appear upright. A failed
  // read returns a null image, which paintEvent replaces with initials.
  reader.setAutoTransform(true);
  return reader.read();
}

constexpr int kWebTimeoutMs = 15000;

}  // namespace

Avatar::Avatar(QString name, QString email, std::optional<QString> avatar, std::optional<QString> userId,
               QColor backgroundColor, QColor textColor, qreal size, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      email_(std::move(email)),
      avatar_(std::move(avatar)),
      userId_(std::move(userId)),
      background_(backgroundColor),
      text_(textColor),
      size_(size) {
  setFixedSize(sizeHint());
  refreshSource();
  loadServerFile();
}

void Avatar::setPerson(QString name, QString email, std::optional<QString> avatar, std::optional<QString> userId) {
  name_ = std::move(name);
  email_ = std::move(email);
  // With the same picture source only the initials can differ, so a repaint is enough and a
  // running download stays valid.
  if (avatar == avatar_ && userId == userId_) {
    update();
    return;
  }
  avatar_ = std::move(avatar);
  userId_ = std::move(userId);
  // The file belongs to the previous person, and avatarImageFor would prefer it over the new
  // avatar.
  serverFile_.reset();
  refreshSource();
  loadServerFile();
}

void Avatar::setColors(QColor backgroundColor, QColor textColor) {
  background_ = backgroundColor;
  text_ = textColor;
  update();
}

QSize Avatar::sizeHint() const {
  const int side = static_cast<int>(std::ceil(size_));
  return {side, side};
}

// No reload is needed: paintEvent scales from the full picture each time.
void Avatar::setSize(qreal size) {
  if (size == size_) return;
  size_ = size;
  setFixedSize(sizeHint());
  update();
}

// A single character is set larger than two: at size 40, 16.4 px against 14.4 px.
qreal Avatar::initialsPixelSize() const { return (initials().size() <= 1 ? 0.41 : 0.36) * size_; }

void Avatar::setServerPictures(std::shared_ptr<AvatarImages> pictures) {
  serverPictures_ = std::move(pictures);
  if (!serverFile_) loadServerFile();
}

void Avatar::loadServerFile() {
  if (!isServerAvatarHash(avatar_) || !userId_ || !serverPictures_) return;
  // The callback may come after the widget is gone, so it holds a guarded pointer instead of this.
  QPointer<Avatar> self(this);
  const int request = request_;
  serverPictures_->loadServerPicture(*userId_, *avatar_, [self, request](std::optional<QString> file) {
    if (!self || self->request_ != request || !file) return;
    self->serverFile_ = std::move(file);
    self->refreshSource();
  });
}

void Avatar::refreshSource() {
  using Kind = AvatarImageSource::Kind;
  // Raised before anything else, so answers still under way for the old source are already
  // outdated.
  ++request_;
  source_ = avatarImageFor(serverFile_, avatar_);
  switch (source_.kind) {
    case Kind::none:
      setPicture({});
      return;
    case Kind::serverFile:
      setPicture(readImageFile(source_.location));
      return;
    case Kind::file:
      // A path that is not accepted gives a null image, and so the initials.
      setPicture(isOpenableLocalImagePath(source_.location) ? readImageFile(source_.location) : QImage());
      return;
    case Kind::web:
      break;
  }
  if (const QImage* cached = webPictures().object(source_.location)) {
    setPicture(*cached);
    return;
  }
  // The previous picture stays on screen while the new one loads.
  QNetworkRequest request{QUrl(source_.location)};
  // A transfer that stalls this long is aborted and ends in the finished handler as an error.
  request.setTransferTimeout(kWebTimeoutMs);
  QNetworkReply* reply = network().get(request);
  const int current = request_;
  const QString address = source_.location;
  // With this as the context object, the connection ends with the avatar and the handler cannot
  // run on a deleted one.
  connect(reply, &QNetworkReply::finished, this, [this, reply, current, address] {
    // Comes before the check below so that an outdated reply is released too.
    reply->deleteLater();
    if (current != request_) return;
    QImage picture;
    if (reply->error() == QNetworkReply::NoError) picture.loadFromData(reply->readAll());
    // Only decoded pictures are cached, so a failed address is tried again at the next refresh.
    // The cache owns the copy it is given.
    if (!picture.isNull()) webPictures().insert(address, new QImage(picture));
    setPicture(std::move(picture));
  });
}

void Avatar::setPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
  emit pictureChanged();
}

void Avatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF circle(0, 0, size_, size_);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background_);
  // The background is painted first and shows through the transparent parts of a picture.
  painter.drawEllipse(circle);
  if (!picture_.isNull()) {
    // Cover the circle, centred; the brush keeps the circle's edge anti-aliased.
    const QImage scaled = picture_.scaled(QSizeF(size_, size_).toSize() * devicePixelRatioF(),
                                          Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QBrush brush(scaled);
    // The scaled picture is in device pixels, and the transform brings it back to logical ones and
    // centres it. At size 40 and ratio 2, a 200 x 100 picture becomes 160 x 80, or 80 x 40
    // logical; it shifts by (40 - 80) / 2 = -20, and 20 px are cut off on each side.
    QTransform transform;
    transform.translate((size_ - scaled.width() / devicePixelRatioF()) / 2,
                        (size_ - scaled.height() / devicePixelRatioF()) / 2);
    transform.scale(1 / devicePixelRatioF(), 1 / devicePixelRatioF());
    brush.setTransform(transform);
    painter.setBrush(brush);
    painter.drawEllipse(circle);
    return;
  }
  QFont font = themeFont(FontFace::body, 700, initialsPixelSize());
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  painter.setFont(font);
  painter.setPen(text_);
  painter.drawText(circle, Qt::AlignCenter, initials());
}

}  // namespace velmora
