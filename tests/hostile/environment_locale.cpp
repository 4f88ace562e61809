// Preloaded into a program (LD_PRELOAD), puts the locale its environment names in force for the C
// and the C++ library before main runs, as a program that adopts its user's locale does.
// thread-sheet itself sets no locale, so without this a run under LC_ALL=de_DE.UTF-8 would be a
// run in the "C" locale and could show no conversion that takes the process locale.

#include <clocale>
#include <locale>
#include <stdexcept>

namespace {

[[maybe_unused]] const bool adopted = [] {
    if (std::setlocale(LC_ALL, "") == nullptr)
        return false;
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}();

} // namespace
