#pragma once

// The print command: an image of the window's contents, as shown, on one page of the system's
// default printer, with no dialog.

#include <QString>

class QWidget;

namespace threadcalc {

enum class PrintOutcome { Printed, NoPrinter, Failed };

inline const QString kNoPrinterMessage = QStringLiteral("未找到可用的打印机");
inline const QString kPrintFailedMessage = QStringLiteral("打印失败");

// Prints `window` scaled to fit the printable area of the page, its proportions kept. Changes
// nothing in the window.
PrintOutcome printWindow(QWidget& window);

} // namespace threadcalc
