#pragma once

// The exit statuses of thread-sheet, for scripts that act on them.

namespace threadsheet {

enum ExitStatus : int {
    kCompleted = 0,     // every calculation ran to its end
    kStopped = 1,       // a calculation, or a batch row, stopped with a message
    kUsageError = 2,    // the command line itself is wrong; nothing was calculated
    kGaugeRejected = 3, // a measured gauge was rejected and --fail-on-reject was given
    kIoFailure = 4,     // reading the input or writing the output failed
};

} // namespace threadsheet
