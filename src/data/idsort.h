#pragma once
// A stable sort by a signed 32-bit key, for the million IDs of a check: a
// radix sort reads and writes each value a few times in order, where a
// comparison sort or a hash table of that size waits on the memory at every
// step.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/bigblock.h"

namespace velmora {

// Sorts values by key(value), a std::int32_t, keeping equal keys in their
// order. A byte of the key at a time, from the lowest; a byte that all keys
// share costs no pass, and values already in order cost one look.
template <class T, class Allocator, class Key>
void sortById(std::vector<T, Allocator>& values, Key key) {
    const auto less = [&key](const T& a, const T& b) { return key(a) < key(b); };
    if (std::is_sorted(values.begin(), values.end(), less)) {
        return;
    }
    // The key with its sign bit flipped orders as an unsigned number.
    const auto digit = [&key](const T& value, unsigned byte) {
        return (static_cast<std::uint32_t>(key(value)) ^ 0x80000000u) >> (8 * byte) & 0xFFu;
    };
    std::array<std::array<std::size_t, 256>, 4> counts{};
    for (const T& value : values) {
        for (unsigned byte = 0; byte < 4; ++byte) {
            ++counts[byte][digit(value, byte)];
        }
    }
    // Each pass moves the values from one array to the other.
    std::vector<T, RowAllocator<T>> spare(values.size());  // each written below
    T* from = values.data();
    T* to = spare.data();
    for (unsigned byte = 0; byte < 4; ++byte) {
        std::array<std::size_t, 256>& starts = counts[byte];
        if (starts[digit(*from, byte)] == values.size()) {
            continue;  // every key has this byte
        }
        std::size_t start = 0;
        for (std::size_t& count : starts) {
            start += std::exchange(count, start);
        }
        for (const T* value = from; value != from + values.size(); ++value) {
            to[starts[digit(*value, byte)]++] = *value;
        }
        std::swap(from, to);
    }
    if (from != values.data()) {
        std::copy(from, from + values.size(), values.data());
    }
}

}  // namespace velmora
