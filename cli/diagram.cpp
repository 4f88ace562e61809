/*
 * Draws the tolerance zones of one run as SVG and writes them to a file or to a stream. The
 * picture takes from each judged gauge the E of its readings and the U of its rule, while a run
 * that carries a message gives none. The writer turns to the drawing only after it has dealt with
 * refused measurements, and it hands back a stopped run and a failed write as different outcomes.
 */
#include "cli/diagram.h"

#include "calc/captions.h"
#include "calc/zone_diagram.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "report/atomic_file.h"
#include "report/zone_svg.h"

#include <vector>

namespace threadsheet {

namespace {

std::vector<std::string> readingsOf(const std::optional<threadcalc::Inspection>& inspection) {
    // A refused gauge counts here like an unmeasured one, even if some of its readings have an E:
    // without a verdict no mark is given.
    if (!inspection || !inspection->verdict)
        return {};
    // A mark for each reading at its E.
    std::vector<std::string> readings;
    for (const threadcalc::Reading& reading : inspection->readings)
        readings.push_back(reading.pitchDiameter);
    return readings;
}

} // namespace

std::optional<std::string> diagramSvg(const SheetRun& run) {
    if (run.message())
        return std::nullopt;
    const std::vector<std::string> go = readingsOf(run.inspections[0]);
    const std::vector<std::string> notGo = readingsOf(run.inspections[1]);
    // The bars of ±U follow the rule each gauge was judged by.
    const auto uOf = [](const std::optional<threadcalc::Inspection>& inspection) {
        // This is the same test as in readingsOf, so a gauge without marks also passes a U of 0.
        return inspection && inspection->verdict ? inspection->rule.U : 0.0;
    };
    const auto diagram = threadcalc::zoneDiagram(
        run.sheet, {go, notGo, uOf(run.inspections[0]), uOf(run.inspections[1])});
    if (!diagram)
        return std::nullopt;
    return threadreport::zoneSvg(*diagram, std::string(threadcalc::caption::kZonePicture) + " " +
                                               designationOf(run.inputs));
}

threadcalc::ProgramOutcome writeDiagram(const SheetRun& run, const std::string& path,
                                        std::FILE* out, std::FILE* err) {
    // A reading that cannot be judged stops the picture: standard error says why, and no file is
    // written that would leave the reading out.
    if (!run.message() && run.measurementRefused()) {
        // This has to come before diagramSvg, which would draw the picture without the refused
        // gauge's readings and report nothing. Both gauges are looked at, so two refusals give two
        // messages.
        for (const auto& inspection : run.inspections) {
            if (inspection && inspection->refusal)
                messages::writeError(
                    err, messages::gaugeNotJudged(inspection->gauge == threadcalc::Gauge::Go
                                                      ? threadcalc::caption::kGoGauge
                                                      : threadcalc::caption::kNotGoGauge,
                                                  inspection->message()));
        }
        return {.stopped = true};
    }
    const auto svg = diagramSvg(run);
    if (!svg) {
        // The picture can be missing for two reasons: the run's own message, or a completed run
        // for which zoneDiagram gives nothing.
        messages::writeError(err, run.message() ? run.messageText() : messages::kNoDiagram);
        return {.stopped = true};
    }
    if (path == "-") {
        if (!writeFully(out, *svg)) {
            messages::writeError(err, messages::kWritingFailed);
            return {.ioFailed = true};
        }
    } else {
        // The result is an error number, with 0 for success, and it goes into the message so that
        // the user learns the cause.
        if (const int errorNumber = threadreport::writeWholeFile(path, *svg); errorNumber != 0) {
            messages::writeError(err, messages::cannotWriteDiagram(path, errorNumber));
            return {.ioFailed = true};
        }
    }
    return {};
}

} // namespace threadsheet
