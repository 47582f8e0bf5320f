/*
 * Builds a static black screen with a logo, a title and a hint, stacked in a column in the middle
 * of the window.
 */
#include "app/shell/startup/views/already_running_app.h"

#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QVBoxLayout>

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/app_logo.h"

namespace velmora {

namespace {

// Texts use the body face of the assets, like every text of the program.
QLabel* textLabel(const QString& text, int pixelSize, int weight, const QColor& colour) {
  // The label starts without a parent; it gets one when its column joins the page layout, which
  // then owns it through the widget.
  auto* label = new QLabel(text);
  label->setFont(themeFont(FontFace::body, weight, pixelSize));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  // Centres each line of a text with several lines, such as the hint, and not just the label as a
  // whole.
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

}  // namespace

AlreadyRunningApp::AlreadyRunningApp(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Velmora");
  setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor("#000000"));
  setPalette(palette);
  // A widget placed inside another does not fill its own background by default, so without this
  // the black would not show in the engine's view.
  setAutoFillBackground(true);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(40, 40, 40, 40);
  page->setSpacing(0);
  // This stretch and the equal one at the end share the spare height, which keeps the column
  // vertically centred.
  page->addStretch(1);

  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  column->addWidget(new AppLogo(30), 0, Qt::AlignHCenter);
  column->addSpacing(20);
  auto* title = textLabel("Velmora is already running", 15, 700, Qt::white);
  title->setObjectName("alreadyRunningTitle");
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addSpacing(8);
  auto* hint = textLabel(
      "Switch to the open window instead.\n"
      "To run a second copy, start it with its own data folder:\n"
      "VELMORA_DATA_DIR=~/.velmora_test",
      12, 400, QColor("#9CA3AF"));
  hint->setObjectName("alreadyRunningHint");
  column->addWidget(hint, 0, Qt::AlignHCenter);
  page->addLayout(column);

  page->addStretch(1);
}

}  // namespace velmora
