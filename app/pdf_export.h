#pragma once

// Save as PDF: the printed page, the same painting, as a vector PDF file of one A4 page.

#include "app/printing.h"

#include "app/qt_text.h"
#include "calc/captions.h"

#include <QString>

#include <functional>

class QWidget;

namespace threadcalc {

inline const QString kSaveFailedMessage = qtText(caption::kSaveFailed);

// Asks where to save: given the window and the suggested path, gives the chosen path, or empty
// text when the user cancelled.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;

// The system's file dialog, for PDF files.
QString chooseSaveFile(QWidget* parent, const QString& suggestedPath);

// The suggested path: the run's file name, or the window's caption, in the documents folder.
QString suggestedPdfPath(const PageFooter& footer, const QWidget& window);

// Writes the page to `path`; the PDF's title is pageTitle. False when the file cannot be written.
bool savePdf(QWidget& window, const PageFooter& footer, const QString& path);

} // namespace threadcalc
