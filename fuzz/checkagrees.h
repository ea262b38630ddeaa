#pragma once
// The check of a file agrees with its load: it reports an error exactly when
// the load fails, and its first error is the load's, at the same place.

#include <vector>

#include "data/check.h"
#include "data/errors.h"
#include "fuzzing.h"

namespace velmora::fuzz {

template <class Load>
void checkAgreesWithLoad(const std::vector<Problem>& problems, Load load) {
    const Problem* firstError = nullptr;
    for (const Problem& problem : problems) {
        if (problem.severity == Severity::Error) {
            firstError = &problem;
            break;
        }
    }
    try {
        load();
        FUZZ_CHECK(firstError == nullptr);
    } catch (const AppError& e) {
        FUZZ_CHECK(firstError != nullptr);
        FUZZ_CHECK(firstError->text == errorBoxText(e.message()));
        FUZZ_CHECK(firstError->place == e.place());
    }
}

}  // namespace velmora::fuzz
