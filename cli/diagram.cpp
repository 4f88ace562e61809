#include "cli/diagram.h"

#include "calc/captions.h"
#include "calc/zone_diagram.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "report/zone_svg.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace threadsheet {

namespace {

std::vector<std::string> readingsOf(const std::optional<threadcalc::Inspection>& inspection) {
    if (!inspection || !inspection->verdict)
        return {};
    // A mark for each reading at its E.
    std::vector<std::string> readings;
    for (const threadcalc::Reading& reading : inspection->readings)
        readings.push_back(reading.pitchDiameter);
    return readings;
}

// Writes the whole text to a new file in the folder of `path`, then renames it to `path`, so
// that the file is never seen half-written and an old picture is never lost to a failed write.
bool replaceFile(const std::string& path, std::string_view text, int& errorNumber) {
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errorNumber = n < 0 ? errno : ENOSPC;
            written = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (written && ::fsync(fd) != 0) {
        errorNumber = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        errorNumber = errno;
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        errorNumber = errno;
        written = false;
    }
    if (!written)
        std::remove(temporary.c_str());
    return written;
}

} // namespace

std::optional<std::string> diagramSvg(const SheetRun& run) {
    if (run.message())
        return std::nullopt;
    const std::vector<std::string> go = readingsOf(run.inspections[0]);
    const std::vector<std::string> notGo = readingsOf(run.inspections[1]);
    const auto diagram = threadcalc::zoneDiagram(run.sheet, {go, notGo});
    if (!diagram)
        return std::nullopt;
    return threadreport::zoneSvg(*diagram, std::string(threadcalc::caption::kZonePicture) + " " +
                                               designationOf(run.inputs));
}

threadcalc::ProgramOutcome writeDiagram(const SheetRun& run, const std::string& path,
                                        std::FILE* out, std::FILE* err) {
    const auto svg = diagramSvg(run);
    if (!svg) {
        messages::writeError(err, run.message() ? run.messageText() : messages::kNoDiagram);
        return {.stopped = true};
    }
    if (path == "-") {
        if (!writeFully(out, *svg)) {
            messages::writeError(err, messages::kWritingFailed);
            return {.ioFailed = true};
        }
    } else {
        int errorNumber = 0;
        if (!replaceFile(path, *svg, errorNumber)) {
            messages::writeError(err, messages::cannotWriteDiagram(path, errorNumber));
            return {.ioFailed = true};
        }
    }
    // The picture is written all the same; standard error says which readings it leaves out.
    for (const auto& inspection : run.inspections) {
        if (inspection && inspection->refusal)
            messages::writeError(err,
                                 messages::gaugeNotJudged(inspection->gauge == threadcalc::Gauge::Go
                                                              ? threadcalc::caption::kGoGauge
                                                              : threadcalc::caption::kNotGoGauge,
                                                          inspection->message()));
    }
    return {.stopped = run.measurementRefused()};
}

} // namespace threadsheet
