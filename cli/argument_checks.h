#pragma once

// Checks of the command line that come before the parser, because the parser would accept what
// they find without a word. Both programs, thread-sheet and thread-sheet register, use them.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace threadsheet {

// The name of a flag given a value with "=", such as "--fail-on-reject=0". The parser would read
// "0", "no" or "-1" as turning the flag off without a word; a flag takes no value at all, and an
// empty one ("--fields=") is a value too. `parsers` are the parser and the subcommand in use.
std::optional<std::string> flagWithValue(const std::vector<const CLI::App*>& parsers,
                                         const std::vector<std::string>& arguments);

// The name of an option that takes a value but is followed straight by another option. The
// parser would take that option as the value ("--wire --format json" would make the wire
// "--format", "--note --fail-on-reject" the note "--fail-on-reject"); a value never starts with
// two dashes and a letter.
std::optional<std::string> optionWithoutValue(const std::vector<const CLI::App*>& parsers,
                                              const std::vector<std::string>& arguments);

} // namespace threadsheet
