/*
 * Looks through the raw arguments for two mistakes: a value attached to a flag that takes none,
 * and an option followed by another option where its value belongs. Both checks return the first
 * such name as typed, or nothing, and pass over names that none of the given parsers knows.
 */
#include "cli/argument_checks.h"

#include <cctype>
#include <string_view>

namespace threadsheet {

namespace {

const CLI::Option* optionNamed(const std::vector<const CLI::App*>& parsers,
                               const std::string& name) {
    for (const CLI::App* parser : parsers) {
        if (const CLI::Option* option = parser->get_option_no_throw(name))
            return option;
    }
    return nullptr;
}

// A letter must follow the two dashes, so "--", "--5" and "-5" do not count as options.
bool looksLikeOption(std::string_view argument) {
    return (argument.size() > 2 && argument.substr(0, 2) == "--" &&
            std::isalpha(static_cast<unsigned char>(argument[2]))) ||
           argument == "-h";
}

} // namespace

std::optional<std::string> flagWithValue(const std::vector<const CLI::App*>& parsers,
                                         const std::vector<std::string>& arguments) {
    for (const std::string& text : arguments) {
        const std::string_view argument(text);
        if (argument == "--")
            break;
        // "--name=value", or "-h=value" for the one short flag.
        const std::size_t equals = argument.find('=');
        // In "-h=1" the equals sign is at index 2; "-ab=1" has it at 3 and is skipped.
        const bool named = argument.substr(0, 2) == "--" || equals == 2;
        if (argument.size() < 2 || argument[0] != '-' || !named || equals == std::string_view::npos)
            continue;
        const std::string name(argument.substr(0, equals));
        const CLI::Option* option = optionNamed(parsers, name);
        if (option && option->get_expected_max() == 0)
            return name;
    }
    return std::nullopt;
}

std::optional<std::string> optionWithoutValue(const std::vector<const CLI::App*>& parsers,
                                              const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!looksLikeOption(argument) || argument.find('=') != std::string::npos)
            continue;
        const CLI::Option* option = optionNamed(parsers, argument);
        // A minimum above 0 leaves out flags and options whose value is optional. With such an
        // option "--a", "--a --b" is reported and "--a -5" is not.
        if (option && option->get_expected_min() > 0 && looksLikeOption(arguments[i + 1]))
            return argument;
    }
    return std::nullopt;
}

} // namespace threadsheet
