#include "app/canvas/screen/views/node_stacks.h"

#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace velmora {
namespace {

// Where a view stands: its stack and its z there.
struct Place {
  const QGraphicsItem* stack;
  double z;
  friend bool operator==(const Place&, const Place&) = default;
};

// Views put into a list the way the canvas's changes put them (a paste, a new node, a load), some
// taken out between: the scene draws them in list order, and a view put in moves few others,
// however long the list is.
TEST(NodeStacksTest, TheSceneDrawsTheViewsInListOrderAndAViewPutInMovesFewOthers) {
  struct Case {
    const char* name;
    // The position of the next view in a list of `size`.
    std::function<std::size_t(std::size_t size, std::mt19937& random)> where;
    // Take out a view every this many put in (0: never).
    int removeEvery;
  };
  const Case cases[] = {
      {"appended", [](std::size_t size, std::mt19937&) { return size; }, 0},
      {"at the front", [](std::size_t, std::mt19937&) { return std::size_t{0}; }, 0},
      // Each right over the second: the gap there halves until its digits run out.
      {"always into the same gap", [](std::size_t, std::mt19937&) { return std::size_t{2}; }, 0},
      {"anywhere, some taken out",
       [](std::size_t size, std::mt19937& random) { return std::uniform_int_distribution<std::size_t>(0, size)(random); },
       3},
  };
  constexpr int kStart = 600;
  constexpr int kPutIn = 700;
  for (const Case& c : cases) {
    QGraphicsScene scene;
    NodeStacks stacks(scene, 10);
    std::vector<std::unique_ptr<QGraphicsRectItem>> owned;
    std::vector<QGraphicsItem*> list;
    std::mt19937 random(11);
    const auto putIn = [&](std::size_t at) {
      owned.push_back(std::make_unique<QGraphicsRectItem>(0, 0, 10, 10));
      QGraphicsItem* below = at > 0 ? list[at - 1] : nullptr;
      QGraphicsItem* above = at < list.size() ? list[at] : nullptr;
      stacks.placeBetween(*owned.back(), below, above);
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), owned.back().get());
    };
    for (int i = 0; i < kStart; ++i) putIn(list.size());
    std::size_t moved = 0;
    for (int i = 0; i < kPutIn; ++i) {
      std::vector<Place> before;
      for (const QGraphicsItem* view : list) before.push_back({view->parentItem(), view->zValue()});
      const std::size_t at = c.where(list.size(), random);
      putIn(at);
      for (std::size_t k = 0; k < before.size(); ++k) {
        const QGraphicsItem* view = list[k < at ? k : k + 1];
        if (!(before[k] == Place{view->parentItem(), view->zValue()})) ++moved;
      }
      if (c.removeEvery > 0 && i % c.removeEvery == 0) {
        const std::size_t gone = std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random);
        list[gone]->setParentItem(nullptr);
        scene.removeItem(list[gone]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(gone));
      }
    }
    std::vector<QGraphicsItem*> drawn;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
      if (item->parentItem()) drawn.push_back(item);
    }
    EXPECT_EQ(drawn, list) << c.name;
    for (std::size_t k = 1; k < list.size(); ++k) {
      ASSERT_TRUE(stacks.liesOver(*list[k], *list[k - 1])) << c.name << ": " << k;
    }
    // Spreading a stack out or splitting it moves its views now and then, never the list.
    EXPECT_LT(moved, static_cast<std::size_t>(kPutIn) * 8) << c.name;
    for (const QGraphicsItem* stack : scene.items()) {
      if (!stack->parentItem()) {
        EXPECT_LE(static_cast<std::size_t>(stack->childItems().size()), 2 * NodeStacks::kViewsPerStack) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace velmora
