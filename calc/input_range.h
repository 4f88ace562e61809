#pragma once

// Inputs so large that some result would leave the range of doubles. Such an input is refused
// with the message of the input that causes it, before any field is written.

#include "calc/messages.h"
#include "calc/result_sheet.h"
#include "calc/thread_inputs.h"

#include <functional>
#include <optional>

namespace threadcalc {

// Below this magnitude no input can make any result overflow: the largest factor of an input in
// any formula is 11 and no formula adds more than a handful of terms.
inline constexpr double kSafeInputMagnitude = 1e300;

// Runs the calculation on a scratch sheet and tells whether every result had a plain decimal text
// that reads back as a number.
using RepresentableRun = std::function<bool(ResultSheet& scratch)>;

// The message of the first input, in the order diameter, pitch, wire, that takes some result
// beyond the range of doubles when the inputs after it are replaced by harmless ones; nothing when
// every result stays representable. Meant for inputs above kSafeInputMagnitude only: it runs the
// calculation up to three times.
std::optional<Message> outOfRangeMessage(const ThreadInputs& inputs,
                                         const RepresentableRun& representable);

} // namespace threadcalc
