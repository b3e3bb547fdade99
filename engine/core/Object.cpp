/*
 * Gives each object a table slot for its lifetime and recycles slots through a free list. A slot's
 * generation changes at each release, so references to the former occupant stop matching.
 */
#include "engine/core/Object.h"

namespace engine {

static uint64_t g_nextInstanceId = 1;

std::vector<ObjectSlots::Slot>& ObjectSlots::Table() {
  static std::vector<Slot> table(1);  // slot 0 is never used: a zero Ref is null
  return table;
}

std::vector<uint32_t>& ObjectSlots::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

size_t ObjectSlots::LiveCount() { return Table().size() - 1 - FreeList().size(); }

Object::Object() : instanceId_(g_nextInstanceId++) {
  auto& table = ObjectSlots::Table();
  auto& free = ObjectSlots::FreeList();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(table.size());
    table.emplace_back();
  }
  table[slot_].object = this;
  generation_ = table[slot_].generation;
}

Object::~Object() {
  auto& table = ObjectSlots::Table();
  table[slot_].object = nullptr;
  // A Ref holding slot 5, generation 1 reads null once the slot moves to 2. Zero is skipped on
  // wraparound because Ref treats it as null.
  if (++table[slot_].generation == 0) table[slot_].generation = 1;
  ObjectSlots::FreeList().push_back(slot_);
}

}  // namespace engine
