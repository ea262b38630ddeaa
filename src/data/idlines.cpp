/*
 * Keeps an open-addressing table with linear probing, where a line of 0 marks an empty slot; add
 * grows the table so it is at most half full, so a probe in slotOf always reaches an empty slot.
 */
#include "data/idlines.h"

namespace velmora {

std::size_t IdLines::slotOf(std::int32_t id) const {
    // Fibonacci hashing: IDs often come in runs, which the multiplication spreads.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15u) >> 32);
    for (slot &= mask; slots_[slot].line != 0 && slots_[slot].id != id; slot = (slot + 1) & mask) {
    }
    return slot;
}

void IdLines::grow() {
    // The table starts at 1024 slots and then doubles; the old slots are swapped out and inserted
    // again through slotOf.
    std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& s : old) {
        if (s.line != 0) {
            slots_[slotOf(s.id)] = s;
        }
    }
}

std::size_t IdLines::add(std::int32_t id, std::size_t line) {
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    Slot& slot = slots_[slotOf(id)];
    if (slot.line != 0) {
        return slot.line;
    }
    slot = {id, line};
    ++used_;
    return 0;
}

bool IdLines::contains(std::int32_t id) const {
    // The empty check keeps slotOf from masking with size minus 1 on an empty vector.
    return !slots_.empty() && slots_[slotOf(id)].line != 0;
}

}  // namespace velmora
