#include "app/ui/theme/bundled_fonts.h"

#include "app/platform/log_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace velmora {

namespace {

struct FaceFiles {
  FontFace face;
  const char* filePrefix;
  const char* familyName;  // what the files carry, used only while a file is missing
};

constexpr FaceFiles kFaces[] = {
    {FontFace::heading, "JetBrainsMono-", "JetBrains Mono"},
    {FontFace::body, "IBMPlexMono-", "IBM Plex Mono"},
};
constexpr const char* kWeights[] = {"Regular", "Medium", "SemiBold", "Bold"};
constexpr const char* kIconFile = "lucide.ttf";
constexpr const char* kIconFamily = "lucide";

BundledFonts& registry() {
  static BundledFonts fonts;
  return fonts;
}

// Registers one file; an empty family list means it could not be loaded.
BundledFontFile addFontFile(const QString& path) {
  BundledFontFile file{path, -1, {}};
  if (!QFileInfo(path).isFile()) {
    logWarning(("Schriftdatei fehlt: " + path).toStdString());
    return file;
  }
  file.fontId = QFontDatabase::addApplicationFont(path);
  if (file.fontId < 0) {
    logWarning(("Schriftdatei nicht lesbar: " + path).toStdString());
    return file;
  }
  file.families = QFontDatabase::applicationFontFamilies(file.fontId);
  return file;
}

}  // namespace

const BundledFonts& loadBundledFonts(const QString& folder) {
  BundledFonts& fonts = registry();
  for (const BundledFontFile& file : fonts.files) {
    if (file.fontId >= 0) QFontDatabase::removeApplicationFont(file.fontId);
  }
  fonts = BundledFonts{};
  // The system's fonts must be known before ours are added: a file registered into an unfilled
  // font database loses to a system copy of the same family and style (JetBrains Mono may be
  // installed system-wide), while one added after the system's fonts replaces it.
  QFontDatabase::families();
  const QDir dir(folder);
  for (const FaceFiles& face : kFaces) {
    QString family;
    for (const char* weight : kWeights) {
      BundledFontFile file = addFontFile(dir.filePath(QString::fromLatin1(face.filePrefix) + weight + ".ttf"));
      // The first family a file reports is its typographic family, shared by every weight.
      if (family.isEmpty() && !file.families.isEmpty()) family = file.families.front();
      fonts.files.push_back(std::move(file));
    }
    if (family.isEmpty()) family = QString::fromLatin1(face.familyName);
    (face.face == FontFace::heading ? fonts.headingFamily : fonts.bodyFamily) = family;
  }
  BundledFontFile icons = addFontFile(dir.filePath(QString::fromLatin1(kIconFile)));
  fonts.iconFamily = icons.families.isEmpty() ? QString::fromLatin1(kIconFamily) : icons.families.front();
  fonts.files.push_back(std::move(icons));
  return fonts;
}

const BundledFonts& bundledFonts() { return registry(); }

QString fontFamily(FontFace face) {
  const BundledFonts& fonts = registry();
  switch (face) {
    case FontFace::heading:
      return fonts.headingFamily.isEmpty() ? QString::fromLatin1(kFaces[0].familyName) : fonts.headingFamily;
    case FontFace::body:
      return fonts.bodyFamily.isEmpty() ? QString::fromLatin1(kFaces[1].familyName) : fonts.bodyFamily;
    case FontFace::icons:
      return fonts.iconFamily.isEmpty() ? QString::fromLatin1(kIconFamily) : fonts.iconFamily;
  }
  return {};
}

QFont themeFont(FontFace face, int weight, qreal pixelSize) {
  QFont font(fontFamily(face));
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setStyleHint(face == FontFace::icons ? QFont::AnyStyle : QFont::Monospace);
  if (pixelSize == std::floor(pixelSize)) {
    font.setPixelSize(static_cast<int>(pixelSize));
  } else {
    // QFont takes whole pixel sizes only; a fractional size goes through points.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(pixelSize * 72.0 / dpi);
  }
  return font;
}

}  // namespace velmora
