// thread-calc: the calculator's window.

#include "app/common/qt_translation.h"
#include "app/common/window_captions.h"
#include "app/print/certificate_command.h"
#include "app/sheet/main_window.h"
#include "calc/exit_status.h"
#include "report/captions.h"

#include <QApplication>

#include <span>
#include <variant>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The usage, with the window's title and the caption of its calculate button as the window shows
// them.
std::string usage() {
    std::string text(threadcalc::caption::kWindowUsage);
    const std::pair<std::string_view, std::string_view> fills[] = {
        {"%1", threadcalc::caption::kTitle}, {"%2", threadcalc::gui::caption::kCalculate}};
    for (const auto& [mark, fill] : fills)
        text.replace(text.find(mark), mark.size(), fill);
    return text;
}

// Writes the text to the standard output. A full or closed output is a failure, said on the
// error stream (as thread-sheet does, with the same status).
int answer(const char* text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        const std::string message =
            "thread-calc: " + std::string(threadcalc::caption::kWritingFailed) + "\n";
        std::fputs(message.c_str(), stderr);
        return threadcalc::exitStatus({.ioFailed = true});
    }
    return threadcalc::exitStatus({});
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any Qt object exists, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--version")
            return answer("thread-calc " THREAD_CALC_VERSION "\n");
        if (argument == "--help" || argument == "-h")
            return answer(usage().c_str());
    }
    // --certificate writes a PDF and opens no window: on the offscreen platform, which needs no
    // display.
    const auto certificate = threadcalc::gui::certificateRequest(std::span(argv, argc));
    if (certificate) {
        if (const auto* problem = std::get_if<std::string>(&*certificate)) {
            std::fputs(("thread-calc: " + *problem + "\n").c_str(), stderr);
            return threadcalc::kUsageError;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return threadcalc::gui::writeCertificate(
            std::get<threadcalc::gui::CertificateRequest>(*certificate));
    }
    QApplication application(argc, argv);
    threadcalc::gui::installQtTranslation();
    threadcalc::gui::MainWindow window;
    window.show();
    return application.exec();
}
