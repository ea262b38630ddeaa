#pragma once
// Memory for the large arrays of a load: a million rows, their names, the
// keys of a sort. Such blocks are mapped on their own and asked of the kernel
// in huge pages, so that the pages a load writes for the first time are
// faulted in and zeroed 2 MiB at a time rather than 4 KiB: on a virtual
// machine each first write to a small page can cost more than filling it.

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace velmora {

// Blocks of this size and more are aligned to it and asked for in huge pages.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Maps a block of size bytes, its pages faulted in at once when populate is
// set (only a speed-up: where the kernel cannot, the writes fault them in).
// Throws std::bad_alloc.
char* mapBlock(std::size_t size, bool populate);
// Unmaps a block that mapBlock gave for this size.
void unmapBlock(char* block, std::size_t size) noexcept;

// The allocator of the tables' rows and of other large arrays. Elements that
// a resize adds are left uninitialised (the records are aggregates, so their
// storage holds them as it is): a load writes every field of every row it
// keeps, on two threads, and zeroing a million rows first would fault in and
// write every page once more on one. Arrays of kHugePage bytes and more are
// mapped blocks.
template <class T>
struct RowAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = RowAllocator<U>;
    };
    RowAllocator() = default;
    template <class U>
    RowAllocator(const RowAllocator<U>& /*other*/) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        if (n * sizeof(T) >= kHugePage) {
            return reinterpret_cast<T*>(mapBlock(n * sizeof(T), false));
        }
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= kHugePage) {
            unmapBlock(reinterpret_cast<char*>(p), n * sizeof(T));
        } else {
            std::allocator<T>::deallocate(p, n);
        }
    }

    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) != 0) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    }
};

}  // namespace velmora
