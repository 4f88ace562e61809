#pragma once

// The sheet of named text fields that the calculate command reads and writes. The window binds
// its widgets to this interface; the command line and the tests hold the texts in memory.

#include "calc/fields.h"
#include "number_text/number_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace threadcalc {

class ResultSheet {
public:
    virtual ~ResultSheet() = default;

    virtual std::string text(Field field) const = 0;

    // Stores the text. When it differs from the text the field holds, the field's change rule
    // (applyFieldRule) runs before this returns; writing the text the field already holds does
    // nothing at all.
    virtual void setText(Field field, std::string_view text) = 0;

    // Stores a number's text together with its value as textToNumber reads that text, so that a
    // sheet that keeps values can give it back without reading the text again. Otherwise the same
    // as setText.
    virtual void setNumberText(Field field, std::string text, std::optional<double> value) {
        (void)value;
        setText(field, text);
    }

    // The value of the field's text as textToNumber reads it: nothing when it is no number text.
    virtual std::optional<double> number(Field field) const { return textToNumber(text(field)); }

    virtual Position position() const = 0;
};

} // namespace threadcalc
