#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QRectF>
#include <QString>

#include "app/theme/theme_palette.h"

class QPainter;

namespace velmora {

// Where the picture of an image node stands: the resolved file (the previous one stays while a
// new lookup runs), whether a lookup runs, and whether the last one found nothing.
struct NodeImageState {
  std::optional<QString> file;
  bool loading = true;
  bool missing = false;
};

void markImageLoading(NodeImageState& state);
void onImageResolved(NodeImageState& state, std::optional<QString> file);

// The box of an image that is not shown: the icon and, when given, a short text, centred on
// the palette's field colour.
void paintImagePlaceholder(QPainter& painter, const QRectF& box, bool broken, const std::optional<QString>& text,
                           const ThemePalette& palette);

// The picture of an image node: resolves its imagePath to a local file (fetching a referenced
// image that is not here yet) and draws it to cover the node's box. A lookup that ends after
// the path changed again, or after the node went away, is dropped.
class NodeImage {
 public:
  static constexpr const char* kNotHereYet = "Image not here yet";
  static constexpr const char* kOnAnotherComputer = "Image is on another computer";

  // Fetches a referenced image that is not here yet and calls `done` once with its file or
  // none (the node image transfer); without one such an image is not here.
  using FetchImage = std::function<void(const std::string& reference, std::function<void(std::optional<QString>)> done)>;

  // `changed` repaints the node; it is called only while this object lives.
  NodeImage(std::function<void()> changed, FetchImage fetch);
  ~NodeImage();
  NodeImage(const NodeImage&) = delete;
  NodeImage& operator=(const NodeImage&) = delete;

  // A different path starts a new lookup; the same path keeps the last result.
  void setPath(const std::string& path);
  void loadNodeImage();

  const std::string& path() const { return path_; }
  const NodeImageState& state() const { return state_; }
  // The decoded picture of the resolved file; null when there is none or it does not decode.
  const QImage& picture() const { return picture_; }

  void paint(QPainter& painter, const QRectF& box, const ThemePalette& palette) const;

 private:
  void resolved(std::uint64_t lookup, std::optional<QString> file);

  std::function<void()> changed_;
  FetchImage fetch_;
  std::string path_;
  bool started_ = false;
  NodeImageState state_;
  QImage picture_;
  std::uint64_t lookup_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace velmora
