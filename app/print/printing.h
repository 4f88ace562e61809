#pragma once

// The printed page: the window's contents as shown, without focus frames, hover or pressed
// states, scaled to the width of the printable area, and under it one footer line that names the
// thread. The same page goes to the system's default printer (no dialog) and into a PDF file.

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"

#include <QString>
#include <QStringList>

#include <functional>

class QDateTime;
class QObject;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace threadcalc {
struct ThreadInputs;
}

namespace threadcalc::gui {

class PrintServerCheck;

enum class PrintOutcome { Printed, NoPrinter, Failed };

inline const QString kNoPrinterMessage = qtText(caption::kNoPrinter);
inline const QString kPrintFailedMessage = qtText(caption::kPrintFailed);

// What the page says about the calculation it shows.
struct PageFooter {
    const ThreadInputs* lastRun = nullptr; // the last completed run; none since opening or clearing
    bool stale = false;                    // the results belong to other inputs than those shown
    bool wireCannotMeasure = false;        // the shown results carry the wire warning
};

// The footer's second line when the wire cannot measure the thread: a black-and-white page loses
// the red mark of the three-wire values, so the page says it in words.
inline const QString kWireWarningFooter = qtText(caption::kFooterWireWarning);

// "M10×1.5-6H  三针 0.866  2026-12-22 14:05", with "（结果不是按当前输入计算的）" after it for
// stale results; "尚未计算" in place of the thread and wire without a completed run.
QString footerText(const PageFooter& footer, const QDateTime& printedAt);

// The footer's lines: footerText, and kWireWarningFooter under it when the wire cannot measure.
QStringList footerLines(const PageFooter& footer, const QDateTime& printedAt);

// The document title of the page: the designation, or `untitled` without a run.
QString pageTitle(const PageFooter& footer, const QString& untitled);

// Paints `page` (the window's contents) and the footer lines under it on a device whose painting
// has not begun. False when the device cannot start or finish the page. Changes nothing in the
// window.
bool paintPage(QPagedPaintDevice& device, QWidget& page, const QStringList& footerLines);

// Prints the page on the default printer; `untitled` names a job without a run.
PrintOutcome printWindow(QWidget& page, const PageFooter& footer, const QString& untitled);

// Prints on the system's default printer, in colour, as the job `docName`: `paint` draws on the
// printer and says whether the pages were finished. NoPrinter when there is no real printer.
PrintOutcome printOnDefaultPrinter(const QString& docName,
                                   const std::function<bool(QPrinter&)>& paint);

// A window's print: asks the print server first, on a thread of its own, so that a silent server
// cannot hold the window, then calls `print` and tells the user through `showMessage` what went
// wrong: a silent server (named), no printer, or a failed print. `pending` is the window's
// running check; a request while one runs is the same request. The check is a child of `owner`,
// so nothing is called once the window is gone.
void printAfterServerCheck(QObject& owner, PrintServerCheck*& pending,
                           std::function<PrintOutcome()> print,
                           std::function<void(const QString&)> showMessage);

} // namespace threadcalc::gui
