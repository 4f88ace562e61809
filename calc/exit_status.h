#pragma once

// The exit statuses of thread-sheet and thread-calc, for scripts that act on them, and the one
// rule by which the outcome of a run, a batch or a series becomes a status.

namespace threadcalc {

enum ExitStatus : int {
    kCompleted = 0,     // every calculation ran to its end
    kStopped = 1,       // a calculation, or a batch row, stopped with a message
    kUsageError = 2,    // the command line itself is wrong; nothing was calculated
    kGaugeRejected = 3, // a measured gauge was rejected and --fail-on-reject was given
    kIoFailure = 4,     // reading the input or writing the output failed
};

// What happened in one program run, over all its calculations.
struct ProgramOutcome {
    bool ioFailed = false;      // reading the input or writing the output failed
    bool stopped = false;       // a calculation stopped, or a measurement was no number
    bool gaugeRejected = false; // a gauge was judged oversize or worn out
    bool failOnReject = false;  // a rejected gauge fails the run (--fail-on-reject)
};

// The first that applies: a failed read or write outweighs a stopped run, which outweighs a
// rejected gauge, which counts only when asked for.
constexpr ExitStatus exitStatus(const ProgramOutcome& outcome) {
    if (outcome.ioFailed)
        return kIoFailure;
    if (outcome.stopped)
        return kStopped;
    if (outcome.gaugeRejected && outcome.failOnReject)
        return kGaugeRejected;
    return kCompleted;
}

} // namespace threadcalc
