/*
 * Reads the user's app mode from the registry, turns it into a title bar mode and passes that to
 * the window through a replaceable function pointer. Nothing is cached, so each applyTitleBarTheme
 * call picks up the current setting.
 */
#include "runner/windows/title_bar_theme.h"

#ifdef _WIN32
#include <dwmapi.h>
#endif

namespace velmora::runner {

TitleBarMode titleBarModeFor(std::optional<std::uint32_t> appsUseLightTheme) {
  if (!appsUseLightTheme) return TitleBarMode::unchanged;
  return *appsUseLightTheme == 0 ? TitleBarMode::dark : TitleBarMode::light;
}

#ifdef _WIN32
namespace {

// Older SDK headers name the attribute only under its pre-release number; the value is fixed.
constexpr DWORD immersiveDarkModeAttribute = 20;

void writeDarkModeAttribute(HWND window, bool dark) {
  // The attribute is read as a four-byte BOOL; a one-byte bool would give the wrong size.
  const BOOL value = dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &value, sizeof value);
}

// Shared by all windows; a replacement stays in force until another call swaps it.
DarkModeWriter darkModeWriter = writeDarkModeAttribute;

}  // namespace

std::optional<std::uint32_t> readAppsUseLightTheme() {
  DWORD value = 0;
  // Holds the buffer's capacity on entry, so it must be set before the call.
  DWORD size = sizeof value;
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
                                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

void applyTitleBarTheme(HWND window) {
  const TitleBarMode mode = titleBarModeFor(readAppsUseLightTheme());
  // Without this return an unreadable setting would reach the writer as false and force a light
  // title bar.
  if (mode == TitleBarMode::unchanged) return;
  darkModeWriter(window, mode == TitleBarMode::dark);
}

DarkModeWriter replaceDarkModeWriter(DarkModeWriter writer) {
  const DarkModeWriter previous = darkModeWriter;
  darkModeWriter = writer;
  return previous;
}
#endif

}  // namespace velmora::runner
