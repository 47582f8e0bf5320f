#include "app/ui/widgets/user_write.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "app/platform/log_file.h"
#include "app/platform/write_failure.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/toast.h"

namespace velmora {
namespace {

// Long enough to be read twice; the user has to act on it (free some room) before typing on.
constexpr int kNotSavedShownMs = 8000;
constexpr const char* kNotSavedToastName = "notSavedToast";

// Tells the user and returns true when the error is a failed write; false for any other.
bool tellNotSaved(QWidget* context, const std::string& what, const std::exception& error) {
  const std::optional<WriteFailure> failure = writeFailureOf(error);
  if (!failure) return false;
  const std::string message = notSavedMessage(what, *failure);
  logWarning(message + " (" + error.what() + ")");
  if (!context) return true;
  const QString text = QString::fromStdString(message);
  const QFontMetrics metrics(themeFont(FontFace::body, 400, 12));
  const int room = std::max(200, context->window()->width() - 32);
  const int width = std::min(room, metrics.horizontalAdvance(text) + 40);
  Toast* toast = showToast(context, metrics.elidedText(text, Qt::ElideRight, width - 24), width, kNotSavedShownMs);
  toast->setObjectName(kNotSavedToastName);
  return true;
}

}  // namespace

bool saveOrTell(QWidget* context, const std::string& what, const std::function<void()>& write) {
  try {
    write();
    return true;
  } catch (const std::exception& error) {
    if (!tellNotSaved(context, what, error)) throw;
    return false;
  }
}

bool tellUnsavedChange(QWidget* context, const std::exception& error) {
  return tellNotSaved(context, "The change", error);
}

Toast* notSavedToast(QWidget* context) {
  Toast* toast = currentToast(context);
  return toast && toast->objectName() == kNotSavedToastName ? toast : nullptr;
}

}  // namespace velmora
