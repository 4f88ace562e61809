/*
 * Turns a window into a PDF file of one page and proposes where to save it. savePdf fills a
 * PdfSetup from the page and its footer and gives writePdfFile a callback that runs paintPage.
 * writePdfFile sets up the writer, lets the callback draw into memory and only then goes to the
 * disk. Failures travel back as text for the user, success as an empty optional. The path
 * functions above them keep no state and write nothing.
 */
#include "app/print/pdf_export.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/sheet/completed_run.h"
#include "app/sheet/window_layout.h"
#include "report/atomic_file.h"
#include "report/captions.h"
#include "report/file_messages.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QWidget>

namespace threadcalc::gui {

// Has the signature of SaveFileChooser, so it can be passed wherever one is expected.
QString chooseSaveFile(QWidget* parent, const QString& suggestedPath) {
    return QFileDialog::getSaveFileName(parent, qtText(caption::kSavePdfTitle), suggestedPath,
                                        qtText(caption::kPdfFiles));
}

QString defaultSaveFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString suggestedPdfPath(const PageFooter& footer, const QString& untitled, const QString& folder) {
    // The ending is added only to `untitled`; what pdfFileName gives is used as it comes.
    const QString name =
        footer.lastRun ? pdfFileName(*footer.lastRun) : untitled + QStringLiteral(".pdf");
    return QDir(folder).filePath(name);
}

std::optional<QString> writePdfFile(const QString& path, const PdfSetup& setup,
                                    const std::function<bool(QPdfWriter&)>& paint) {
    // %2, the colon, is used twice, after the heading and after the path. The texts go in by one
    // arg call, so a "%1" inside a path is not replaced in its turn.
    const auto failure = [&path](const QString& reason) {
        return QStringLiteral("%1%2%3%2%4")
            .arg(qtText(caption::kSaveFailed), qtText(caption::kColon),
                 QDir::toNativeSeparators(path), reason);
    };
    // The whole file is made in memory first (a page is a few hundred kilobytes), so that the
    // file on the disk is written in one piece. QPdfWriter asks no print server, unlike QPrinter.
    QByteArray pdf;
    {
        // Declared before the writer, so destroyed after it; both are gone before `pdf` is read
        // below.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        const double margin = setup.marginPt;
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(margin, margin, margin, margin),
                                         QPageLayout::Point));
        // Set before painting begins, since the painter counts in these dots: at 96 dpi and 10 pt
        // margins the printable area is about 767 by 1096.
        writer.setResolution(setup.resolution);
        writer.setTitle(setup.title);
        writer.setCreator(setup.creator);
        // Leaving here has not touched the disk, so an existing file keeps its contents.
        if (!paint(writer))
            return failure(qtText(caption::kCannotMakePdf));
    }
    const std::string target = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    if (const int error = threadreport::writeWholeFile(
            target, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
        error != 0)
        return failure(
            qtText(threadreport::fileErrorCause(error, threadreport::FileAccess::Write)));
    return std::nullopt;
}

std::optional<QString> savePdf(QWidget& page, const PageFooter& footer, const QString& path) {
    // A4 with 10 pt margins, as a PDF printer gives it, at the screen's resolution.
    const PdfSetup setup{10, page.logicalDpiY(), pageTitle(footer, qtText(kWindow.caption)),
                         qtText(kWindow.caption)};
    // The reference captures hold because `paint` is called before writePdfFile returns. The
    // footer's time is taken at painting.
    return writePdfFile(path, setup, [&](QPdfWriter& writer) {
        return paintPage(writer, page, footerLines(footer, QDateTime::currentDateTime()));
    });
}

} // namespace threadcalc::gui
