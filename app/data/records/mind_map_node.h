#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/field_changes.h"

namespace velmora {

// One node of a brainstorm canvas, kept in the box "mindmap_nodes" under its id. A pen stroke is
// a node whose shape is "pen"; its size field then names its stroke kind.
class MindMapNode {
 public:
  // Fields without a default initializer are always supplied by the program.
  struct Fields {
    std::string id;
    std::string label;
    std::int64_t colorIndex;
    std::string size;
    std::optional<std::string> parentId;
    double x;
    double y;
    std::string mindmapId;
    std::string shape;
    std::optional<std::string> imagePath;
    double width;
    double height;
    std::vector<std::string> connectedTo;
    std::optional<std::string> description;
    double cornerRadius = 12.0;
    std::int64_t strokeColorIndex = -1;
    double strokeWidth;
    double fontSize = 12.0;
    std::vector<std::string> connections{};
    double rotation = 0.0;
    double opacity = 0.15;
    std::int64_t fillColorIndex = -1;
    std::optional<std::string> penPoints{};

    bool operator==(const Fields&) const = default;
  };

  // id, size and mindmapId never change.
  struct Changes {
    std::optional<std::string> label{};
    std::optional<std::int64_t> colorIndex{};
    std::optional<std::string> parentId{};
    std::optional<double> x{};
    std::optional<double> y{};
    std::optional<std::string> shape{};
    ReplaceOrClear<std::string> imagePath{};
    std::optional<double> width{};
    std::optional<double> height{};
    std::optional<std::vector<std::string>> connectedTo{};
    ReplaceOrClear<std::string> description{};
    std::optional<double> cornerRadius{};
    std::optional<std::int64_t> strokeColorIndex{};
    std::optional<double> strokeWidth{};
    std::optional<double> fontSize{};
    std::optional<std::vector<std::string>> connections{};
    std::optional<double> rotation{};
    std::optional<double> opacity{};
    std::optional<std::int64_t> fillColorIndex{};
    std::optional<std::string> penPoints{};
  };

  explicit MindMapNode(Fields fields) : fields_(std::make_shared<const Fields>(std::move(fields))) {}
  // Copies share the fields, which never change, so a list of thousands copies in a moment and
  // an unchanged node is recognised by its address (`&a.fields() == &b.fields()`). A move copies
  // too: a node moved from still reads as the node.
  MindMapNode(const MindMapNode&) = default;
  MindMapNode& operator=(const MindMapNode&) = default;

  MindMapNode copyWith(Changes changes) const;

  const Fields& fields() const { return *fields_; }
  const std::string& id() const { return fields_->id; }
  const std::string& label() const { return fields_->label; }
  std::int64_t colorIndex() const { return fields_->colorIndex; }
  const std::string& size() const { return fields_->size; }
  const std::optional<std::string>& parentId() const { return fields_->parentId; }
  double x() const { return fields_->x; }
  double y() const { return fields_->y; }
  const std::string& mindmapId() const { return fields_->mindmapId; }
  const std::string& shape() const { return fields_->shape; }
  const std::optional<std::string>& imagePath() const { return fields_->imagePath; }
  double width() const { return fields_->width; }
  double height() const { return fields_->height; }
  const std::vector<std::string>& connectedTo() const { return fields_->connectedTo; }
  const std::optional<std::string>& description() const { return fields_->description; }
  double cornerRadius() const { return fields_->cornerRadius; }
  std::int64_t strokeColorIndex() const { return fields_->strokeColorIndex; }
  double strokeWidth() const { return fields_->strokeWidth; }
  double fontSize() const { return fields_->fontSize; }
  const std::vector<std::string>& connections() const { return fields_->connections; }
  double rotation() const { return fields_->rotation; }
  double opacity() const { return fields_->opacity; }
  std::int64_t fillColorIndex() const { return fields_->fillColorIndex; }
  const std::optional<std::string>& penPoints() const { return fields_->penPoints; }

 private:
  std::shared_ptr<const Fields> fields_;
};

// 22 keys in field order, and "penPoints" last only when the node has pen points.
nlohmann::ordered_json nodeToJson(const MindMapNode& node);
// Throws JsonReadError.
MindMapNode nodeFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
