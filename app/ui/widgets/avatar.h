#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace velmora {

class AvatarImages;

// Initials of a person: the first characters (grapheme clusters) of the first two words of the
// name, or of the e-mail when the name is blank, upper-cased; "?" when there is no word.
QString avatarInitials(const QString& name, const QString& email);

// A server avatar value: 64 lower-case hex digits naming a picture on the sync server.
bool isServerAvatarHash(const std::optional<QString>& value);

// Avatar values come from other members through sync, so a local path is only opened when it
// names a regular file on a local disk: UNC, network and device paths ("\\server\share",
// "//server", "\\.\pipe") would make the system reach out to other machines or devices.
bool isOpenableLocalImagePath(const QString& path);

struct AvatarImageSource {
  enum class Kind { none, serverFile, web, file };
  Kind kind = Kind::none;
  QString location;  // file path or web address
};

// Where the picture comes from: the fetched server file, else a web address, else a local file.
AvatarImageSource avatarImageFor(const std::optional<QString>& serverFile, const std::optional<QString>& avatar);

// The round picture of a person, or their initials when there is no picture.
class Avatar : public QWidget {
  Q_OBJECT

 public:
  Avatar(QString name, QString email, std::optional<QString> avatar, std::optional<QString> userId,
         QColor backgroundColor, QColor textColor, qreal size, QWidget* parent = nullptr);

  // New arguments: a changed avatar value or user id drops the fetched server picture and
  // starts the fetch again; the same ones keep it.
  void setPerson(QString name, QString email, std::optional<QString> avatar, std::optional<QString> userId);
  void setColors(QColor backgroundColor, QColor textColor);
  // A new diameter, for avatars drawn at a zoom; the picture is kept.
  void setSize(qreal size);
  // Where a server avatar value (isServerAvatarHash) gets its picture: the container's avatar
  // images. Without them such a value shows the initials.
  void setServerPictures(std::shared_ptr<AvatarImages> pictures);

  QString initials() const { return avatarInitials(name_, email_); }
  qreal initialsPixelSize() const;
  bool showsPicture() const { return !picture_.isNull(); }
  const AvatarImageSource& imageSource() const { return source_; }

  QSize sizeHint() const override;

 signals:
  // The picture on show changed (loaded, failed or dropped).
  void pictureChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void loadServerFile();
  void refreshSource();
  void setPicture(QImage picture);

  QString name_;
  QString email_;
  std::optional<QString> avatar_;
  std::optional<QString> userId_;
  QColor background_;
  QColor text_;
  qreal size_;
  std::shared_ptr<AvatarImages> serverPictures_;
  std::optional<QString> serverFile_;
  AvatarImageSource source_;
  QImage picture_;
  int request_ = 0;  // counts source changes, so a late answer for an old source is dropped
};

}  // namespace velmora
