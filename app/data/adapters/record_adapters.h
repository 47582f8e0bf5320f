#pragma once

namespace velmora::store {
class TypeRegistry;
}

namespace velmora {

// Registers the 16 record adapters with the process's store (store::Cask::instance()) on the
// first call; later calls do nothing, so sign-outs and profile switches never register twice.
// Records are stored as StoredRecord<T> values (stored_record.h).
void registerAdapters();

// Registers the 16 adapters with the given registry, each under its typeId + 32, in this
// order: Event 0, Task 1, ChecklistItem 5, Comment 11, Checklist 12, Board 2, BoardColumn 6,
// MindMapNode 3, Brainstorm 7, Folder 20, DailyStats 4, AppSettings 8, Label 9, Category 10,
// Space 21, SpaceMember 22. A registry that holds any of them already raises CaskError.
void registerAdaptersWith(store::TypeRegistry& registry);

}  // namespace velmora
