/*
 * Forms a compile-time table: each constant pairs a code point with a glyph name, and the array at
 * the end gathers the constants so that code can walk over them all. A new icon therefore takes
 * two edits, its constant and its entry in the array, and the compiler does not notice when the
 * second is left out. Short names such as `all`, `image` and `label` clash easily, so keep them
 * qualified with `icons::` instead of importing the namespace.
 */
#pragma once

// Every icon of the program, named by what it means, mapped to its glyph in the bundled icon font
// (lucide-static, pinned in assets/package.json). Views use these names, never raw code points:
// a font update that renumbers its glyphs changes this file only. `glyph` is the font's own name
// for the glyph (the key in its codepoints.json), so a test can check every number against it.
namespace velmora::icons {

// A plain aggregate, so the constants can be constexpr. Copying one copies only the pointer to the
// name, which is a string literal and lives as long as the program. To tell two icons apart
// compare codePoint: equal literals need not share an address.
struct Icon {
  // The values lie in Unicode's private use area (U+E000 to U+F8FF), where a number has a meaning
  // only in a particular font; drawn in a text font it shows a wrong sign or none.
  char32_t codePoint;
  const char* glyph;
};

inline constexpr Icon plus{0xE13D, "plus"};
inline constexpr Icon search{0xE151, "search"};
inline constexpr Icon gear{0xE154, "settings"};
inline constexpr Icon close{0xE1B2, "x"};
inline constexpr Icon more{0xE0B6, "ellipsis"};
inline constexpr Icon grip{0xE0EB, "grip-vertical"};
inline constexpr Icon collapse{0xE072, "chevrons-left"};
inline constexpr Icon back{0xE06E, "chevron-left"};
inline constexpr Icon forward{0xE06F, "chevron-right"};
// Turns counter-clockwise, while `rotate` further down is the clockwise glyph; the two are easily
// swapped.
inline constexpr Icon reset{0xE148, "rotate-ccw"};
// The pencil; `pen` further down is a different glyph, pen-line.
inline constexpr Icon edit{0xE1F9, "pencil"};
inline constexpr Icon trash{0xE18E, "trash-2"};
inline constexpr Icon send{0xE152, "send"};
inline constexpr Icon warning{0xE193, "triangle-alert"};
inline constexpr Icon signOut{0xE10E, "log-out"};
inline constexpr Icon noColor{0xE051, "ban"};

// The framed kanban glyph, against the unframed one of boardsArea.
inline constexpr Icon board{0xE170, "square-kanban"};
inline constexpr Icon boardsArea{0xE4DC, "kanban"};
inline constexpr Icon brainstorm{0xE1C2, "lightbulb"};
inline constexpr Icon newBrainstorm{0xE0C9, "file-plus"};
inline constexpr Icon newFolder{0xE0D9, "folder-plus"};
// Here the constant and its glyph seem to disagree: import shows "download" and exportFile shows
// "upload". The constant names the action and the string names the drawing, so neither is to be
// changed to match the other. `export` alone could not be a name, being a C++ keyword.
inline constexpr Icon import{0xE0B2, "download"};
inline constexpr Icon exportFile{0xE19E, "upload"};
inline constexpr Icon folderClosed{0xE0D7, "folder"};
inline constexpr Icon folderOpen{0xE247, "folder-open"};
inline constexpr Icon expanded{0xE06D, "chevron-down"};
inline constexpr Icon duplicate{0xE09E, "copy"};
inline constexpr Icon enterKey{0xE0A1, "corner-down-left"};
inline constexpr Icon space{0xE529, "layers"};

inline constexpr Icon calendar{0xE063, "calendar"};
inline constexpr Icon calendarWeek{0xE2B9, "calendar-days"};
inline constexpr Icon calendarYear{0xE2BD, "calendar-range"};

inline constexpr Icon description{0xE185, "text-align-start"};
inline constexpr Icon checklist{0xE16A, "square-check-big"};
inline constexpr Icon check{0xE06C, "check"};
inline constexpr Icon done{0xE226, "circle-check"};
inline constexpr Icon notDone{0xE076, "circle"};
inline constexpr Icon deadline{0xE087, "clock"};
inline constexpr Icon priority{0xE0D1, "flag"};
inline constexpr Icon label{0xE17F, "tag"};
inline constexpr Icon comment{0xE117, "message-square"};
inline constexpr Icon feedback{0xE56F, "message-square-heart"};
inline constexpr Icon members{0xE1A4, "users"};

inline constexpr Icon rotate{0xE149, "rotate-cw"};
// The four arrows stand clockwise, but their code points do not follow that order, so one arrow
// can't be computed from another by adding to its number.
inline constexpr Icon arrowUp{0xE04A, "arrow-up"};
// The off-screen peer marker rotates this glyph by its angle, where 0 means right. The glyph must
// therefore point right by itself, or each marker's arrow would be off by the difference.
inline constexpr Icon arrowRight{0xE049, "arrow-right"};
inline constexpr Icon arrowDown{0xE042, "arrow-down"};
inline constexpr Icon arrowLeft{0xE048, "arrow-left"};
inline constexpr Icon newNode{0xE3C6, "brain"};

inline constexpr Icon profile{0xE19F, "user"};
inline constexpr Icon appearance{0xE1DD, "palette"};
inline constexpr Icon keyboard{0xE284, "keyboard"};
inline constexpr Icon darkTheme{0xE11E, "moon"};
inline constexpr Icon lightTheme{0xE178, "sun"};
inline constexpr Icon pin{0xE259, "pin"};
inline constexpr Icon unpin{0xE2B6, "pin-off"};
inline constexpr Icon paste{0xE3E8, "clipboard-paste"};

inline constexpr Icon mail{0xE10F, "mail"};
inline constexpr Icon lock{0xE10B, "lock"};
inline constexpr Icon eye{0xE0BA, "eye"};
inline constexpr Icon eyeOff{0xE0BB, "eye-off"};
inline constexpr Icon alert{0xE077, "circle-alert"};
inline constexpr Icon info{0xE0F9, "info"};
inline constexpr Icon signIn{0xE10D, "log-in"};
inline constexpr Icon archive{0xE041, "archive"};

// The "-2" belongs to the font's name for the glyph, as in "trash-2", and has to stay for a lookup
// by name to succeed.
inline constexpr Icon undo{0xE2A1, "undo-2"};
inline constexpr Icon redo{0xE2A0, "redo-2"};
inline constexpr Icon zoomIn{0xE1B6, "zoom-in"};
inline constexpr Icon zoomOut{0xE1B7, "zoom-out"};
inline constexpr Icon fitView{0xE257, "scan"};
inline constexpr Icon resetView{0xE1DB, "locate-fixed"};
inline constexpr Icon pen{0xE130, "pen-line"};
inline constexpr Icon spread{0xE21A, "expand"};
inline constexpr Icon busy{0xE10A, "loader-circle"};
inline constexpr Icon tidy{0xE0FF, "layout-grid"};
inline constexpr Icon optimizeConnections{0xE38B, "spline"};
// The image glyphs are related in name only; their code points are scattered, so each needs its
// own lookup.
inline constexpr Icon image{0xE0F6, "image"};
inline constexpr Icon brokenImage{0xE1C0, "image-off"};
inline constexpr Icon dropImage{0xE53C, "image-down"};
inline constexpr Icon removedFromSpace{0xE1A3, "user-x"};
inline constexpr Icon fillColor{0xE2E6, "paint-bucket"};
inline constexpr Icon borderColor{0xE167, "square"};
inline constexpr Icon eraser{0xE28F, "eraser"};
inline constexpr Icon stepUp{0xE070, "chevron-up"};
inline constexpr Icon fitToText{0xE538, "scan-text"};
inline constexpr Icon addImage{0xE1F7, "image-plus"};
inline constexpr Icon removeImage{0xE1F6, "image-minus"};

// Holds copies of the constants above, in the order of their declaration, with the length deduced
// from the list. An icon missing here still draws, but whatever checks the icons through this
// array passes over it.
inline constexpr Icon all[] = {
    plus, search, gear, close, more, grip, collapse, back, forward, reset, edit, trash, send,
    warning, signOut, noColor, board, boardsArea, brainstorm, newBrainstorm, newFolder, import,
    exportFile, folderClosed, folderOpen, expanded, duplicate, enterKey, space, calendar,
    calendarWeek, calendarYear, description, checklist, check, done, notDone, deadline, priority,
    label, comment, feedback, members, rotate, arrowUp, arrowRight, arrowDown, arrowLeft, newNode,
    profile, appearance, keyboard, darkTheme, lightTheme, pin, unpin, paste,
    mail, lock, eye, eyeOff, alert, info, signIn, archive, undo, redo, zoomIn, zoomOut, fitView,
    resetView, pen, spread, busy, tidy, optimizeConnections, image, brokenImage, dropImage,
    removedFromSpace, fillColor, borderColor, eraser, stepUp, fitToText, addImage, removeImage,
};

}  // namespace velmora::icons
