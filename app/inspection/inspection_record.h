#pragma once

// The record of an inspection, "螺纹塞规检验记录": A4 pages with the thread, the wire, each
// judged gauge with its readings, limits, verdict and decision rule, the record's fields, the
// tolerance-zone picture and the lines to sign, and "第 i 页 共 n 页" under each page. Long
// texts wrap inside their column, and a record that does not fit one page goes on to the next.
// The pages are painted with QPainter as text and lines, so that the PDF keeps its text
// selectable, and typed texts in the Song face of the captions; the same record is copied as
// text and HTML.

#include "app/common/window_captions.h"
#include "app/inspection/gauge_judgement.h"
#include "app/print/printing.h"
#include "calc/zone_diagram.h"
#include "register/certificate_records.h"

#include <QString>

#include <memory>
#include <optional>

class QMimeData;
class QPagedPaintDevice;

namespace threadcalc::gui {

// The fields a gauge room fills in.
struct RecordFields {
    QString goNumber;    // 通规编号
    QString notGoNumber; // 止规编号
    QString inspector;   // 检验员
    QString date;        // 日期
    QString temperature; // 温度, °C
    QString instrument;  // 测量仪器
    QString uncertainty; // 扩展不确定度 U, mm
    QString remarks;     // 备注
    // The certificate's fields.
    QString customer;  // 委托单位
    QString maker;     // 制造厂
    QString serial;    // 出厂编号
    QString condition; // 接收状态, its condition on receipt
    QString humidity;  // 相对湿度, %
    QString checker;   // 核验员
};

// The record of one inspection as the window prints, saves and copies it; what the register stores
// of it is threadregister::InspectionRecord ("register/records.h").
struct RecordPage {
    QString designation; // "M10×1.5-6H"
    QString fileStem;    // the run's PDF name without ".pdf", "M10x1.5-6H"
    QString wire;        // the run's wire, as typed
    QString wireWarning; // the run's wire warning as text; empty without one
    bool stale = false;  // the main window's inputs no longer match the run
    MeasuredAs goAs = MeasuredAs::ThreeWire;
    MeasuredAs notGoAs = MeasuredAs::ThreeWire;
    RunJudgement judgement;
    RecordFields fields;
    SetupEntry setup; // the 不确定度 panel's inputs as typed
    // The reference standards chosen from the register: a wire set and an instrument, or fewer.
    std::vector<threadregister::StandardRecord> standards;
    std::optional<ZoneDiagram> diagram;

    MeasuredAs as(Gauge gauge) const { return gauge == Gauge::Go ? goAs : notGoAs; }
    const QString& number(Gauge gauge) const {
        return gauge == Gauge::Go ? fields.goNumber : fields.notGoNumber;
    }
};

inline const QString kRecordTitle = QString::fromUtf8(
    caption::kRecordTitle.data(), static_cast<qsizetype>(caption::kRecordTitle.size()));

// "三针M值" or "中径".
QString measuredAsText(MeasuredAs as);
// "通规" or "止规".
QString gaugeText(Gauge gauge);
// The gauges with readings, in order.
std::vector<Gauge> measuredGauges(const RecordPage& record);

// The first field of the record that the register would refuse, as "日期：<the register's
// message>": the date must be a real day of the form YYYY-MM-DD and not after today, and the
// temperature, when given, a number from -10 to 50 °C, and the humidity, when given, from 0 to
// 100 %. Nothing when every field may be printed
// and stored. The window checks it before it prints, saves a PDF or saves to the register.
std::optional<QString> recordFieldFault(const RecordFields& fields);

// Paints the record on the pages of a device whose painting has not begun. False when the device
// cannot start or finish the page.
bool paintRecord(QPagedPaintDevice& device, const RecordPage& record);

// Prints the record on the default printer.
PrintOutcome printRecord(const RecordPage& record);

// "M10x1.5-6H-通规-G001.pdf": the run's file name, the measured gauges and their numbers, with
// any character that a file name cannot hold replaced by "_", at most kMaxPdfFileNameBytes.
QString recordFileName(const RecordPage& record);
// Writes the record as a vector PDF of A4 pages, whole or not at all, as the window's page is
// saved. Gives the message of a failure, "保存失败：<路径>：<原因>", or nothing.
std::optional<QString> saveRecordPdf(const RecordPage& record, const QString& path);

// The record as text and as an HTML table, for the clipboard. The text gives the thread and the
// record's fields, then the judgement exactly as thread-sheet's text sheet does.
QString recordText(const RecordPage& record);
QString recordHtml(const RecordPage& record);
std::unique_ptr<QMimeData> recordMimeData(const RecordPage& record);

} // namespace threadcalc::gui
