// Large blocks: cut to huge-page boundaries, and given back exactly.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "data/bigblock.h"

namespace velmora {
namespace {

// Whether the page holding p is mapped.
bool isMapped(const char* p) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void* const start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) / page * page);
    return ::mincore(start, 1, &resident) == 0;
}

TEST(BigBlock, LargeBlocksStartAtAHugePageAndAreWritableToTheirEnd) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, kHugePage - 1, kHugePage,
                                   kHugePage + 1, 3 * kHugePage + 4099}) {
        SCOPED_TRACE(size);
        // A neighbour mapped before and after: giving a block back must not
        // take any of it along.
        char* const before = mapBlock(kHugePage + 17, false);
        char* const block = mapBlock(size, size % 2 == 0);
        char* const after = mapBlock(kHugePage + 17, false);
        std::memset(before, 'b', kHugePage + 17);
        std::memset(after, 'a', kHugePage + 17);
        if (size >= kHugePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePage, 0u);
        }
        std::memset(block, 'x', size);
        EXPECT_EQ(block[size - 1], 'x');
        // A large block is whole huge pages: all of them are given back.
        const std::size_t whole =
            size < kHugePage ? size : (size + kHugePage - 1) / kHugePage * kHugePage;
        EXPECT_TRUE(isMapped(block + whole - 1));
        unmapBlock(block, size);
        EXPECT_FALSE(isMapped(block));
        EXPECT_FALSE(isMapped(block + whole - 1));
        EXPECT_EQ(before[kHugePage + 16], 'b');
        EXPECT_EQ(after[0], 'a');
        unmapBlock(before, kHugePage + 17);
        unmapBlock(after, kHugePage + 17);
    }
}

TEST(BigBlock, ArraysKeepTheirElementsAcrossTheSmallAndLargeSizes) {
    // Growing from heap memory to mapped blocks and back keeps every element.
    std::vector<std::int64_t, RowAllocator<std::int64_t>> values;
    for (std::int64_t i = 0; i < 1'000'000; ++i) {
        values.push_back(i);
    }
    values.resize(100);
    values.shrink_to_fit();
    std::vector<std::int64_t> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin(), expected.end()));
}

}  // namespace
}  // namespace velmora
