#pragma once
// Two tasks at once, one on each core: the large files are read in halves.

#include <thread>

namespace velmora {

// Runs two tasks at once, the second on a thread of its own; the second must
// not throw. The thread is joined whatever the first does.
template <class First, class Second>
void together(First first, Second second) {
    std::thread other(second);
    try {
        first();
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
}

}  // namespace velmora
