#pragma once

// Writing a whole file or nothing, for every file a program writes (the PDF, the SVG picture):
// the data goes into a new file in the target's folder, is flushed to the disk, and only then
// takes the target's name. A failure leaves no partial file, and an existing target as it was.

#include <string>
#include <string_view>

namespace threadreport {

// Writes `data` as the file `path`. Gives 0, or the errno of the step that failed. The temporary
// file's name is short whatever the target's, so a target name near the longest a folder takes
// still fits; a replaced file keeps its permissions, and a new one gets 0666 less the umask.
int writeWholeFile(const std::string& path, std::string_view data);

} // namespace threadreport
