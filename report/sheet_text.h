#pragma once

// The sheet as text for a person: the window's frames with their captions, aligned for a
// monospace terminal. thread-sheet prints it for --format text, and the window puts exactly this
// text on the clipboard.

#include "calc/fields.h"
#include "calc/messages.h"
#include "calc/result_sheet.h"
#include "calc/thread_inputs.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace threadreport {

// Appends the text sheet of a run: the inputs with the position, whether the thread is a standard
// one, the 47 outputs of the sheet under the window's captions, for a completed run whose wire can
// measure the thread and whose gauges have tolerances the block "三针M值极限（含导程角修正）"
// with the M limits of both gauges, then the message of a stopped run (empty when it completed)
// and each warning of a completed run, "注意：" and its text, each on a line of its own at the end.
// Input texts and the message are shown by the rule of shownText ("report/utf8.h").
void appendTextSheet(std::string& out, const threadcalc::ThreadInputs& inputs,
                     const threadcalc::ResultSheet& sheet, std::string_view message,
                     std::span<const threadcalc::Warning> warnings);

// The same as a text of its own.
std::string textSheet(const threadcalc::ThreadInputs& inputs, const threadcalc::ResultSheet& sheet,
                      std::string_view message, std::span<const threadcalc::Warning> warnings);

// "注意：" and the text of the warning, as the last line of a warned sheet shows it.
std::string warningLine(threadcalc::Warning warning);

// "coarse" or "fine" when the diameter and pitch texts are numbers that form a thread of the
// ISO 261 table, otherwise empty text.
std::string_view standardOf(std::string_view diameter, std::string_view pitch);

// "粗牙" or "细牙" for the standard kind "coarse" or "fine" that standardOf gives, else empty text.
std::string_view standardCaption(std::string_view standard);

} // namespace threadreport
