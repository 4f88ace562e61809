#pragma once

// The rules for the texts a register stores. Every text must be valid UTF-8 without NUL, so that
// both databases keep it byte for byte; a gauge number also has no control characters, since it
// is typed, shown in tables and used as a file's key column.

#include "register/dates.h"

#include <optional>
#include <string>
#include <string_view>

namespace threadregister {

inline constexpr std::size_t kMaxIdCharacters = 64;
// Notes, reasons, names: up to 64 KiB each.
inline constexpr std::size_t kMaxTextBytes = 65536;
inline constexpr int kMaxIntervalMonths = 120;

// Each throws RegisterError (BadInput) naming the field.
//
// A gauge number without its leading and trailing blanks; refused when that is empty, too long,
// or holds a control, format, zero-width or bidi character, which would make numbers that look
// alike on screen different gauges.
std::string checkedId(std::string_view id);
void checkText(std::string_view field, std::string_view text);
// A date of the form YYYY-MM-DD that names a day of the calendar, from 1900 on.
Date checkedDate(std::string_view field, std::string_view text);
// The same, and not later than today: the date of an inspection or of a retirement.
Date checkedPastDate(std::string_view field, std::string_view text);
// The text by which two gauge numbers are the same gauge: letters in one case, full-width forms
// as their ASCII ones, so that X1, x1 and Ｘ１ are one number.
std::string idKey(std::string_view id);

// An optional temperature of the room, in °C: empty, or a number from kLowestTemperature to
// kHighestTemperature. A gauge is measured near 20 °C; a value outside that span is a typing
// error, not a room.
inline constexpr double kLowestTemperature = -10;
inline constexpr double kHighestTemperature = 50;
void checkTemperature(std::string_view field, std::string_view text);

// An optional relative humidity of the room, in %: empty, or a number from kLowestHumidity to
// kHighestHumidity.
inline constexpr double kLowestHumidity = 0;
inline constexpr double kHighestHumidity = 100;
void checkHumidity(std::string_view field, std::string_view text);

int checkedInterval(std::string_view field, std::string_view text); // empty: the default
// An optional number text, such as the temperature: empty, or a number.
void checkNumberOrEmpty(std::string_view field, std::string_view text, std::string_view message);

} // namespace threadregister
