#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// The two text faces of the program and its icon font, all shipped in the run folder.
enum class FontFace { heading, body, icons };

// One font file registered with the application's font database.
struct BundledFontFile {
  QString path;
  int fontId = -1;
  QStringList families;  // as QFontDatabase::applicationFontFamilies reports them
};

struct BundledFonts {
  std::vector<BundledFontFile> files;
  QString headingFamily;  // from the JetBrainsMono files
  QString bodyFamily;     // from the IBMPlexMono files
  QString iconFamily;     // from lucide.ttf
};

// Registers every bundled file found in the folder and makes their families the ones that
// themeFont() uses. A missing or unreadable file is logged; its face then falls back to the
// family name the file would have carried. Loading again first removes the earlier files.
const BundledFonts& loadBundledFonts(const QString& folder);

// What the last loadBundledFonts registered (empty before).
const BundledFonts& bundledFonts();

QString fontFamily(FontFace face);

// The face at a CSS-style weight (400 normal, 500, 600, 700) and a size in logical pixels.
QFont themeFont(FontFace face, int weight, qreal pixelSize);

}  // namespace velmora
