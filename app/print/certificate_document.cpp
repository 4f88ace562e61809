/*
 * Lays out certificates as pages and paints them on a printer or into a PDF. sectionsOf turns a
 * content into titled sections of rows and tables, in page order, and Layout places them from top
 * to bottom, moving its y position down and turning the page where the next piece does not fit.
 * paintCertificates runs a Layout twice for each certificate, first without a painter to count the
 * pages, then with one to draw them, so both runs must move y alike. printCertificates and
 * saveCertificatePdf both paint through it.
 */
#include "app/print/certificate_document.h"

#include "app/common/fonts.h"
#include "app/common/qt_text.h"
#include "app/print/certificate_captions.h"
#include "app/print/page_text.h"
#include "app/print/pdf_export.h"
#include "app/sheet/completed_run.h"
#include "calc/inspection.h"
#include "calc/uncertainty_messages.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace threadcalc::gui {

namespace text = certificate_caption;
using threadreport::CertificateContent;
using threadreport::CertificateStandard;

namespace {

QString t(std::string_view value) {
    return qtText(value);
}

// An empty value stays empty, so that a missing figure does not leave a bare unit on the page.
QString withUnit(std::string_view pattern, const std::string& value) {
    return value.empty() ? QString() : t(pattern).arg(t(value));
}

QString mm(const std::string& value) {
    return withUnit(text::kMillimetres, value);
}

QString um(const std::string& value) {
    return withUnit(text::kMicrometres, value);
}

// An empty text stands for infinite degrees of freedom here, unlike in withUnit, where it stays
// empty.
QString dof(const std::string& value) {
    return value.empty() ? t(text::kInfinite) : t(value);
}

struct Row {
    QString caption;
    QString value;
};

// A table: the share of the width of each column, its heading and its rows of cells.
struct Table {
    std::vector<double> widths; // 1/96 inch, summing to the page's width
    QStringList headings;
    std::vector<QStringList> rows;
};

// The document's parts in the order of the page: a heading with pairs of caption and value, or
// with a table.
struct Section {
    QString title;
    std::vector<Row> rows;
    std::optional<Table> table;
    std::vector<Row> after; // rows under the table
};

// The page in logical units of 1/96 inch: A4 less margins of 48 on each side.
constexpr double kPageWidth = 794 - 2 * 48;
constexpr double kLine = 18;
constexpr double kGap = 8;
// 32 units: frame puts the text from -28 to -10 and the rule at -8, which leaves 8 units clear
// above the body. The footer's 30 are a gap of 8, a line of 18 and 4 to spare.
constexpr double kHeaderHeight = kLine + 14;
constexpr double kFooterHeight = kGap + kLine + 4;

// For a wire, the diameter and u followed by the force convention, which names the force only
// under ZeroForce; for an instrument, u, k and the resolution, with k taken as 2 when none is
// stored.
QString standardValues(const CertificateStandard& standard) {
    if (standard.kind == threadreport::StandardKind::Wire) {
        return t(text::kWireValues).arg(t(standard.diameter), t(standard.u)) +
               (standard.convention == WireConvention::ZeroForce
                    ? t(text::kZeroForceConvention).arg(t(standard.force))
                    : t(text::kFunctionalConvention));
    }
    return t(text::kInstrumentValues)
        .arg(t(standard.u), t(standard.k.empty() ? std::string("2") : standard.k),
             t(standard.resolution));
}

// The order of the push_backs is the order on the page. The sections for the lab, the budget and
// the notes are left out when they have nothing to show; the others appear even with empty values.
std::vector<Section> sectionsOf(const CertificateContent& c) {
    std::vector<Section> sections;
    // The same test as in certificateTitle, so the lab section and the certificate title come and
    // go together.
    if (!c.lab.name.empty())
        sections.push_back(
            {t(text::kLabSection),
             {{t(text::kLabName), t(c.lab.name)}, {t(text::kLabAddress), t(c.lab.address)}},
             {},
             {}});
    sections.push_back({t(text::kItemSection),
                        {{t(text::kCustomer), t(c.customer)},
                         {t(text::kDesignation), t(c.item.designation)},
                         {t(text::kGaugeKind), t(gaugeCaption(c.item.gauge))},
                         {t(text::kCertificateGaugeNumber), t(c.item.gaugeNumber)},
                         {t(text::kMaker), t(c.item.maker)},
                         {t(text::kSerial), t(c.item.serial)},
                         {t(text::kCondition), t(c.item.condition)},
                         {t(text::kCalibrationDate), t(c.calibrationDate)},
                         {t(text::kIssueDate), t(c.issueDate)}},
                        {},
                        {}});
    Section method{t(text::kMethodSection), {{t(text::kMethod), t(c.method)}}, {}, {}};
    for (const std::string& correction : c.corrections)
        method.rows.push_back({t(text::kCorrections), t(correction)});
    method.rows.push_back({t(text::kToleranceSystem), t(c.toleranceSystem)});
    sections.push_back(std::move(method));

    Section standards{t(text::kStandardsSection), {}, {}, {}};
    if (c.standards.empty()) {
        standards.rows.push_back({t(text::kStandardNumber), t(text::kNoStandards)});
    } else {
        // The fixed columns take 100 + 64 + 90 + 150 = 404 units and the last gets the remaining
        // 294 of 698. A changed width must be balanced in the 404, or the table no longer ends at
        // the page's edge.
        Table table{{100, 64, 90, 150, kPageWidth - 404},
                    {t(text::kStandardNumber), t(text::kStandardKind),
                     t(text::kStandardCertificate), t(text::kStandardDue),
                     t(text::kStandardValues)},
                    {}};
        for (const CertificateStandard& s : c.standards)
            table.rows.push_back(
                {t(s.id),
                 t(s.kind == threadreport::StandardKind::Wire ? text::kWireSet
                                                              : text::kInstrumentKind),
                 t(s.certificate), t(s.due) + (s.overdue ? t(text::kOverdue) : QString()),
                 standardValues(s)});
        standards.table = std::move(table);
    }
    // Added whether or not standards are listed, so it may follow the "no standards" row as well
    // as the table.
    if (!c.instrument.empty())
        standards.after.push_back({t(text::kInstrumentAsTyped), t(c.instrument)});
    sections.push_back(std::move(standards));

    sections.push_back({t(text::kConditionsSection),
                        {{t(text::kTemperature), withUnit(text::kDegreesCelsius, c.temperature)},
                         {t(text::kHumidity), withUnit(text::kPercent, c.humidity)}},
                        {},
                        {}});

    const threadreport::CertificateResults& r = c.results;
    Section results{t(text::kResultsSection), {}, {}, {}};
    const bool threeWire = r.as == MeasuredAs::ThreeWire;
    Table readings{{60, 200, kPageWidth - 260},
                   {t(text::kIndex), t(threeWire ? text::kReadingM : text::kReadingE),
                    t(text::kReadingPitchDiameter)},
                   {}};
    for (std::size_t i = 0; i < r.readings.size(); ++i)
        readings.rows.push_back(
            {QString::number(i + 1), t(r.readings[i].reading), t(r.readings[i].pitchDiameter)});
    results.table = std::move(readings);
    std::vector<Row>& after = results.after;
    // These six rows are present in every certificate. A missing limit gives an empty value beside
    // its caption, and pairs still fills half a line with it, so the rows after it keep their
    // places.
    after = {{t(text::kMean), mm(r.mean)},
             {t(text::kSmallest), mm(r.smallest)},
             {t(text::kLargest), mm(r.largest)},
             {t(text::kUpperLimit), mm(r.limits.max)},
             {t(text::kLowerLimit), mm(r.limits.min)},
             {t(text::kWearLimit), mm(r.limits.wear)}};
    if (r.mLimits) {
        after.push_back({t(text::kMUpperLimit), mm(r.mLimits->max)});
        after.push_back({t(text::kMLowerLimit), mm(r.mLimits->min)});
        after.push_back({t(text::kMWearLimit), mm(r.mLimits->wear)});
    }
    // The wire diameter alone decides for all three rows; the corrections are given in
    // micrometres, the diameter in millimetres.
    if (!r.wireDiameter.empty()) {
        after.push_back({t(text::kWireDiameter), mm(r.wireDiameter)});
        after.push_back({t(text::kLeadAngleCorrection), um(r.leadAngleCorrection)});
        after.push_back({t(text::kDeformationCorrection), um(r.deformationCorrection)});
    }
    if (!r.U.empty()) {
        QString U = mm(r.U);
        // A stored coverage text wins over the remark that the user gave U; the remark is added
        // only when there is no coverage text.
        if (!r.coverage.empty())
            U += t(text::kComma) + t(r.coverage);
        else if (r.userU)
            U += t(text::kComma) + t(threadcalc::caption::kUserGivenU);
        after.push_back({t(text::kExpandedUncertainty), U});
    }
    if (!r.combinedUncertainty.empty()) {
        after.push_back({t(text::kCombinedUncertainty), um(r.combinedUncertainty)});
        after.push_back({t(text::kEffectiveDof), dof(r.effectiveDof)});
    }
    // plusU decides for both rows, so a minusU without it is not shown.
    if (!r.plusU.empty()) {
        after.push_back({t(text::kPlusU), mm(r.plusU)});
        after.push_back({t(text::kMinusU), mm(r.minusU)});
    }
    sections.push_back(std::move(results));

    if (!r.budget.empty()) {
        Table budget{{kPageWidth - 260, 130, 130},
                     {t(text::kBudgetQuantity), t(text::kBudgetContribution), t(text::kBudgetDof)},
                     {}};
        for (const threadreport::CertificateBudgetRow& row : r.budget)
            budget.rows.push_back({t(threadcalc::caption::budgetCaption(row.quantity)),
                                   t(row.contribution), dof(row.dof)});
        sections.push_back({t(text::kBudgetSection), {}, std::move(budget), {}});
    }

    sections.push_back({t(text::kDecisionSection),
                        {{t(text::kDecisionRule), t(c.decision.statement)},
                         {t(text::kConformity), t(c.decision.conformity)}},
                        {},
                        {}});

    Section notes{t(text::kNotesSection), {}, {}, {}};
    for (const std::string& note : c.notes)
        notes.rows.push_back({t(text::kNote), t(note)});
    if (!c.remarks.empty())
        notes.rows.push_back({t(text::kRemarks), t(c.remarks)});
    // An empty caption makes pairs treat the row as a sentence across the whole width.
    for (const std::string& sentence : c.fixedSentences)
        notes.rows.push_back({QString(), t(sentence)});
    if (!notes.rows.empty())
        sections.push_back(std::move(notes));
    return sections;
}

QFont pageFont(double points, bool bold = false) {
    QFont font(windowFontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    // No complex shaping, which keeps each glyph's character in the PDF.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Every text of the page may be typed, or stored by an earlier version: the families of typed
    // text hold every character, each on a glyph of its own.
    return typedTextFont(font);
}

// Lays out the document from the top of the first page, each page `pageHeight` high between its
// header and its footer; paints it when `painter` is given, turning the device's pages. Gives the
// number of pages; `pages` is the number the footers name.
class Layout {
public:
    // Without a painter the layout only measures, and the device is then not touched, so both may
    // be null. The content is held by reference and must outlive the object.
    Layout(QPainter* painter, QPagedPaintDevice* device, double pageHeight, int pages,
           const CertificateContent& content, const QDate& printDate)
        : m_painter(painter), m_device(device), m_pageHeight(pageHeight), m_pages(pages),
          m_body(pageFont(10.5)), m_heading(pageFont(11, true)),
          m_metrics(m_body, &widthReference()), m_content(content),
          m_printDate(printDate.toString(Qt::ISODate)) {}

    // Meant for one call on each object, since m_y and m_page go on from where they stand. The
    // first frame comes before any text because keep draws frames only for the pages after it.
    int run() {
        frame();
        draw(QRectF(0, m_y, kPageWidth, 36), certificateTitle(m_content), pageFont(16, true),
             Qt::AlignCenter);
        m_y += 44;
        for (const Section& section : sectionsOf(m_content))
            paintSection(section);
        signatures();
        return m_page;
    }

private:
    // Does nothing while measuring, so callers must move m_y themselves, outside any test of the
    // painter; otherwise the two runs would break pages at different places and the footers would
    // name a wrong total.
    void draw(const QRectF& box, const QString& value, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        if (!m_painter)
            return;
        m_painter->setFont(font);
        m_painter->drawText(box, flags | Qt::TextDontClip, value);
    }

    void rule(double x1, double x2, double at) {
        if (m_painter)
            m_painter->drawLine(QPointF(x1, at), QPointF(x2, at));
    }

    // The header and the footer of the page, drawn first so that each page's text starts with the
    // number and the page: the certificate number or the draft mark above, the page and the print
    // date below.
    void frame() {
        // A little below the top margin, so that the line's glyphs stay inside it.
        const double top = -kHeaderHeight + 4;
        const QString mark =
            m_content.number ? t(text::kCertificateNumber) + t(text::kColon) + t(*m_content.number)
                             : t(text::kDraftMark);
        draw(QRectF(0, top, kPageWidth, kLine), mark, m_content.number ? m_body : m_heading);
        rule(0, kPageWidth, top + kLine + 2);
        const double bottom = m_pageHeight + kGap;
        draw(QRectF(0, bottom, kPageWidth, kLine),
             t(caption::kPageOfPages).arg(m_page).arg(m_pages), m_body, Qt::AlignCenter);
        draw(QRectF(0, bottom, kPageWidth, kLine),
             t(text::kPrintDate) + t(text::kColon) + m_printDate, m_body,
             Qt::AlignRight | Qt::AlignVCenter);
    }

    // Goes on to the next page unless `height` fits below y; a page that holds nothing yet takes
    // anything.
    void keep(double height) {
        // The test for 0 stops a piece taller than the page from turning one page after another
        // without being placed. A piece that ends exactly at m_pageHeight still fits.
        if (m_y == 0 || m_y + height <= m_pageHeight)
            return;
        if (m_painter)
            m_device->newPage();
        // Counted while measuring too, as this is the number run returns, and before frame, which
        // prints it in the new page's footer.
        ++m_page;
        m_y = 0;
        frame();
    }

    // Lines of text in a column from x, `width` wide, each kept on a page; the first at y.
    void lines(double x, double width, const QString& value) {
        const QStringList parts = wrappedLines(value, m_body, width);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // The first line is not checked here: pairs has already kept room for it and drawn the
            // caption at this y, and a page turn now would part the two.
            if (i > 0)
                keep(kLine);
            draw(QRectF(x, m_y, width, kLine), parts[i], m_body);
            m_y += kLine;
        }
    }

    // Two caption and value pairs to a line; a value too wide for half the line takes the whole
    // width, on as many lines as it needs, and a row without a caption is a sentence of its own.
    void pairs(const std::vector<Row>& rows) {
        // Half the page is 349 units. A caption measuring 80 gets the minimum of 120, which leaves
        // 349 - 120 - 8 = 221 for the value; one measuring 130 gets 138 and leaves 203. A wider
        // value goes to lines with the whole width.
        constexpr double kCaptionWidth = 120;
        constexpr double kHalf = kPageWidth / 2;
        bool right = false;
        for (const Row& row : rows) {
            const QString caption =
                row.caption.isEmpty() ? QString() : row.caption + t(text::kColon);
            const double captionWidth =
                caption.isEmpty()
                    ? 0
                    : std::max(kCaptionWidth, m_metrics.horizontalAdvance(caption) + kGap);
            const bool wide = caption.isEmpty() ||
                              m_metrics.horizontalAdvance(row.value) > kHalf - captionWidth - kGap;
            // A wide row cannot share a line, so a line with only its left half filled is closed
            // first.
            if (wide && right) {
                m_y += kLine;
                right = false;
            }
            // Only the left half asks for room. The right half stands on the line already kept,
            // and a page turn between them would split the pair.
            if (!right)
                keep(kLine);
            const double x = right ? kHalf : 0;
            draw(QRectF(x, m_y, captionWidth, kLine), caption, m_body);
            if (!wide) {
                draw(QRectF(x + captionWidth, m_y, kHalf - captionWidth - kGap, kLine), row.value,
                     m_body);
                if (right)
                    m_y += kLine;
                right = !right;
                continue;
            }
            lines(x + captionWidth, kPageWidth - captionWidth - kGap, row.value);
        }
        // An odd number of narrow rows ends with the left half filled; without this step the next
        // piece would be drawn over it.
        if (right)
            m_y += kLine;
    }

    // A row of cells, each wrapping inside its column; as tall as its tallest cell, on one page.
    void tableRow(const Table& table, const QStringList& cells, const QFont& font) {
        // The cells are wrapped before anything is drawn, since keep needs the height of the whole
        // row: cells of 1, 3 and 2 lines ask for 3 * 18 = 54 units. The table must have a width
        // for each cell.
        std::vector<QStringList> parts;
        qsizetype height = 1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            parts.push_back(
                wrappedLines(cells[i], font, table.widths[static_cast<std::size_t>(i)] - kGap));
            height = std::max(height, parts.back().size());
        }
        keep(static_cast<double>(height) * kLine);
        double x = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (qsizetype line = 0; line < parts[i].size(); ++line)
                draw(QRectF(x, m_y + static_cast<double>(line) * kLine, table.widths[i] - kGap,
                            kLine),
                     parts[i][line], font);
            x += table.widths[i];
        }
        m_y += static_cast<double>(height) * kLine;
    }

    void paintSection(const Section& section) {
        // The heading stays with the first line under it.
        keep(2 * kLine + 2);
        draw(QRectF(0, m_y, kPageWidth, kLine), section.title, m_heading);
        m_y += kLine + 2;
        rule(0, kPageWidth, m_y - 3);
        pairs(section.rows);
        if (section.table) {
            // A table stays on one page where it fits one, else its headings stay with its first
            // row.
            const double whole = static_cast<double>(section.table->rows.size() + 1) * kLine;
            keep(whole <= m_pageHeight ? whole : 2 * kLine);
            tableRow(*section.table, section.table->headings, m_body);
            rule(0, kPageWidth, m_y);
            for (const QStringList& row : section.table->rows)
                tableRow(*section.table, row, m_body);
        }
        pairs(section.after);
        m_y += kGap;
    }

    // 校准员, 核验员 and 批准人, each with name and date; "未批准" before the approval.
    void signatures() {
        // Without an approval the third column shows the "not approved" text and an empty date;
        // the checks here must stay, as approval holds nothing then.
        const auto& approval = m_content.approval;
        const Row signers[] = {
            {t(text::kCalibrator), t(m_content.calibrator.name)},
            {t(text::kChecker), t(m_content.checker.name)},
            {t(text::kApprover), approval ? t(approval->name) : t(text::kNotApproved)}};
        const QString dates[] = {t(m_content.calibrator.date), t(m_content.checker.date),
                                 approval ? t(approval->date) : QString()};
        // Room for the blank line above and the two lines of name and date, 54 units, so that the
        // signatures are not split over two pages.
        keep(kLine + 2 * kLine);
        m_y += kLine;
        const double third = kPageWidth / 3;
        for (int i = 0; i < 3; ++i) {
            const double x = i * third;
            draw(QRectF(x, m_y, 60, kLine), signers[i].caption + t(text::kColon), m_body);
            draw(QRectF(x + 60, m_y, third - 68, kLine), signers[i].value, m_body);
            rule(x + 60, x + third - 16, m_y + kLine - 2);
            draw(QRectF(x, m_y + kLine, 60, kLine), t(text::kSignatureDate) + t(text::kColon),
                 m_body);
            draw(QRectF(x + 60, m_y + kLine, third - 68, kLine), dates[i], m_body);
        }
        m_y += 2 * kLine;
    }

    QPainter* m_painter;
    QPagedPaintDevice* m_device;
    double m_pageHeight;
    int m_pages;
    QFont m_body;
    QFont m_heading;
    // Measures on the 96 dpi reference, where 10.5 points are 14 units, so widths come out in
    // layout units whatever device is painted.
    QFontMetricsF m_metrics;
    const CertificateContent& m_content;
    QString m_printDate;
    // Distance from the top of the body, below the header; the header itself lies at negative y.
    // Zero also means that the page holds nothing yet, which keep relies on.
    double m_y = 0;
    int m_page = 1;
};

} // namespace

QString certificateTitle(const CertificateContent& content) {
    return content.lab.name.empty() ? t(caption::kRecordTitle) : t(text::kCertificateTitle);
}

QString certificateFileName(const CertificateContent& content) {
    if (content.number)
        return safePdfFileName(t(*content.number));
    // The draft mark is cut at its first space, and the multiplication sign becomes a plain x, so
    // M10×1 goes into the name as M10x1. The stem ends with the gauge number where there is one.
    QString stem = t(text::kDraftMark.substr(0, text::kDraftMark.find(' '))) + QStringLiteral("-") +
                   t(content.item.designation).replace(QChar(0xD7), 'x') + QStringLiteral("-") +
                   t(gaugeCaption(content.item.gauge));
    if (!content.item.gaugeNumber.empty())
        stem += QStringLiteral("-") + t(content.item.gaugeNumber);
    return safePdfFileName(stem);
}

bool paintCertificates(QPagedPaintDevice& device, const Certificates& certificates,
                       const QDate& printDate) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect page = painter.viewport();
    // Logical units are 1/96 inch; the device may have any resolution.
    const double unit = device.logicalDpiX() / 96.0;
    // Shrinks the page where the device is too narrow for 698 units, but never enlarges it. At 192
    // dpi the unit is 2: a width of 1396 pixels gives 2, one of 1047 gives 1.5.
    const double scale = std::min(unit, page.width() / kPageWidth);
    // The body's height in layout units: 2048 pixels at scale 2 are 1024 units, less 32 and 30,
    // which leaves 962.
    const double pageHeight = page.height() / scale - kHeaderHeight - kFooterHeight;
    // Puts the origin at the top left of the body, with the page centred across. The translation
    // is in device pixels and must come before the scaling.
    painter.translate(page.left() + (page.width() - kPageWidth * scale) / 2,
                      page.top() + kHeaderHeight * scale);
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    bool first = true;
    for (const CertificateContent& content : certificates) {
        // begin has already opened the first page, so only later certificates ask for a new one.
        if (!first && !device.newPage())
            return false;
        first = false;
        // The footer of the first page already names the total, so the pages are counted before
        // any is painted. The 0 is never drawn, as this run has no painter.
        const int pages = Layout(nullptr, nullptr, pageHeight, 0, content, printDate).run();
        Layout(&painter, &device, pageHeight, pages, content, printDate).run();
    }
    return painter.end();
}

PrintOutcome printCertificates(const Certificates& certificates, const QDate& printDate) {
    return printOnDefaultPrinter(
        certificates.empty() ? QString() : certificateTitle(certificates.front()),
        [&](QPrinter& printer) { return paintCertificates(printer, certificates, printDate); });
}

std::optional<QString> saveCertificatePdf(const Certificates& certificates, const QString& path,
                                          const QDate& printDate) {
    const QString title = certificates.empty() ? QString() : certificateTitle(certificates.front());
    const std::optional<std::string> number =
        certificates.empty() ? std::nullopt : certificates.front().number;
    // The document is named after the first certificate even when the file holds several; a draft
    // has no number and gets the title alone.
    const PdfSetup setup{28, 96, number ? title + QStringLiteral(" ") + t(*number) : title, title};
    return writePdfFile(path, setup, [&](QPdfWriter& writer) {
        return paintCertificates(writer, certificates, printDate);
    });
}

} // namespace threadcalc::gui
