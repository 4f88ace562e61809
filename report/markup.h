#pragma once

// Text inside HTML and XML (the clipboard's table, the SVG picture).

#include <string>
#include <string_view>

namespace threadreport {

// The text with &, <, > and " written as entities, so that it reads as text and never as markup.
std::string markupEscaped(std::string_view text);

} // namespace threadreport
