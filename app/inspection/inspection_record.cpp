#include "app/inspection/inspection_record.h"
#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "calc/uncertainty_messages.h"
#include "report/captions.h"
#include "report/html_table.h"
#include "report/inspection_text.h"
#include "report/uncertainty_text.h"

#include "app/common/fonts.h"
#include "app/inspection/zone_painter.h"
#include "app/print/page_text.h"
#include "app/print/pdf_export.h"
#include "register/checks.h"
#include "register/error.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace threadcalc::gui {

namespace {

struct RecordRow {
    QString caption;
    QString value;
};

// A part of the record: a heading, its rows, and for a gauge its readings.
struct RecordSection {
    QString title;
    std::vector<RecordRow> rows;
    std::vector<Reading> readings;
    MeasuredAs as = MeasuredAs::ThreeWire;
};

QString verdictOrMessage(const GaugeJudgement& gauge) {
    return gauge.verdict() ? qtText(verdictText(*gauge.verdict())) : qtText(gauge.message);
}

// The record as sections, in the order of the page; text, HTML and page show the same.
std::vector<RecordSection> sectionsOf(const RecordPage& record) {
    std::vector<RecordSection> sections;
    RecordSection thread{qtText(caption::kThread), {}, {}, MeasuredAs::ThreeWire};
    thread.rows.push_back({qtText(caption::kThread), record.designation});
    thread.rows.push_back({qtText(caption::kWireDiameter), record.wire + QStringLiteral(" mm")});
    if (!record.wireWarning.isEmpty())
        thread.rows.push_back({qtText(caption::kNote), record.wireWarning});
    if (record.stale)
        thread.rows.push_back({qtText(caption::kNote), qtText(caption::kStaleResults)});
    thread.rows.push_back({qtText(caption::kDecisionRule), qtText(record.judgement.rule)});
    sections.push_back(std::move(thread));

    RecordSection fields{qtText(caption::kRecordFields), {}, {}, MeasuredAs::ThreeWire};
    const RecordFields& f = record.fields;
    fields.rows = {{qtText(caption::kGoNumber), f.goNumber},
                   {qtText(caption::kNotGoNumber), f.notGoNumber},
                   {qtText(caption::kInspector), f.inspector},
                   {qtText(caption::kDate), f.date},
                   {qtText(caption::kTemperature),
                    f.temperature.trimmed().isEmpty()
                        ? QString()
                        : qtText(caption::kValueInDegreesCelsius).arg(f.temperature.trimmed())},
                   {qtText(caption::kInstrument), f.instrument},
                   {qtText(caption::kUncertaintyU),
                    f.uncertainty.trimmed().isEmpty()
                        ? QString()
                        : qtText(caption::kValueInMillimetres).arg(f.uncertainty.trimmed())},
                   {qtText(caption::kRemarks), f.remarks}};
    sections.push_back(std::move(fields));

    for (Gauge gauge : measuredGauges(record)) {
        const GaugeJudgement& g = record.judgement.of(gauge);
        RecordSection section{gaugeText(gauge) + qtText(caption::kOpenParenthesis) +
                                  measuredAsText(record.as(gauge)) +
                                  qtText(caption::kCloseParenthesis),
                              {},
                              g.readings,
                              record.as(gauge)};
        // Two to a line on the page: the verdict beside the mean, each E limit beside its M limit
        // where the wire measures, the smallest beside the largest.
        section.rows.push_back({qtText(caption::kJudgement), verdictOrMessage(g)});
        section.rows.push_back({qtText(caption::kMeanPitchDiameter), qtText(g.mean())});
        struct LimitCaptions {
            std::string_view pitchDiameter;
            std::string_view threeWire;
            std::string LimitTexts::*value;
        };
        constexpr LimitCaptions limits[] = {
            {caption::kPitchUpperLimit, caption::kThreeWireUpperLimit, &LimitTexts::max},
            {caption::kPitchLowerLimit, caption::kThreeWireLowerLimit, &LimitTexts::min},
            {caption::kPitchWearLimit, caption::kThreeWireWearLimit, &LimitTexts::wear}};
        for (const LimitCaptions& limit : limits) {
            if (g.limits)
                section.rows.push_back(
                    {qtText(limit.pitchDiameter), qtText(g.limits->pitchDiameter.*limit.value)});
            if (g.limits && g.limits->threeWire)
                section.rows.push_back(
                    {qtText(limit.threeWire), qtText((*g.limits->threeWire).*limit.value)});
        }
        section.rows.push_back({qtText(caption::kSmallestPitchDiameter), qtText(g.smallest())});
        section.rows.push_back({qtText(caption::kLargestPitchDiameter), qtText(g.largest())});
        sections.push_back(std::move(section));
        // The gauge's uncertainty evaluation where the 不确定度 panel gave inputs: each line with
        // its degrees of freedom, U with whether the user gave it, and E + U and E − U with the
        // limits they were judged against.
        if (g.inspection) {
            RecordSection evaluation{gaugeText(gauge) + qtText(caption::kOpenParenthesis) +
                                         qtText(caption::kUncertaintyEvaluation) +
                                         qtText(caption::kCloseParenthesis),
                                     {},
                                     {},
                                     record.as(gauge)};
            for (const threadreport::EvaluationRow& row :
                 threadreport::evaluationRows(*g.inspection)) {
                QString value = qtText(row.value);
                if (!row.note.empty())
                    value += QStringLiteral("  ") + qtText(row.note);
                evaluation.rows.push_back({qtText(row.caption), value});
            }
            if (!evaluation.rows.empty())
                sections.push_back(std::move(evaluation));
        }
    }
    return sections;
}

QString readingCaption(MeasuredAs as) {
    return as == MeasuredAs::ThreeWire ? qtText(caption::kMeasuredM) : qtText(caption::kMeasuredE);
}

// The page in logical units of 1/96 inch: A4 is 794 wide. The record runs down the page and on to
// the next where it does not fit, with "第 i 页 共 n 页" under each page.
constexpr double kPageWidth = 794 - 2 * 48;
constexpr double kLine = 20;
// The footer line under the record's part of each page, and the gap above it.
constexpr double kFooterGap = 8;
constexpr double kFooterHeight = kFooterGap + kLine;

QFont recordFont(double points, bool bold = false) {
    QFont font(windowFontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    // As the window's own texts: no complex shaping, which also keeps each glyph's character in
    // the PDF, so that the text extracts as it was drawn.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Lays out the record from the top of the first page, page by page, each `pageHeight` high
// (without its footer); paints it when `painter` is given, turning the device's pages. Gives the
// number of pages. `pages` is the number the footers name.
int layOutRecord(QPainter* painter, QPagedPaintDevice* device, double pageHeight, int pages,
                 const RecordPage& record) {
    double y = 0;
    int page = 1;
    const auto text = [&](const QRectF& box, const QString& value, const QFont& font,
                          int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        if (painter) {
            painter->setFont(font);
            painter->drawText(box, flags | Qt::TextDontClip, value);
        }
    };
    const auto rule = [&](double x1, double x2, double at) {
        if (painter)
            painter->drawLine(QPointF(x1, at), QPointF(x2, at));
    };
    const QFont body = recordFont(10.5);
    const QFont heading = recordFont(11, true);
    // Typed texts may hold any character; the record's own texts are the window's.
    const QFont typed = typedTextFont(body);
    // Drawn first on each page, so that the page's text starts with it.
    const auto footer = [&] {
        text(QRectF(0, pageHeight + kFooterGap, kPageWidth, kLine),
             qtText(caption::kPageOfPages).arg(page).arg(pages), body, Qt::AlignCenter);
    };
    // Goes on to the next page unless `height` fits below y; a page that holds nothing yet takes
    // anything.
    const auto keep = [&](double height) {
        if (y == 0 || y + height <= pageHeight)
            return;
        if (painter)
            device->newPage();
        ++page;
        y = 0;
        footer();
    };
    // Widths in the page's units of 1/96 inch, whatever device paints it.
    const QFontMetricsF typedMetrics(typed, &widthReference());
    const QFontMetricsF bodyMetrics(body, &widthReference());

    footer();
    text(QRectF(0, y, kPageWidth, 36), kRecordTitle, recordFont(16, true), Qt::AlignCenter);
    y += 44;
    for (const RecordSection& section : sectionsOf(record)) {
        // The heading stays with the first line under it.
        keep(2 * kLine + 2);
        text(QRectF(0, y, kPageWidth, kLine), section.title, heading);
        y += kLine + 2;
        rule(0, kPageWidth, y - 3);
        // Two caption and value pairs to a line; a value too wide for half the line, such as the
        // wire's warning or a long note, takes the whole width, on as many lines as it needs.
        constexpr double kCaptionWidth = 110;
        constexpr double kPairWidth = kPageWidth / 2;
        constexpr double kGap = 8;
        bool rightHalf = false;
        for (const RecordRow& row : section.rows) {
            // A caption longer than its column, such as those of the uncertainty evaluation,
            // widens the column of its own row.
            const QString captionText = row.caption + qtText(caption::kColon);
            const double captionWidth =
                std::max(kCaptionWidth, bodyMetrics.horizontalAdvance(captionText) + kGap);
            const bool wide =
                typedMetrics.horizontalAdvance(row.value) > kPairWidth - captionWidth - kGap;
            if (wide && rightHalf) {
                y += kLine;
                rightHalf = false;
            }
            if (!rightHalf)
                keep(kLine);
            const double x = rightHalf ? kPairWidth : 0;
            const double width = (wide ? kPageWidth : kPairWidth) - captionWidth;
            text(QRectF(x, y, captionWidth, kLine), captionText, body);
            if (!wide) {
                text(QRectF(x + captionWidth, y, width, kLine), row.value, typed);
                if (rightHalf)
                    y += kLine;
                rightHalf = !rightHalf;
                continue;
            }
            const QStringList lines = wrappedLines(row.value, typed, width - kGap);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    keep(kLine);
                text(QRectF(x + captionWidth, y, width, kLine), lines[i], typed);
                y += kLine;
            }
        }
        if (rightHalf)
            y += kLine;
        if (!section.readings.empty()) {
            // The readings in three columns of 序号, the reading and its E.
            constexpr std::size_t kColumns = 3;
            constexpr double kColumnWidth = kPageWidth / kColumns;
            const std::size_t rows = (section.readings.size() + kColumns - 1) / kColumns;
            // Headings over the columns that hold readings only, kept with the first row.
            const std::size_t used = (section.readings.size() + rows - 1) / rows;
            keep(2 * kLine);
            for (std::size_t c = 0; c < used; ++c) {
                const double x = static_cast<double>(c) * kColumnWidth;
                text(QRectF(x, y, 40, kLine), qtText(caption::kIndex), body);
                text(QRectF(x + 40, y, 90, kLine), readingCaption(section.as), body);
                text(QRectF(x + 130, y, 90, kLine), qtText(caption::kPitchDiameterE), body);
            }
            y += kLine;
            for (std::size_t r = 0; r < rows; ++r) {
                // A reading as typed wraps inside its column; the row is as tall as its tallest.
                std::vector<QStringList> typedLines;
                qsizetype height = 1;
                for (std::size_t i = r; i < section.readings.size(); i += rows) {
                    typedLines.push_back(
                        wrappedLines(qtText(section.readings[i].text), typed, 90 - kGap));
                    height = std::max(height, typedLines.back().size());
                }
                keep(static_cast<double>(height) * kLine);
                for (std::size_t i = r, n = 0; i < section.readings.size(); i += rows, ++n) {
                    const double x = static_cast<double>(i / rows) * kColumnWidth;
                    const Reading& reading = section.readings[i];
                    text(QRectF(x, y, 40, kLine), QString::number(i + 1), body);
                    for (qsizetype line = 0; line < typedLines[n].size(); ++line)
                        text(QRectF(x + 40, y + static_cast<double>(line) * kLine, 90, kLine),
                             typedLines[n][line], typed);
                    text(QRectF(x + 130, y, 90, kLine), qtText(reading.pitchDiameter), body);
                }
                y += static_cast<double>(height) * kLine;
            }
        }
        y += 8;
    }
    if (record.diagram) {
        // A quarter larger than on the screen, or as wide as the page where that is less.
        const double scale = std::min(1.25, kPageWidth / record.diagram->width);
        const double width = record.diagram->width * scale;
        const double height = record.diagram->height * scale;
        keep(kLine + 2 + height);
        text(QRectF(0, y, kPageWidth, kLine), qtText(caption::kZonePicture), heading);
        y += kLine + 2;
        if (painter)
            paintZoneDiagram(*painter, *record.diagram,
                             QRectF((kPageWidth - width) / 2, y, width, height));
        y += height + 12;
    }
    keep(24 + kLine);
    y += 24;
    const double third = kPageWidth / 3;
    const QStringList signatures = {qtText(caption::kInspectorSignature), qtText(caption::kReview),
                                    qtText(caption::kDate)};
    for (int i = 0; i < signatures.size(); ++i) {
        const double x = i * third;
        text(QRectF(x, y, 80, kLine), signatures[i] + qtText(caption::kColon), body);
        rule(x + 80, x + third - 16, y + kLine - 2);
    }
    return page;
}

} // namespace

QString measuredAsText(MeasuredAs as) {
    return as == MeasuredAs::ThreeWire ? qtText(caption::kThreeWire)
                                       : qtText(caption::kPitchDiameter);
}

QString gaugeText(Gauge gauge) {
    return qtText(gaugeCaption(gauge));
}

std::vector<Gauge> measuredGauges(const RecordPage& record) {
    std::vector<Gauge> gauges;
    for (Gauge gauge : {Gauge::Go, Gauge::NotGo}) {
        if (!record.judgement.of(gauge).readings.empty())
            gauges.push_back(gauge);
    }
    return gauges;
}

std::optional<QString> recordFieldFault(const RecordFields& fields) {
    // The register's own checks, so that the window and the register refuse the same texts
    // with the same words.
    const auto fault = [](std::string_view caption, const auto& check) -> std::optional<QString> {
        try {
            check();
        } catch (const threadregister::RegisterError& error) {
            return qtText(caption) + qtText(caption::kColon) + QString::fromStdString(error.what());
        }
        return std::nullopt;
    };
    const std::string date = fields.date.trimmed().toStdString();
    const std::string temperature = fields.temperature.trimmed().toStdString();
    if (auto message =
            fault(caption::kDate, [&] { threadregister::checkedPastDate("date", date); }))
        return message;
    if (auto message = fault(caption::kTemperature,
                             [&] { threadregister::checkTemperature("temperature", temperature); }))
        return message;
    const std::string humidity = fields.humidity.trimmed().toStdString();
    return fault(caption::kHumidity, [&] { threadregister::checkHumidity("humidity", humidity); });
}

bool paintRecord(QPagedPaintDevice& device, const RecordPage& record) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect page = painter.viewport();
    // Logical units are 1/96 inch; the device may have any resolution.
    const double unit = device.logicalDpiX() / 96.0;
    const double scale = std::min(unit, page.width() / kPageWidth);
    const double pageHeight = page.height() / scale - kFooterHeight;
    const int pages = layOutRecord(nullptr, nullptr, pageHeight, 0, record);
    painter.translate(page.left() + (page.width() - kPageWidth * scale) / 2, page.top());
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    layOutRecord(&painter, &device, pageHeight, pages, record);
    return painter.end();
}

PrintOutcome printRecord(const RecordPage& record) {
    return printOnDefaultPrinter(kRecordTitle + QStringLiteral(" ") + record.designation,
                                 [&](QPrinter& printer) { return paintRecord(printer, record); });
}

QString recordFileName(const RecordPage& record) {
    QString stem = record.fileStem;
    const std::vector<Gauge> measured = measuredGauges(record);
    for (Gauge gauge : measured)
        stem += QStringLiteral("-") + gaugeText(gauge);
    for (Gauge gauge : measured) {
        const QString number = record.number(gauge).trimmed();
        if (!number.isEmpty())
            stem += QStringLiteral("-") + number;
    }
    return safePdfFileName(stem);
}

std::optional<QString> saveRecordPdf(const RecordPage& record, const QString& path) {
    const PdfSetup setup{28, 96, kRecordTitle + QStringLiteral(" ") + record.designation,
                         kRecordTitle};
    return writePdfFile(path, setup,
                        [&](QPdfWriter& writer) { return paintRecord(writer, record); });
}

QString recordText(const RecordPage& record) {
    QString out = kRecordTitle + QStringLiteral("\n");
    // The thread and the record's fields, then the judgement as thread-sheet's text sheet shows
    // it.
    const std::vector<RecordSection> sections = sectionsOf(record);
    for (std::size_t i = 0; i < 2 && i < sections.size(); ++i) {
        out += QStringLiteral("\n") + sections[i].title + QStringLiteral("\n");
        for (const RecordRow& row : sections[i].rows)
            out += QStringLiteral("  ") + row.caption + qtText(caption::kColon) + row.value +
                   QStringLiteral("\n");
    }
    const threadreport::GaugeInspections inspections = {record.judgement.go.inspection,
                                                        record.judgement.notGo.inspection};
    std::string judgement;
    threadreport::appendInspectionText(judgement, inspections);
    threadreport::appendUncertaintyText(judgement, inspections);
    return out + QString::fromStdString(judgement);
}

QString recordHtml(const RecordPage& record) {
    threadreport::HtmlTable table;
    const auto row = [&table](const QString& a, const QString& b, const QString& c = {}) {
        table.addRow({{a.toStdString()}, {b.toStdString()}, {c.toStdString()}});
    };
    row(kRecordTitle, {});
    for (const RecordSection& section : sectionsOf(record)) {
        row(section.title, {});
        for (const RecordRow& r : section.rows)
            row(r.caption, r.value);
        if (!section.readings.empty())
            row(qtText(caption::kIndex), readingCaption(section.as),
                qtText(caption::kPitchDiameterE));
        for (std::size_t i = 0; i < section.readings.size(); ++i)
            row(QString::number(i + 1), qtText(section.readings[i].text),
                qtText(section.readings[i].pitchDiameter));
    }
    return QString::fromStdString(table.page());
}

std::unique_ptr<QMimeData> recordMimeData(const RecordPage& record) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(recordHtml(record));
    data->setText(recordText(record));
    return data;
}

} // namespace threadcalc::gui
