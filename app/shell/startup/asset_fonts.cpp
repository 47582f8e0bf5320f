/*
 * Registers each .ttf and .otf file lying directly in the folder with Qt, in name order, and
 * collects the paths Qt rejects.
 */
#include "app/shell/startup/asset_fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace velmora {

std::vector<std::string> loadAssetFonts(const std::string& assetsFolder) {
  std::vector<std::string> failed;
  const QDir fonts(QDir(QString::fromStdString(assetsFolder)).filePath("fonts"));
  // A missing folder gives an empty list, so no failure is returned.
  const QStringList files = fonts.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const QString path = fonts.filePath(file);
    if (QFontDatabase::addApplicationFont(path) < 0) failed.push_back(path.toStdString());
  }
  return failed;
}

}  // namespace velmora
