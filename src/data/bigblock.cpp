#include "data/bigblock.h"

#include <sys/mman.h>

#include <cstdint>

namespace velmora {
namespace {

// What a block of size bytes maps: whole huge pages for a large block.
std::size_t mappedSize(std::size_t size) {
    return size < kHugePage ? size : (size + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

char* mapBlock(std::size_t size, bool populate) {
    const std::size_t mapped = mappedSize(size);
    const bool huge = mapped >= kHugePage;
    // A large block is cut out of a mapping one huge page longer, at the
    // first huge-page boundary in it.
    const std::size_t span = huge ? mapped + kHugePage : mapped;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* block = static_cast<char*>(p);
    if (huge) {
        const auto start = reinterpret_cast<std::uintptr_t>(p);
        char* const aligned = block + ((kHugePage - start % kHugePage) % kHugePage);
        if (aligned != block) {
            ::munmap(block, static_cast<std::size_t>(aligned - block));
        }
        if (char* const tail = aligned + mapped; tail != block + span) {
            ::munmap(tail, static_cast<std::size_t>(block + span - tail));
        }
        block = aligned;
#ifdef MADV_HUGEPAGE
        ::madvise(block, mapped, MADV_HUGEPAGE);
#endif
    }
#ifdef MADV_POPULATE_WRITE
    if (populate) {
        ::madvise(block, mapped, MADV_POPULATE_WRITE);
    }
#else
    (void)populate;
#endif
    return block;
}

void unmapBlock(char* block, std::size_t size) noexcept {
    ::munmap(block, mappedSize(size));
}

}  // namespace velmora
