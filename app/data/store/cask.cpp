/*
 * Keeps the open boxes of a store and hands out one shared Box for each lower-cased name. openBox
 * returns a box that is already open, or else opens its file, loads it and adds it to openBoxes_
 * only once loading has succeeded. Lists of references find their box through findReferencedBox,
 * and forgetBox takes a box out again. Nothing here locks openBoxes_, so calls on one store must
 * not overlap.
 */
#include "app/data/store/cask.h"

#include <algorithm>
#include <exception>

#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"

namespace velmora::store {

// The base is built before flusher_ and openBoxes_, so it may keep the pointer but must not call
// through it yet.
Cask::Cask(std::chrono::milliseconds flushDelay) : TypeRegistry(this), flusher_(flushDelay) {}

// An exception that left a destructor would end the program. closeAll tries each box before it
// throws, so one failure does not keep the others open.
Cask::~Cask() {
  try {
    closeAll();
  } catch (...) {  // nothing to report to at the end of the store's life
  }
}

Cask& Cask::instance() {
  static Cask store;
  return store;
}

void Cask::init(std::string folder) { folder_ = std::move(folder); }

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters stay as
// they are.
std::string Cask::lowerCase(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::shared_ptr<Box> Cask::findOpenBox(std::string_view name) const {
  const std::string lower = lowerCase(name);
  for (const std::shared_ptr<Box>& box : openBoxes_) {
    if (box->name() == lower) return box;
  }
  return nullptr;
}

std::shared_ptr<ReferencedBox> Cask::findReferencedBox(std::string_view name) const { return findOpenBox(name); }

bool Cask::isBoxOpen(std::string_view name) const { return findOpenBox(name) != nullptr; }

std::shared_ptr<Box> Cask::openedBox(std::string_view name, const HandledType& valueType) const {
  const std::shared_ptr<Box> box = findOpenBox(name);
  if (!box) throw CaskError("Box not found. Did you forget to call Cask.openBox()?");
  // The types must be equal; a box is not handed out under a wider or related type.
  if (box->valueType().type != valueType.type) {
    throw CaskError("The box \"" + box->name() + "\" is already open and of type Box<" +
                    box->valueType().name + ">.");
  }
  return box;
}

std::shared_ptr<Box> Cask::openBox(std::string_view name, const HandledType& valueType) {
  const std::string lower = lowerCase(name);
  // Comes before the folder test, so an open box is found whatever init has set since.
  if (isBoxOpen(lower)) return openedBox(lower, valueType);
  if (!folder_) throw CaskError("You need to initialize Cask or provide a path to store the box.");
  // Calls are synchronous, so no other opening of this name can be under way: the first
  // open of a name is the one that every later open shares.
  auto box = std::make_shared<Box>(Box::PrivateTag{}, lower, *this, *this, valueType,
                                    BoxFile::open(lower, *folder_, flusher_));
  try {
    box->load();
  } catch (...) {
    // The box is not in openBoxes_, so its close must have no directory to report to.
    box->directory_ = nullptr;  // never registered
    box->close();
    throw;
  }
  openBoxes_.push_back(box);
  return box;
}

void Cask::forgetBox(const Box& box) {
  std::erase_if(openBoxes_, [&](const std::shared_ptr<Box>& open) { return open.get() == &box; });
}

void Cask::flushAll() {
  std::exception_ptr first;
  for (const std::shared_ptr<Box>& box : openBoxes_) {
    try {
      box->flush();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Cask::closeAll() {
  std::exception_ptr first;
  // Loops over a copy, because forgetBox erases from openBoxes_ and would invalidate the
  // iteration. The copy also keeps each box alive while it closes.
  for (const std::shared_ptr<Box>& box : std::vector(openBoxes_)) {
    try {
      box->close();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace velmora::store
