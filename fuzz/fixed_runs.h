#pragma once

// The completed runs a fuzz target judges or draws its input on, calculated once for the whole
// run of the target. A fixed run that does not complete is a fault of the target, not a finding.

#include "calc/thread_inputs.h"
#include "fuzz/oracle.h"

#include <initializer_list>
#include <vector>

namespace fuzzoracle {

inline std::vector<threadcalc::CompletedRun>
completedRuns(std::initializer_list<threadcalc::ThreadInputs> inputs) {
    std::vector<threadcalc::CompletedRun> runs;
    for (const threadcalc::ThreadInputs& thread : inputs) {
        runs.push_back(threadcalc::calculateFresh(thread));
        require(!runs.back().outcome.message, "a fixed run completes", thread.diameter);
    }
    return runs;
}

} // namespace fuzzoracle
