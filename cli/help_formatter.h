#pragma once

// The help text's option lines with their descriptions in one column on a terminal. The option
// names carry Chinese type names ("文字", "文件"), whose characters take three bytes but two
// columns each, so the names are padded to the description column by their display width rather
// than by their length in bytes.

#include <CLI/CLI.hpp>

#include <string>

namespace threadsheet {

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool isPositional) const override;
};

// The option line: two blanks and the name, padded to the column, then the description. A name
// that reaches the column puts the description on the next line, and every further line of the
// description starts at the column too.
std::string helpLine(const std::string& name, const std::string& description, std::size_t column);

} // namespace threadsheet
