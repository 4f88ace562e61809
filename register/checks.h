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
void checkId(std::string_view id);
void checkText(std::string_view field, std::string_view text);
Date checkedDate(std::string_view field, std::string_view text);
int checkedInterval(std::string_view field, std::string_view text); // empty: the default
// An optional number text, such as the temperature: empty, or a number.
void checkNumberOrEmpty(std::string_view field, std::string_view text, std::string_view message);

} // namespace threadregister
