/*
 * Lays out an option's help with its description at a given display column; make_option takes the
 * texts from CLI11 and helpLine arranges them.
 */
#include "cli/help_formatter.h"

#include "report/utf8.h"

namespace threadsheet {

std::string helpLine(const std::string& name, const std::string& description, std::size_t column) {
    std::string line = "  " + name;
    const std::size_t width = threadreport::displayWidth(line);
    // With column 26, a name 10 wide gets 16 blanks; one 26 wide gets none, so its description
    // moves to the next line.
    if (width < column)
        line.append(column - width, ' ');
    if (!description.empty()) {
        if (width >= column) {
            line += '\n';
            line.append(column, ' ');
        }
        for (char c : description) {
            line += c;
            if (c == '\n')
                line.append(column, ' ');
        }
    }
    line += '\n';
    return line;
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
    return helpLine(make_option_name(option, isPositional) + make_option_opts(option),
                    make_option_desc(option), get_column_width());
}

} // namespace threadsheet
