#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data/store/box.h"
#include "app/data/store/box_directory.h"
#include "app/data/store/box_flusher.h"
#include "app/data/store/type_registry.h"

namespace velmora::store {

// The box store: the type registry, the folder of the box files and the open boxes by name.
// Box names are case-insensitive: every name is lower-cased first, and the files use that
// form ("<name>.cask"). The program uses one store, Cask::instance(); tests make their own.
class Cask : public TypeRegistry, public BoxDirectory {
 public:
  // A box's appends reach the disk flushDelay after its first write since its last flush.
  explicit Cask(std::chrono::milliseconds flushDelay = std::chrono::milliseconds(1000));
  ~Cask() override;  // closes every open box
  Cask(const Cask&) = delete;
  Cask& operator=(const Cask&) = delete;

  static Cask& instance();

  // Sets the folder of the boxes opened from now on. Open boxes stay open on their files.
  void init(std::string folder);

  // Opens the box, or returns it when it is open already. T is the record type the box
  // holds, or Value for a box of any values. Opening locks, loads and recovers the file.
  template <class T = Value>
  std::shared_ptr<Box> openBox(std::string_view name) {
    return openBox(name, HandledType::of<T>());
  }
  std::shared_ptr<Box> openBox(std::string_view name, const HandledType& valueType);

  // The open box of that name, checked against the value type; never opens anything.
  template <class T = Value>
  std::shared_ptr<Box> openedBox(std::string_view name) const {
    return openedBox(name, HandledType::of<T>());
  }
  std::shared_ptr<Box> openedBox(std::string_view name, const HandledType& valueType) const;
  // The open box of that name whatever it holds, or null.
  std::shared_ptr<Box> findOpenBox(std::string_view name) const;

  bool isBoxOpen(std::string_view name) const;

  // Closes every open box, in the order of opening; the first failure is raised at the end.
  void closeAll();

  // Brings every open box's appends to the disk now (the program quits); the first failure is
  // raised after all were tried.
  void flushAll();
  // Waits until the background flushes asked for so far have run.
  void waitForFlushes() { flusher_.waitUntilIdle(); }

  static std::string lowerCase(std::string_view name);

 private:
  std::shared_ptr<ReferencedBox> findReferencedBox(std::string_view name) const override;
  void forgetBox(const Box& box) override;

  BoxFlusher flusher_;  // outlives every box it flushes: the boxes close in the destructor
  std::optional<std::string> folder_;
  std::vector<std::shared_ptr<Box>> openBoxes_;  // in the order of opening
};

}  // namespace velmora::store
