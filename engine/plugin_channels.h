#pragma once

// The channels of the runner's native plug-ins, as both sides of the bus use them. Plain
// constants, so that a host without the JSON library includes this too.

namespace velmora::engine {

// Each channel with its methods (JSON method calls):
//
// File drop, from the plug-in to the application:
//   "filesDropped" {"paths": [local paths], "x": real, "y": real}: files dropped on the view,
//   at that position in the view's logical pixels. No answer is expected.
inline constexpr const char* kFileDropChannel = "velmora/file_drop";
inline constexpr const char* kFileDropPluginName = "FileDropPlugin";
//
// Clipboard, from the application to the plug-in:
//   "readImage" -> the clipboard's image as base64 PNG text, or null when it holds none;
//   "writeImage" {"png": base64 PNG text} -> null; error "bad_image" when it does not decode;
//   "readFiles" -> the list of local file paths on the clipboard (empty when none);
//   "writeFiles" {"paths": [local paths]} -> null.
inline constexpr const char* kClipboardChannel = "velmora/clipboard";
inline constexpr const char* kClipboardPluginName = "ClipboardPlugin";
//
// URL opening, from the application to the plug-in:
//   "openUrl" {"url": text} -> true when the system took the address, false when it did not;
//   error "unsupported_scheme" for any address that is not http, https or mailto (links come
//   from other members' text, so nothing else is handed to the system), "bad_arguments" when
//   there is no url text.
inline constexpr const char* kUrlLauncherChannel = "velmora/url_launcher";
inline constexpr const char* kUrlLauncherPluginName = "UrlLauncherPlugin";

}  // namespace velmora::engine
