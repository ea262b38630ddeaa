#pragma once
// The message of the error a load throws, for tests and fuzz targets that
// compare loads.

#include <string>

#include "data/errors.h"

namespace velmora::test {

// The message of the error load() throws, or "" when it loads.
template <class Load>
std::string loadError(Load load) {
    try {
        load();
        return "";
    } catch (const AppError& e) {
        return e.what();
    }
}

}  // namespace velmora::test
