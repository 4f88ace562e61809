/*
 * Saves the window's page as a PDF by handing paintPage a printer that writes to a file, and
 * supplies the dialog and suggested path that lead there.
 */
#include "app/pdf_export.h"

#include "app/completed_run.h"
#include "app/qt_text.h"
#include "calc/captions.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>
#include <QWidget>

namespace threadcalc {

QString chooseSaveFile(QWidget* parent, const QString& suggestedPath) {
    return QFileDialog::getSaveFileName(parent, qtText(caption::kSavePdfTitle), suggestedPath,
                                        qtText(caption::kPdfFiles));
}

QString suggestedPdfPath(const PageFooter& footer, const QWidget& window) {
    // Without a completed run there are no inputs to name the file after, so the window title
    // serves.
    const QString name = footer.lastRun ? pdfFileName(*footer.lastRun)
                                        : window.windowTitle() + QStringLiteral(".pdf");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty on some systems; the home folder then stands in.
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name);
}

bool savePdf(QWidget& window, const PageFooter& footer, const QString& path) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(pageTitle(footer, window));
    printer.setCreator(window.windowTitle());
    // The footer takes the time of saving, not that of the calculation.
    return paintPage(printer, window, footerText(footer, QDateTime::currentDateTime()));
}

} // namespace threadcalc
