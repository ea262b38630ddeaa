#include "data/names.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "data/bigblock.h"

namespace velmora {

namespace {

// Blocks grow from small, for the small tables of a small file, to a huge page.
constexpr std::size_t kFirstBlock = std::size_t{16} << 10;
constexpr std::size_t kLargestBlock = kHugePage;

}  // namespace

NameBlock::NameBlock(std::size_t size) : data_(mapBlock(size, true)), size_(size) {}

NameBlock::~NameBlock() {
    if (data_ != nullptr) {
        unmapBlock(data_, size_);
    }
}

NameBlock::NameBlock(NameBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

NameBlock& NameBlock::operator=(NameBlock&& other) noexcept {
    if (this != &other) {
        NameBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void NameWriter::copy64(const char* from, char* to) {
    std::memcpy(to, from, 64);
}

std::uint8_t NameWriter::append(std::string_view text) {
    const std::size_t size = std::min(text.size(), kNameMax);
    std::copy_n(text.data(), size, row_);  // a default text has no bytes at all
    row_ += size;
    return static_cast<std::uint8_t>(size);
}

void NameWriter::nextBlock() {
    if (!spares_.empty()) {
        blocks_.push_back(std::move(spares_.back()));
        spares_.pop_back();
    } else {
        // Twice the largest so far, spares included: a reload that outgrows
        // the blocks of the load before goes on growing from their size.
        blocks_.emplace_back(std::clamp(2 * largest_, kFirstBlock, kLargestBlock));
    }
    largest_ = std::max(largest_, blocks_.back().size());
    cursor_ = blocks_.back().data();
    limit_ = cursor_ + blocks_.back().size();
}

void NameStore::adopt(NameWriter& writer) {
    std::vector<NameBlock> blocks = writer.takeBlocks();
    std::move(blocks.begin(), blocks.end(), std::back_inserter(blocks_));
    std::vector<NameBlock> spares = writer.takeSpares();
    std::move(spares.begin(), spares.end(), std::back_inserter(spares_));
}

void NameStore::recycle() {
    adopt(appender_);
    appender_ = NameWriter();
    std::move(blocks_.begin(), blocks_.end(), std::back_inserter(spares_));
    blocks_.clear();
}

NameWriter NameStore::writer(std::size_t part, std::size_t parts) {
    // Part k takes the k-th share of the kept blocks.
    const std::size_t from = spares_.size() * part / parts;
    const std::size_t to = spares_.size() * (part + 1) / parts;
    std::vector<NameBlock> share;
    for (std::size_t i = from; i < to; ++i) {
        share.push_back(std::move(spares_[i]));
    }
    if (part + 1 == parts) {
        spares_.clear();  // every share handed out
    }
    return NameWriter(std::move(share));
}

}  // namespace velmora
