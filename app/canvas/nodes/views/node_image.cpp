/*
 * Resolves an image path to a local file, decodes it and paints it cropped to fill a box, or
 * paints a placeholder. setPath starts loadNodeImage, which ends in resolved, either at once or
 * from the fetch callback. resolved sets the picture and the state together, and paint reads both.
 * Lookups are numbered in lookup_ so that a late answer can be told from the current one.
 */
#include "app/canvas/nodes/views/node_image.h"

#include <memory>

#include <QImageReader>
#include <QPainter>

#include "app/model/canvas/image_reference.h"
#include "app/canvas/nodes/node_image_store.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {

constexpr double kPlaceholderIconSize = 28;
constexpr double kPlaceholderTextSize = 10.5;
constexpr double kPlaceholderGap = 6;
constexpr double kPlaceholderSideSpace = 8;

QImage decodedPicture(const std::optional<QString>& file) {
  if (!file) return {};
  QImageReader reader(*file);
  // Applies the orientation stored in the file, so that a photo taken sideways stands upright.
  reader.setAutoTransform(true);
  return reader.read();
}

// The part of the picture that covers the box: the whole box filled, the aspect ratio kept.
QRectF coverSource(const QSizeF& picture, const QSizeF& box) {
  // The larger ratio leaves no gap: a 400 × 200 picture in a 100 × 100 box has scale 0.5, so a 200
  // × 200 part starting at (100, 0) is shown. A picture with a zero side would divide by zero;
  // paint() turns null pictures away first.
  const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
  const QSizeF shown(box.width() / scale, box.height() / scale);
  return {(picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2, shown.width(),
          shown.height()};
}

}  // namespace

void markImageLoading(NodeImageState& state) {
  state.loading = true;
  state.missing = false;
}

void onImageResolved(NodeImageState& state, std::optional<QString> file) {
  state.missing = !file.has_value();
  state.file = std::move(file);
  state.loading = false;
}

void paintImagePlaceholder(QPainter& painter, const QRectF& box, bool broken, const std::optional<QString>& text,
                           const ThemePalette& palette) {
  painter.fillRect(box, palette.preset.field);
  const QColor ink = palette.preset.textMuted;
  const QFont font = themeFont(FontFace::body, 400, kPlaceholderTextSize);
  // A box narrower than the two side spaces gets width 0 instead of a negative one.
  const double textWidth = std::max(0.0, box.width() - 2 * kPlaceholderSideSpace);
  QRectF textBounds;
  if (text) {
    textBounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, textWidth, box.height()),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, *text);
  }
  // Icon, gap and text are centred as one column: a text 20 high makes 28 + 6 + 20 = 54, so the
  // icon starts 27 above the centre.
  const double columnHeight = kPlaceholderIconSize + (text ? kPlaceholderGap + textBounds.height() : 0);
  const double top = box.center().y() - columnHeight / 2;
  const QRectF iconBox(box.center().x() - kPlaceholderIconSize / 2, top, kPlaceholderIconSize, kPlaceholderIconSize);
  drawIcon(painter, iconBox, broken ? icons::brokenImage : icons::image, ink, kPlaceholderIconSize);
  if (!text) return;
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRectF(box.left() + kPlaceholderSideSpace, iconBox.bottom() + kPlaceholderGap, textWidth,
                          textBounds.height()),
                   Qt::AlignHCenter | Qt::TextWordWrap, *text);
}

NodeImage::NodeImage(std::function<void()> changed, FetchImage fetch)
    : changed_(std::move(changed)), fetch_(std::move(fetch)), alive_(std::make_shared<bool>(true)) {}

NodeImage::~NodeImage() { *alive_ = false; }

void NodeImage::setPath(const std::string& path) {
  // started_ lets the first call through even when its path equals the initial empty one.
  if (started_ && path == path_) return;
  path_ = path;
  started_ = true;
  loadNodeImage();
}

void NodeImage::loadNodeImage() {
  const std::uint64_t lookup = ++lookup_;
  markImageLoading(state_);
  if (changed_) changed_();
  const std::optional<QString> file = localNodeImageFile(path_);
  // Only the strict form of a reference is fetched; a local path that is not here never is.
  if (file || !imageReferenceFileName(path_) || !fetch_) return resolved(lookup, file);
  // The fetch may answer after this object is gone; the flag, held weakly, is checked before the
  // callback touches `this`.
  std::weak_ptr<bool> alive = alive_;
  fetch_(path_, [this, alive, lookup](std::optional<QString> fetched) {
    const std::shared_ptr<bool> living = alive.lock();
    if (living && *living) resolved(lookup, std::move(fetched));
  });
}

void NodeImage::resolved(std::uint64_t lookup, std::optional<QString> file) {
  if (lookup != lookup_) return;  // the path changed meanwhile: a newer lookup runs
  // A fetched file is taken only where the store would find it: the hook cannot widen the paths.
  if (file && !localNodeImageFile(path_)) file.reset();
  // Decoded once per lookup rather than at each paint, and before the file is moved into the
  // state.
  picture_ = decodedPicture(file);
  onImageResolved(state_, std::move(file));
  if (changed_) changed_();
}

void NodeImage::paint(QPainter& painter, const QRectF& box, const ThemePalette& palette) const {
  // Tested before loading, so the previous picture stays up while a new lookup runs.
  if (state_.file) {
    // The file was found but does not decode: the broken icon, without a text.
    if (picture_.isNull()) return paintImagePlaceholder(painter, box, true, std::nullopt, palette);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, picture_, coverSource(QSizeF(picture_.size()), box.size()));
    painter.restore();
    return;
  }
  if (state_.loading) {
    painter.fillRect(box, palette.preset.field);
    return;
  }
  const QString text = QString::fromLatin1(isImageReference(path_) ? kNotHereYet : kOnAnotherComputer);
  paintImagePlaceholder(painter, box, state_.missing, text, palette);
}

}  // namespace velmora
