#pragma once

#include <string>

#include "app/core/state_container.h"

namespace velmora {

class CanvasImageImport;

// A node's text editor as a small command line: "/task <title>" makes a card on the first
// board and labels the node with it, "/img" gives the node an image file, "/link <address>"
// makes the node a link. Any other text is a label.
class SlashCommands {
 public:
  static constexpr const char* kTaskPrefix = "\u2713 ";

  SlashCommands(StateContainer& container, CanvasImageImport& images);

  // True when the text ran a command on the node; false leaves the text to become its label.
  bool runSlashCommand(const std::string& nodeId, const std::string& text);

 private:
  StateContainer& container_;
  CanvasImageImport& images_;
};

}  // namespace velmora
