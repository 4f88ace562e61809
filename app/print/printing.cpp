#include "app/print/printing.h"

#include "app/common/qt_text.h"
#include "app/print/print_server.h"
#include "app/sheet/completed_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <vector>

namespace threadcalc::gui {

namespace {

// The gap above the footer line, in window pixels; the line itself is one line of the window's
// font.
constexpr double kFooterGap = 8;

// While it lives, the window draws as nobody is using it: no widget has the focus, none is under
// the mouse, no button is held down. Everything goes back as it was, the text cursor and the
// selection of a focused text box included.
class PlainLook {
public:
    explicit PlainLook(QWidget& window) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && window.isAncestorOf(focus)) {
            m_focus = focus;
            if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
                m_cursor = edit->cursorPosition();
                m_selectionStart = edit->selectionStart();
                m_selectionLength = static_cast<int>(edit->selectedText().size());
            }
            focus->clearFocus();
        }
        const QList<QWidget*> widgets = window.findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (widget->testAttribute(Qt::WA_UnderMouse)) {
                widget->setAttribute(Qt::WA_UnderMouse, false);
                m_underMouse.push_back(widget);
            }
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown()) {
                button->setDown(false);
                m_down.push_back(button);
            }
        }
        if (window.testAttribute(Qt::WA_UnderMouse)) {
            window.setAttribute(Qt::WA_UnderMouse, false);
            m_underMouse.push_back(&window);
        }
    }

    ~PlainLook() {
        for (QAbstractButton* button : m_down)
            button->setDown(true);
        for (QWidget* widget : m_underMouse)
            widget->setAttribute(Qt::WA_UnderMouse, true);
        if (m_focus == nullptr)
            return;
        // This reason neither selects the whole text nor moves the cursor.
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_focus)) {
            if (m_selectionLength > 0 && m_cursor == m_selectionStart)
                edit->setSelection(m_selectionStart + m_selectionLength, -m_selectionLength);
            else if (m_selectionLength > 0)
                edit->setSelection(m_selectionStart, m_selectionLength);
            else
                edit->setCursorPosition(m_cursor);
        }
    }

    PlainLook(const PlainLook&) = delete;
    PlainLook& operator=(const PlainLook&) = delete;

private:
    QWidget* m_focus = nullptr;
    int m_cursor = 0;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
    std::vector<QWidget*> m_underMouse;
    std::vector<QAbstractButton*> m_down;
};

} // namespace

QString footerText(const PageFooter& footer, const QDateTime& printedAt) {
    const QString when = printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (footer.lastRun == nullptr)
        return qtText(caption::kNotCalculated) + QStringLiteral("  ") + when;
    QString line = QStringLiteral("%1  %2 %3  %4")
                       .arg(qtText(designationOf(*footer.lastRun)), qtText(caption::kFooterWire),
                            qtText(footer.lastRun->wire).trimmed(), when);
    if (footer.stale)
        line += QStringLiteral("  ") + qtText(caption::kStaleResults);
    return line;
}

QStringList footerLines(const PageFooter& footer, const QDateTime& printedAt) {
    QStringList lines{footerText(footer, printedAt)};
    if (footer.lastRun != nullptr && footer.wireCannotMeasure)
        lines << kWireWarningFooter;
    return lines;
}

QString pageTitle(const PageFooter& footer, const QString& untitled) {
    return footer.lastRun ? qtText(designationOf(*footer.lastRun)) : untitled;
}

bool paintPage(QPagedPaintDevice& device, QWidget& window, const QStringList& footerLines) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const PlainLook plain(window);
    // In window pixels: the window, a gap, and the footer's lines in the window's font.
    const QFontMetricsF metrics(window.font(), &window);
    const double footerHeight =
        kFooterGap + metrics.height() + (footerLines.size() - 1) * metrics.lineSpacing();
    const double contentHeight = window.height() + footerHeight;

    // The painter's viewport is the printable area of the page in device pixels.
    const QRect page = painter.viewport();
    const double scale =
        std::min(page.width() / static_cast<double>(window.width()), page.height() / contentHeight);
    const double imageWidth = window.width() * scale;
    painter.translate(page.left() + (page.width() - imageWidth) / 2, page.top());
    painter.scale(scale, scale);
    // Straight onto a printer Qt renders widgets through a pixmap; recorded as a picture first,
    // the page keeps the window's text and lines as vectors. The picture resolves fonts again for
    // the page, which is why the printer works at the screen's resolution.
    QPicture picture;
    {
        QPainter recorder(&picture);
        window.render(&recorder, QPoint(), QRegion(window.rect()));
    }
    painter.drawPicture(0, 0, picture);

    painter.setFont(window.font());
    painter.setPen(window.palette().color(QPalette::WindowText));
    for (qsizetype i = 0; i < footerLines.size(); ++i)
        painter.drawText(QPointF(0, window.height() + kFooterGap + metrics.ascent() +
                                        static_cast<double>(i) * metrics.lineSpacing()),
                         footerLines[i]);
    return painter.end();
}

PrintOutcome printWindow(QWidget& window, const PageFooter& footer, const QString& untitled) {
    return printOnDefaultPrinter(pageTitle(footer, untitled), [&](QPrinter& printer) {
        return paintPage(printer, window, footerLines(footer, QDateTime::currentDateTime()));
    });
}

PrintOutcome printOnDefaultPrinter(const QString& docName,
                                   const std::function<bool(QPrinter&)>& paint) {
    // With no printer at all QPrinter quietly turns into a PDF writer with no file name and still
    // calls itself valid, so look for a real printer first.
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        return PrintOutcome::NoPrinter;
    QPrinter printer(printerInfo, QPrinter::ScreenResolution);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return PrintOutcome::NoPrinter;
    printer.setDocName(docName);
    printer.setColorMode(QPrinter::Color);
    return paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void printAfterServerCheck(QObject& owner, PrintServerCheck*& pending,
                           std::function<PrintOutcome()> print,
                           std::function<void(const QString&)> showMessage) {
    if (pending != nullptr)
        return;
    const PrintServerAddress server = configuredPrintServer();
    pending = new PrintServerCheck(
        server, printServerTimeoutMs(),
        [&pending, server, print = std::move(print),
         showMessage = std::move(showMessage)](ServerCheck result) {
            pending->deleteLater();
            pending = nullptr;
            if (result == ServerCheck::Silent) {
                showMessage(qtText(caption::kPrintServerSilent).arg(server.text()));
                return;
            }
            switch (print()) {
            case PrintOutcome::Printed:
                break;
            case PrintOutcome::NoPrinter:
                showMessage(kNoPrinterMessage);
                break;
            case PrintOutcome::Failed:
                showMessage(kPrintFailedMessage);
                break;
            }
        },
        &owner);
}

} // namespace threadcalc::gui
