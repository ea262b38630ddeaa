// The sort by ID behind the check's repeated IDs and missing items: it must
// order as a stable comparison sort does, negative IDs and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "data/idsort.h"

namespace velmora {
namespace {

// An ID and where it came from, so that a lost order of equal IDs shows.
struct Tagged {
    std::int32_t id = 0;
    std::size_t tag = 0;
    bool operator==(const Tagged&) const = default;
};

std::vector<Tagged> tagged(const std::vector<std::int32_t>& ids) {
    std::vector<Tagged> out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out.push_back({ids[i], i});
    }
    return out;
}

std::vector<std::int32_t> randomIds(std::size_t count, std::int32_t low, std::int32_t high) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> pick(low, high);
    std::vector<std::int32_t> ids(count);
    std::generate(ids.begin(), ids.end(), [&] { return pick(random); });
    return ids;
}

TEST(SortById, OrdersAsAStableSortDoes) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one", {42}},
        {"in order", {1, 2, 2, 3, 500}},
        {"reversed", {500, 3, 2, 2, 1}},
        {"signs and extremes", {0, -1, INT_MAX, INT_MIN, 1, -256, 256, INT_MIN, -1}},
        // Keys that differ only in their high bytes, and only in their low.
        {"high bytes", {0x7F000000, 0x01000000, 0x40000000, 0x01000000}},
        {"low bytes", {0x12345603, 0x12345601, 0x12345602, 0x12345601}},
        {"many repeats", randomIds(100000, 500, 700)},
        {"spread", randomIds(100000, INT_MIN, INT_MAX)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tagged> expected = tagged(c.ids);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Tagged& a, const Tagged& b) { return a.id < b.id; });
        std::vector<Tagged> sorted = tagged(c.ids);
        sortById(sorted, [](const Tagged& t) { return t.id; });
        EXPECT_TRUE(sorted == expected);
    }
}

}  // namespace
}  // namespace velmora
