#pragma once

#include <QString>

class QWidget;

namespace velmora::testing {

// Renders a widget offscreen to <screens>/<name>.png for review (build/screens/, not in git).
// Returns the file's path.
QString saveScreenshot(QWidget& widget, const QString& name);

}  // namespace velmora::testing
