#pragma once

namespace velmora {

// A token of one storage generation. It carries no data: a repository keeps the handle it was
// built with, which ties the repository to the generation whose provider made it.
struct StoreHandle {};

}  // namespace velmora
