// Prints the decimal point of the C and of the C++ global locale, which this program never sets:
// with environment_locale preloaded they are those of the environment's locale.

#include <clocale>
#include <cstdio>
#include <locale>

int main() {
    std::printf("%s %c\n", std::localeconv()->decimal_point,
                std::use_facet<std::numpunct<char>>(std::locale()).decimal_point());
}
