#pragma once

// Calendar dates as the register keeps them: the text YYYY-MM-DD, the proleptic Gregorian
// calendar, years 1 to 9999. Due dates add whole calendar months.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace threadregister {

struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
    auto operator<=>(const Date&) const = default;
};

// The date of a text of exactly the form YYYY-MM-DD that names a day of the calendar; nothing for
// any other text ("2026-2-3", "2026-02-30", " 2026-02-03").
std::optional<Date> parseDate(std::string_view text);
std::string dateText(Date date);

int daysInMonth(int year, int month);

// Days since 1970-01-01, negative before it.
long long dayNumber(Date date);
Date dateOfDayNumber(long long days);

// The same day the given number of calendar months later, clamped to the last day of the month
// it falls in: 2026-01-31 plus one month is 2026-02-28. Dates beyond 9999-12-31 become that day.
Date addMonths(Date date, int months);

// Today in the local time zone.
Date today();

} // namespace threadregister
