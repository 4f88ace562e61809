#include "app/printing.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace threadcalc {

PrintOutcome printWindow(QWidget& window) {
    // With no printer at all QPrinter quietly turns into a PDF writer with no file name and still
    // calls itself valid, so look for a real printer first.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        return PrintOutcome::NoPrinter;
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return PrintOutcome::NoPrinter;
    printer.setDocName(window.windowTitle());
    printer.setColorMode(QPrinter::Color);

    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    // The painter's viewport is the printable area of the page in device pixels.
    const QRect page = painter.viewport();
    const QSize image = window.size().scaled(page.size(), Qt::KeepAspectRatio);
    const double scale = static_cast<double>(image.width()) / window.width();
    painter.translate(page.left() + (page.width() - image.width()) / 2, page.top());
    painter.scale(scale, scale);
    window.render(&painter, QPoint(), QRegion(window.rect()));
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace threadcalc
