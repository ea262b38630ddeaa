#pragma once
// The line each ID of a file was first seen on: a flat hash table, as a check
// of a million items looks IDs up several million times.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class IdLines {
  public:
    // Records that id is on line (from 1) unless it was seen before; returns
    // the line it was first seen on, or 0 when it is new.
    std::size_t add(std::int32_t id, std::size_t line);
    // Whether id was seen.
    bool contains(std::int32_t id) const;
    std::size_t size() const { return used_; }

  private:
    struct Slot {
        std::int32_t id = 0;
        std::size_t line = 0;  // 0: an empty slot
    };
    std::size_t slotOf(std::int32_t id) const;  // where id is, or the empty slot it would take
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace velmora
