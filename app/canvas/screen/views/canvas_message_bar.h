#pragma once

#include <QString>

class QWidget;

namespace velmora {

class Toast;

inline constexpr int kCanvasMessageMs = 4000;

// A notice at the bottom of the canvas page for 4 seconds: on the accent colour for what the
// canvas did (an image copied), plain for a hint about what the user must do first. A new one
// takes the place of the one showing; both belong to the page and go with it.
Toast* showCanvasMessageOn(QWidget* page, const QString& text);
Toast* showPlainMessageOn(QWidget* page, const QString& text);

// The notice showing on the page, or none.
Toast* canvasMessageOf(const QWidget* page);

}  // namespace velmora
