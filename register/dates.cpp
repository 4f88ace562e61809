/*
 * Converts dates between text, year-month-day fields and a running day count, and shifts them by
 * months. parseDate admits only real dates of years 1 to 9999; the other functions use the fields
 * they get without testing them again. Day number 0 is 1970-01-01, and dateOfDayNumber undoes
 * dayNumber.
 */
#include "register/dates.h"

#include <charconv>
#include <ctime>

namespace threadregister {

namespace {

constexpr int kLastYear = 9999;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Has no overflow test because parseDate passes at most four characters.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void appendPadded(std::string& out, int value, int width) {
    char buffer[8];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // The value must not be wider than width, or this count turns negative and the cast makes it
    // huge.
    out.append(static_cast<std::size_t>(width - (end - buffer)), '0');
    out.append(buffer, end);
}

} // namespace

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<Date> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    // The month range is tested before daysInMonth, which uses the month as a table index.
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(*year, *month))
        return std::nullopt;
    return Date{*year, *month, *day};
}

std::string dateText(Date date) {
    std::string out;
    appendPadded(out, date.year, 4);
    out += '-';
    appendPadded(out, date.month, 2);
    out += '-';
    appendPadded(out, date.day, 2);
    return out;
}

// The civil-from-days and days-from-civil algorithms of Howard Hinnant's date library.
long long dayNumber(Date date) {
    // Years are counted from March, so that a leap day comes last; January and February belong to
    // the year before.
    const long long y = date.month <= 2 ? date.year - 1 : date.year;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (date.month + 9) % 12;
    // Days before the month plus days into it: April has mp 1, and 155 / 5 gives March's 31 days.
    const long long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date dateOfDayNumber(long long days) {
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down and keep
    // doe within 0 to 146096.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    // Takes out the leap days so that 365 divides evenly; the last term keeps day 146096 in year
    // 399 instead of 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return Date{static_cast<int>(year), month, day};
}

Date addMonths(Date date, int months) {
    const long long index = static_cast<long long>(date.year) * 12 + (date.month - 1) + months;
    if (index >= (kLastYear + 1LL) * 12)
        return Date{kLastYear, 12, 31};
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    // A day the target month lacks becomes its last: 2026-01-31 plus 1 month has index 24313,
    // giving 2026-02-28.
    const int day = date.day < daysInMonth(year, month) ? date.day : daysInMonth(year, month);
    return Date{year, month, day};
}

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace threadregister
