#include "tests/support/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace velmora::testing {

QString saveScreenshot(QWidget& widget, const QString& name) {
  const char* configured = std::getenv("VELMORA_SCREENS_DIR");
  const QString folder = configured ? QString::fromUtf8(configured) : QStringLiteral(VELMORA_DEFAULT_SCREENS_DIR);
  QDir().mkpath(folder);
  const QString path = folder + "/" + name + ".png";
  widget.grab().save(path);
  return path;
}

}  // namespace velmora::testing
