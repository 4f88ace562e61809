#pragma once

// The one way the register reports a refusal or a failure: what went wrong, the field it concerns
// (for bad input) and the message, in the words the user reads.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace threadregister {

enum class ErrorKind {
    BadInput,     // a field's text is refused; field() names it
    UnknownGauge, // no gauge of that number
    Conflict,     // the number is taken, the gauge is retired, the record already corrected
    Database,     // the database could not be opened, read or written; the message gives why
    Missing,      // no register where one was named, and the command makes none
    FileFailure,  // another file (an import file) could not be read; the message gives why
};

class RegisterError : public std::runtime_error {
public:
    RegisterError(ErrorKind kind, std::string message, std::string field = {})
        : std::runtime_error(std::move(message)), m_kind(kind), m_field(std::move(field)) {}
    ErrorKind kind() const { return m_kind; }
    const std::string& field() const { return m_field; }
    // Of several inspections saved together, the one refused, from 1; 0 when there is one.
    std::size_t item() const { return m_item; }
    RegisterError ofItem(std::size_t item) const {
        RegisterError error = *this;
        error.m_item = item;
        return error;
    }

private:
    ErrorKind m_kind;
    std::string m_field;
    std::size_t m_item = 0;
};

} // namespace threadregister
