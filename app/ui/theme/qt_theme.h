#pragma once

#include <QPalette>
#include <QString>

class QAbstractButton;

namespace velmora {

struct ThemeData;

// The Qt form of a theme: the palette every widget starts from, and the one style sheet that
// gives the standard controls the theme's colours, sides, radii and padding. Fonts are not part
// of the sheet (a sheet's font would override a view's own setFont); applyTheme sets them as
// per-class application fonts instead.
QPalette qtPaletteFor(const ThemeData& theme);
QString styleSheetFor(const ThemeData& theme);

// A QPushButton is an elevated (accent-filled) button unless a view asks for another kind.
enum class ButtonVariant { elevated, outlined, text };

// Tags the button for the style sheet and gives it the variant's font.
void setButtonVariant(QAbstractButton* button, ButtonVariant variant);

// Dynamic property names the style sheet selects on.
inline constexpr char kButtonVariantProperty[] = "buttonVariant";
inline constexpr char kSurfaceRoleProperty[] = "surfaceRole";  // "card": a themed card frame

}  // namespace velmora
