#pragma once

// Save as PDF: the printed page, the same painting, as a vector PDF file of one A4 page.

#include "app/print/printing.h"

#include <QString>

#include <functional>
#include <optional>

class QPdfWriter;
class QWidget;

namespace threadcalc::gui {

// Asks where to save: given the window and the suggested path, gives the chosen path, or empty
// text when the user cancelled.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;

// The system's file dialog, for PDF files.
QString chooseSaveFile(QWidget* parent, const QString& suggestedPath);

// The folder the save dialog opens in until the user has chosen one: the documents folder, or the
// home folder where the system names none.
QString defaultSaveFolder();

// The suggested path: the run's file name, or `untitled` without a run, in `folder`.
QString suggestedPdfPath(const PageFooter& footer, const QString& untitled, const QString& folder);

// How a PDF's pages are set up: A4 portrait with margins of `marginPt` points, at `resolution`
// dots per inch, and the document's title and creator.
struct PdfSetup {
    double marginPt = 10;
    int resolution = 96;
    QString title;
    QString creator;
};

// Paints a PDF in memory with `paint` (false: the pages could not be made) and writes it to
// `path` in one piece, whole or not at all: an existing file stays as it was until the new one is
// complete. Gives the message of a failure, "保存失败：<路径>：<原因>", or nothing.
std::optional<QString> writePdfFile(const QString& path, const PdfSetup& setup,
                                    const std::function<bool(QPdfWriter&)>& paint);

// Writes the page to `path`, whole or not at all: an existing file stays as it was until the new
// one is complete. The PDF's title is pageTitle. Gives the message of a failure,
// "保存失败：<路径>：<原因>", or nothing.
std::optional<QString> savePdf(QWidget& page, const PageFooter& footer, const QString& path);

} // namespace threadcalc::gui
