// The printed certificate of one gauge, made from its stored content: what pdftotext reads back
// of it, its pages, its draft mark, and a reprint from the stored JSON on another day. Also the
// register's answer that --certificate reads, and thread-calc --certificate itself.

#include "window_driver.h"

#include "app/print/certificate_command.h"
#include "app/print/certificate_document.h"
#include "app/register/certificate_answer.h"
#include "calc/calculate.h"
#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "calc/thread_inputs.h"
#include "report/certificate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;
using threadreport::CertificateContent;

namespace {

using SetupGiven = std::vector<std::pair<SetupInput, std::string_view>>;

// A certificate of a lab for the GO gauge of M10×1.5-6H with these readings and setup.
CertificateContent labCertificate(const SetupGiven& given, std::string_view readings) {
    // The run is calculated on the first call and shared by later ones, so the examples differ in
    // their readings and setup alone. It is calculated for the nominal wire 0.866; a measured wire
    // diameter such as 0.8661 comes in through the setup.
    static const CompletedRun run = calculateFresh({"10", "1.5", "6", Position::H, "0.866"});
    // Value-initialised, so that an input missing from `given` keeps its default text.
    // simpleExample relies on this and passes no inputs at all.
    SetupTexts texts{};
    for (const auto& [input, text] : given)
        texts[static_cast<std::size_t>(input)] = text;
    // std::get throws if readSetup gave its other alternative, so a setup text that is refused
    // ends the test here instead of reaching the inspection.
    const MeasurementSetup setup = std::get<MeasurementSetup>(readSetup(texts, std::nullopt));
    // The result is dereferenced in the return statement, so the readings passed in must be ones
    // that inspectGauge accepts for a GO gauge measured over three wires.
    const auto inspection = inspectGauge(
        run.sheet, run.outcome, Measurement{Gauge::Go, MeasuredAs::ThreeWire, {readings}}, setup);
    threadreport::CertificateSource source;
    source.designation = "M10×1.5-6H";
    source.wire = setup.wire;
    source.lab = {"精密计量实验室", "上海市浦东新区计量路 8 号"};
    source.number = "TC-2027-0012";
    source.fields.customer = "东方机械厂";
    source.fields.gaugeNumber = "G-001";
    source.fields.maker = "哈尔滨量具厂";
    source.fields.serial = "S-88412";
    source.fields.condition = "外观完好，无锈蚀";
    source.fields.calibrationDate = "2027-01-02";
    source.fields.issueDate = "2027-01-04";
    source.fields.temperature = "20.5";
    source.fields.humidity = "45";
    source.fields.instrument = "ULM 600";
    source.fields.calibrator = {"张三", "2027-01-02"};
    // No approval is filled in. The printed approver therefore reads 未批准, and
    // readsTheRegistersAnswer can compare with this content once it has dropped the approval.
    source.fields.checker = {"李四", "2027-01-03"};
    threadreport::CertificateStandard wire;
    wire.kind = threadreport::StandardKind::Wire;
    wire.id = "W-0866-01";
    wire.certificate = "C-123";
    // This due date lies before the calibration date 2027-01-02, which is what brings out the mark
    // 已到期 and the overdue note. The instrument, due 2027-06-01, has neither, so both cases stand
    // on one certificate.
    wire.due = "2026-11-30";
    wire.diameter = "0.8661";
    wire.u = "0.0005";
    threadreport::CertificateStandard instrument;
    // The kind keeps its default here, and the printed row is expected to name it 测量仪器.
    instrument.id = "LMM-01";
    instrument.certificate = "C-456";
    instrument.due = "2027-06-01";
    instrument.u = "0.0006";
    // Given for the instrument but not for the wire, whose row still has to read k=2.
    instrument.k = "2";
    instrument.resolution = "0.0001";
    source.standards = {wire, instrument};
    return threadreport::makeCertificateContent(*inspection, source);
}

// The worked example of the budget, judged under the guard: two pages.
CertificateContent workedExample() {
    // Three readings give the repeatability component its degrees of freedom, and the temperature,
    // pitch and half-angle inputs fill the rest of the budget. Several rows of
    // carriesEveryItemWithItsUnit_data hold fixed results of these numbers, so a change here must
    // be carried over to them.
    return labCertificate({{SetupInput::Decision, "guarded"},
                           {SetupInput::WireDiameter, "0.8661"},
                           {SetupInput::WireU, "0.0005"},
                           {SetupInput::InstrumentU, "0.0006"},
                           {SetupInput::Resolution, "0.0001"},
                           {SetupInput::PitchU, "0.002"},
                           {SetupInput::HalfAngleU, "5"},
                           {SetupInput::Temperature, "20.5"},
                           {SetupInput::TemperatureU, "0.3"}},
                          "10.3430;10.3425;10.3428");
}

// One reading under the simple rule, without a budget: one page.
CertificateContent simpleExample() {
    return labCertificate({}, "10.3430");
}

// The text of each page as pdftotext gives it, without the blanks and line ends that layout adds.
QStringList pageTexts(const QString& path) {
    // pdftotext ends each page with a form feed, which is the split point; the empty part after
    // the last one is skipped. With -raw the text keeps the order of the page's content, so what
    // is drawn first comes first, and the tests that use startsWith depend on that.
    QStringList pages =
        programOutput("pdftotext", {"-raw", path, "-"}).split('\f', Qt::SkipEmptyParts);
    for (QString& page : pages)
        page.remove(QRegularExpression("\\s"));
    // A page that held blanks alone is not empty at the split but is empty now. Dropping it means
    // that the page counts in the tests are counts of pages with text.
    pages.removeAll(QString());
    return pages;
}

// Gives an expected text the same treatment as pageTexts gives the page, so that an address such
// as 计量路 8 号 matches 计量路8号.
QString squeezed(QString text) {
    return text.remove(QRegularExpression("\\s"));
}

// Gives the path of the written PDF, or empty text after a failure, whose reason goes to the log.
// The file lives in the caller's folder and disappears with it. A second call with the same name
// writes to the same path, so the first PDF must be read before that.
QString saved(const QTemporaryDir& folder, const CertificateContent& content,
              const QDate& printDate = QDate(2027, 1, 4), const QString& name = "c.pdf") {
    const QString path = folder.filePath(name);
    const auto failure = saveCertificatePdf({content}, path, printDate);
    if (failure)
        qWarning() << *failure;
    return failure ? QString() : path;
}

// The pattern mixes ideographs, a radical that looks like one of them (黄 and ⻩), Latin letters and
// digits. It has 20 characters, so 100 repeats give exactly 2000 and the final truncate cuts
// nothing; it matters once the pattern has a length that does not divide 2000. There are no blanks
// in it, so squeezed leaves it unchanged.
QString twoThousandCharacters() {
    QString note;
    const QString pattern("测力长门见ULM600黄马⻩鸟龙飞立至，");
    while (note.size() < 2000)
        note += pattern;
    note.truncate(2000);
    return note;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The tests write into temporary folders
// of their own and share just the calculated run inside labCertificate, so they do not depend on
// their order.
class CertificateTest : public QObject {
    Q_OBJECT

private slots:
    void carriesEveryItemWithItsUnit_data();
    void carriesEveryItemWithItsUnit();
    void titleFollowsTheLabsIdentity();
    void typedTextReadsBackAsTyped_data();
    void typedTextReadsBackAsTyped();
    void draftSaysSoOnEveryPage();
    void reprintFromTheStoredContentDiffersOnlyInItsPrintDate();
    void readsTheRegistersAnswer_data();
    void readsTheRegistersAnswer();
    void readsItsOptions_data();
    void readsItsOptions();
    void certificateCommandSaysWhyAndWritesNothing();
    void writesTheCertificateOfACommandLineRegister();
};

void CertificateTest::carriesEveryItemWithItsUnit_data() {
    QTest::addColumn<QString>("expected");
    // Where a row takes its number from this content, the test checks that the number is printed
    // with the right label and unit, not that it was calculated correctly. Rows with a typed
    // number, such as the upper limit, also pin the value.
    const CertificateContent c = workedExample();
    const auto row = [](const char* name, const QString& text) { QTest::newRow(name) << text; };
    row("title", "螺纹塞规校准证书");
    row("lab", "精密计量实验室");
    row("address", "地址：上海市浦东新区计量路8号");
    row("number", "证书编号：TC-2027-0012");
    row("page", "第1页共2页");
    row("customer", "委托单位：东方机械厂");
    row("designation", "螺纹代号：M10×1.5-6H");
    row("kind", "量规种类：通规");
    row("gauge number", "量规编号：G-001");
    row("maker", "制造厂：哈尔滨量具厂");
    row("serial", "出厂编号：S-88412");
    row("condition", "接收时状态：外观完好，无锈蚀");
    row("calibration date", "校准日期：2027-01-02");
    row("issue date", "签发日期：2027-01-04");
    row("method", "校准方法：三针法测量单一中径");
    row("lead angle", QString::fromStdString("修正：" + c.corrections[0]));
    row("force", "修正：三针按测量力下定值，不作测量力修正");
    row("tolerance system", "公差依据：ISO965内螺纹公差，GB/T3934/ISO1502螺纹量规公差");
    // Cells of a table row run together once the blanks are gone: C-1232026-11-30 is the
    // certificate C-123 followed by the due date 2026-11-30.
    row("wire set",
        "W-0866-01三针C-1232026-11-30（已到期）直径0.8661mm，U=0.0005mm（k=2），测量力下定值");
    row("instrument", "LMM-01测量仪器C-4562027-06-01U=0.0006mm（k=2），分辨力0.0001mm");
    row("overdue note", "注：测量标准W-0866-01已于2026-11-30到期");
    row("instrument typed", "测量仪器：ULM600");
    row("temperature", "温度：20.5°C");
    row("humidity", "相对湿度：45%");
    // The leading 1 is the number of the reading: 1, then M = 10.3430, then the single pitch
    // diameter found from it. The row for reading 3 is built the same way, from index 2.
    row("reading 1", "110.3430" + QString::fromStdString(c.results.readings[0].pitchDiameter));
    row("reading 3", "310.3428" + QString::fromStdString(c.results.readings[2].pitchDiameter));
    row("mean", QString::fromStdString("平均单一中径：" + c.results.mean + "mm"));
    row("smallest", QString::fromStdString("最小单一中径：" + c.results.smallest + "mm"));
    row("largest", QString::fromStdString("最大单一中径：" + c.results.largest + "mm"));
    row("upper limit", "上限：9.0435mm");
    row("wear limit", QString::fromStdString("磨损极限：" + c.results.limits.wear + "mm"));
    row("M upper limit", QString::fromStdString("三针M值上限：" + c.results.mLimits->max + "mm"));
    row("wire", "三针直径：0.8661mm");
    row("lead angle correction",
        QString::fromStdString("导程角修正：" + c.results.leadAngleCorrection + "µm"));
    // Zero because the wire diameter is stated under the measuring force, as the force row above
    // says.
    row("force correction", "测量力修正：0.0000µm");
    row("U", "扩展不确定度U：0.0039mm，k=2.00，包含概率约95%");
    row("u_c",
        QString::fromStdString("合成标准不确定度u_c：" + c.results.combinedUncertainty + "µm"));
    row("nu_eff", QString::fromStdString("有效自由度ν_eff：" + c.results.effectiveDof));
    row("E + U", QString::fromStdString("最大单一中径+U：" + c.results.plusU + "mm"));
    row("budget heading", "分量贡献（µm）自由度");
    // The wire's U of 0.0005 mm at k = 2 is a standard uncertainty of 0.25 µm. M changes by three
    // times a change of the wire diameter in a 60 degree thread, so the contribution is 3 × 0.25 =
    // 0.75 µm, with infinitely many degrees of freedom.
    row("budget wire", "三针直径0.7500∞");
    // The closing 2 is the degrees of freedom, three readings less one. Index 2 picks the
    // repeatability out of the budget, so this row depends on the order of the components.
    row("budget repeatability",
        QString::fromStdString("重复性" + c.results.budget[2].contribution + "2"));
    row("rule", QString::fromStdString("判定规则：" + c.decision.statement).remove(' '));
    row("conformity", QString::fromStdString("符合性：" + c.decision.conformity).remove(' '));
    row("valid only", "本证书的校准结果仅对所校准的量规有效");
    row("no partial copy", "未经本实验室书面批准，不得部分复制本证书");
    row("calibrator", "校准员：张三");
    row("checker", "核验员：李四");
    row("approver", "批准人：未批准");
    // The default print date of saved. It equals the issue date, so the label in front is what
    // tells the two apart.
    row("print date", "打印日期：2027-01-04");
}

void CertificateTest::carriesEveryItemWithItsUnit() {
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString path = saved(folder, workedExample());
    QVERIFY(!path.isEmpty());
    // For looking at the PDF by eye: the variable holds the path to copy it to. QFile::copy does
    // not overwrite, so a file already there stays, and of the many rows the first one run
    // supplies the copy.
    if (qEnvironmentVariableIsSet("KEEP_CERTIFICATE"))
        QFile::copy(path, qEnvironmentVariable("KEEP_CERTIFICATE"));
    const QStringList pages = pageTexts(path);
    // Checked before the loop because the footer searched for on each page has the total of 2
    // written into it.
    QCOMPARE(pages.size(), 2);
    // Each page's own lines, and the content without them, which runs on from page to page.
    QString joined;
    for (int i = 0; i < pages.size(); ++i) {
        QString content = pages[i];
        for (const QString& frame :
             {QString("证书编号：TC-2027-0012"), QString("第%1页共2页").arg(i + 1),
              QString("打印日期：2027-01-04")}) {
            QVERIFY2(content.contains(frame), qPrintable(frame + " in\n" + pages[i]));
            // Taking the frame out lets an item that is broken by the page end read on without a
            // gap in `joined`. Otherwise the certificate number, page number and print date would
            // stand in the middle of it.
            content.remove(frame);
        }
        joined += content;
    }
    // These three rows look for the very texts that the loop has just removed, so they search the
    // untouched first page instead.
    const QString tag(QTest::currentDataTag());
    if (tag == "number" || tag == "page" || tag == "print date")
        joined = pages[0];
    QVERIFY2(joined.contains(squeezed(expected)), qPrintable(expected + " in\n" + joined));
}

void CertificateTest::titleFollowsTheLabsIdentity() {
    QTemporaryDir folder;
    CertificateContent content = workedExample();
    // The three frame texts come before the title because the page's content starts with them, in
    // this order. Drawing the frame after the body would break this test although the page looked
    // the same.
    const QString frame = "证书编号：TC-2027-0012第1页共2页打印日期：2027-01-04";
    // value(0) gives empty text when the PDF has no page, so a failed save shows up as a failed
    // comparison and not as an index out of range.
    QString page = pageTexts(saved(folder, content)).value(0);
    QVERIFY2(page.startsWith(frame + "螺纹塞规校准证书"), qPrintable(page));
    // Without a lab the paper is titled as an inspection record, 检验记录, instead of a calibration
    // certificate. The check for 实验室 below covers both the lab's name and sentences in which the
    // certificate speaks of its laboratory.
    content.lab = {};
    page = pageTexts(saved(folder, content)).value(0);
    QVERIFY2(page.startsWith(frame + "螺纹塞规检验记录"), qPrintable(page));
    QVERIFY2(!page.contains("实验室"), qPrintable(page));
}

// What was typed comes back from the PDF character by character: ideographs whose glyph the
// Song face shares with a Kangxi radical, the radicals themselves, and a note that wraps onto a
// second page.
void CertificateTest::typedTextReadsBackAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pages");
    QTest::newRow("ideographs that share a glyph with a radical")
        << QString("力至长门见立龙飞马鸟黄") << 1;
    // These look like the ideographs of the row above but are other code points. They must come
    // back as themselves, so neither writing nor reading the PDF may fold one set into the other.
    QTest::newRow("the radicals themselves") << QString("⼒⾄⻓⻔⻅⽴⻰⻜⻢⻦⻩") << 1;
    QTest::newRow("a note of 2,000 characters") << twoThousandCharacters() << 2;
}

void CertificateTest::typedTextReadsBackAsTyped() {
    QFETCH(QString, typed);
    QFETCH(int, pages);
    CertificateContent content = simpleExample();
    content.remarks = typed.toStdString();
    // The customer field gets a short piece while the remarks get the whole text. In the first two
    // rows the 11 characters are the whole text; in the long one they are 测力长门见ULM600, so the
    // field reads 测力测力长门见ULM600.
    content.customer = "测力" + typed.left(11).toStdString();
    QTemporaryDir folder;
    const QString path = saved(folder, content);
    const QStringList texts = pageTexts(path);
    QCOMPARE(texts.size(), pages);
    QString joined;
    for (int i = 0; i < pages; ++i) {
        QString page = texts[i];
        const QString footer = QString("第%1页共%2页").arg(i + 1).arg(pages);
        QVERIFY2(page.contains(footer), qPrintable(footer + " in\n" + page));
        QVERIFY2(page.startsWith("证书编号：TC-2027-0012"), qPrintable(page));
        // QString::remove changes `page` itself and returns it, so the calls chain and leave the
        // body alone. The note that wraps onto the second page is thereby whole again for the
        // search below.
        joined +=
            page.remove(footer).remove("证书编号：TC-2027-0012").remove("打印日期：2027-01-04");
    }
    QVERIFY2(joined.contains("委托单位：测力" + squeezed(typed.left(11))), qPrintable(joined));
    QVERIFY2(joined.contains("备注：" + squeezed(typed)), qPrintable(joined));
    // pdffonts lists the fonts used in the file. A name with Sans in it would show that some
    // character was drawn from a sans-serif face, which the text read back cannot reveal.
    const QString fonts = programOutput("pdffonts", {path});
    QVERIFY2(!fonts.contains("Sans"), qPrintable(fonts));
    // Text can read back correctly and still be printed on top of other text, so the positions of
    // the words are checked as well.
    const QStringList overlaps = overlappingWords(path);
    QVERIFY2(overlaps.isEmpty(), qPrintable("text over text: " + overlaps.join(", ")));
    // Every word inside the page's margins of 28 points on A4 (595 by 842 points).
    for (const PdfWord& word : pdfWords(path))
        QVERIFY2(word.box.left() >= 27 && word.box.right() <= 595 - 27 && word.box.top() >= 27 &&
                     word.box.bottom() <= 842 - 27,
                 qPrintable(QString("%1 at %2,%3 to %4,%5")
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.top())
                                .arg(word.box.right())
                                .arg(word.box.bottom())));
}

void CertificateTest::draftSaysSoOnEveryPage() {
    CertificateContent content = simpleExample();
    // A content without a number is a draft; nothing else has to be set. The long remark then
    // gives it a second page, so that the mark is checked beyond the first.
    content.number.reset();
    content.remarks = twoThousandCharacters().toStdString();
    QTemporaryDir folder;
    const QStringList pages = pageTexts(saved(folder, content));
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages) {
        QVERIFY2(page.startsWith("草稿—未保存到台账"), qPrintable(page));
        QVERIFY2(!page.contains("证书编号："), qPrintable(page));
        QVERIFY2(!page.contains("TC-"), qPrintable(page));
    }
    // The multiplication sign of M10×1.5-6H becomes a plain x in the file name. A draft is named
    // by designation, kind and gauge number, whereas an issued certificate is named by its number
    // alone.
    QCOMPARE(certificateFileName(content), QString("草稿-M10x1.5-6H-通规-G-001.pdf"));
    content.number = "TC-2027-0012";
    QCOMPARE(certificateFileName(content), QString("TC-2027-0012.pdf"));
}

// Printed again a year later from what the register stores, the certificate says the same; only
// the print date differs.
void CertificateTest::reprintFromTheStoredContentDiffersOnlyInItsPrintDate() {
    const CertificateContent issued = workedExample();
    const auto stored = threadreport::fromJson(threadreport::toJson(issued));
    QVERIFY(std::holds_alternative<CertificateContent>(stored));
    QTemporaryDir folder;
    // With -layout the text keeps its arrangement on the page, and the blanks are left in, unlike
    // in pageTexts. An item that moved in the reprint would therefore make the comparison fail
    // too.
    const QString first = programOutput(
        "pdftotext", {"-layout", saved(folder, issued, QDate(2027, 1, 4), "first.pdf"), "-"});
    const QString again = programOutput(
        "pdftotext",
        {"-layout",
         saved(folder, std::get<CertificateContent>(stored), QDate(2028, 1, 5), "again.pdf"), "-"});
    QVERIFY(first.contains("打印日期：2027-01-04"));
    QVERIFY(again.contains("打印日期：2028-01-05"));
    QVERIFY(first != again);
    // The date is replaced in the reprint and not in the first print, because 2027-01-04 is also
    // the issue date: replacing it in `first` would change both. The copy is needed because
    // replace works in place.
    QCOMPARE(QString(again).replace("2028-01-05", "2027-01-04"), first);
}

void CertificateTest::readsTheRegistersAnswer_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("approvedBy"); // empty: not approved
    QTest::addColumn<QString>("refusal");    // the start of the message; empty: read
    // Spliced into the answers without quotes, as a JSON object. The row "content as text" gives a
    // string instead, which is refused.
    const QByteArray content = QByteArray::fromStdString(threadreport::toJson(workedExample()));
    QTest::newRow("approved") << "{\"number\":\"TC-2027-0012\",\"content\":" + content +
                                     ",\"approval\":{\"by\":\"王五\",\"date\":\"2027-01-05\"}}"
                              << "王五"
                              << "";
    QTest::newRow("not approved") << "{\"number\":\"TC-2027-0012\",\"content\":" + content +
                                         ",\"approval\":null}"
                                  << ""
                                  << "";
    // Just the outer number differs; the content still says TC-2027-0012. The refusal thus has to
    // come from comparing the answer's own number with the one asked for.
    QTest::newRow("another number")
        << "{\"number\":\"TC-2027-0013\",\"content\":" + content + ",\"approval\":null}"
        << ""
        << "台账给出的证书编号 TC-2027-0013 不是所要的 TC-2027-0012";
    QTest::newRow("content as text")
        << QByteArray(R"({"number":"TC-2027-0012","content":"{}"})") << ""
        << "台账给出的证书 TC-2027-0012 无法读取：content";
    QTest::newRow("content of a newer version")
        << QByteArray(R"({"number":"TC-2027-0012","content":{"version":9},"approval":null})") << ""
        << "台账给出的证书 TC-2027-0012 无法读取：证书内容的版本 9";
    QTest::newRow("approval without a date")
        << "{\"number\":\"TC-2027-0012\",\"content\":" + content +
               ",\"approval\":{\"by\":\"王五\"}}"
        << ""
        << "台账给出的证书 TC-2027-0012 无法读取：approval";
}

void CertificateTest::readsTheRegistersAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, approvedBy);
    QFETCH(QString, refusal);
    // The answer as the register program writes it, from a file standing in for it.
    QTemporaryDir folder;
    QFile file(folder.filePath("answer.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(answer);
    file.close();
    // Closing writes out what was buffered, and opening again starts the reading at the beginning
    // of the file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto read = certificateOf(QJsonDocument::fromJson(file.readAll()), "TC-2027-0012");
    if (!refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(read));
        // The expected text is the start of the message, so details after it may change without
        // breaking the row.
        QVERIFY2(std::get<QString>(read).startsWith(refusal), qPrintable(std::get<QString>(read)));
        return;
    }
    if (const QString* why = std::get_if<QString>(&read))
        QFAIL(qPrintable(*why));
    CertificateContent content = std::get<CertificateContent>(read);
    QCOMPARE(content.approval.has_value(), !approvedBy.isEmpty());
    if (content.approval) {
        QCOMPARE(QString::fromStdString(content.approval->name), approvedBy);
        QCOMPARE(QString::fromStdString(content.approval->date), QString("2027-01-05"));
    }
    // The approval comes from the answer beside the content and not from the content itself. With
    // it dropped, what is left must equal the content that was stored, field by field.
    content.approval.reset();
    QVERIFY(content == workedExample());
}

void CertificateTest::readsItsOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // "number|register|output", an error, or "none"
    // Arguments without --certificate are no request, so the result is empty and not an error: the
    // options belong to the normal start of the window.
    QTest::newRow("none") << QStringList{"-platform", "xcb"} << "none";
    QTest::newRow("all, spaced") << QStringList{"--certificate", "TC-2027-0012", "--register",
                                                "r.sqlite",      "--output",     "a.pdf"}
                                 << "TC-2027-0012|r.sqlite|a.pdf";
    // With an equals sign a value may begin with a dash, as -x.pdf does. The register was not
    // given and stays empty, hence the two bars side by side.
    QTest::newRow("with =") << QStringList{"--output=-x.pdf", "--certificate=TC-1"}
                            << "TC-1||-x.pdf";
    QTest::newRow("no output") << QStringList{"--certificate", "TC-1"}
                               << "--certificate 需要 --output 文件.pdf";
    QTest::newRow("no value") << QStringList{"--output", "a.pdf", "--certificate"}
                              << "--certificate 需要一个值";
    QTest::newRow("empty value") << QStringList{"--certificate=", "--output", "a.pdf"}
                                 << "--certificate 需要一个值";
    // The output is missing here as well, but the misspelt option is what the message must name,
    // since that is what the user has to correct.
    QTest::newRow("unknown option") << QStringList{"--certificate", "TC-1", "--outptu", "a.pdf"}
                                    << "未知选项 --outptu；用 thread-calc --help 查看用法";
}

void CertificateTest::readsItsOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    std::vector<QByteArray> bytes{"thread-calc"};
    for (const QString& argument : arguments)
        bytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    // The pointers refer to the buffers held in `bytes`, so they are taken after the last
    // push_back, and `bytes` must stay unchanged until certificateRequest has run. The reference
    // is not const because argv needs writable characters.
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    const auto request = certificateRequest(argv);
    if (expected == "none") {
        QVERIFY(!request);
        return;
    }
    QVERIFY(request);
    if (const auto* problem = std::get_if<std::string>(&*request)) {
        QCOMPARE(QString::fromStdString(*problem), expected);
        return;
    }
    const auto& r = std::get<CertificateRequest>(*request);
    QCOMPARE(r.number + "|" + r.registerText + "|" + r.output, expected);
}

// A register that cannot give the certificate: the program says why, with the register's status,
// and leaves the output as it was.
void CertificateTest::certificateCommandSaysWhyAndWritesNothing() {
    QTemporaryDir folder;
    const QString output = folder.filePath("c.pdf");
    QProcess program;
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    auto environment = QProcessEnvironment::systemEnvironment();
    // With the platform setting and both display variables gone, the program has to manage without
    // a screen. A complaint from Qt's platform layer on the error output would mean that it tried
    // to open one, which the qt.qpa check below rules out.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    program.setProcessEnvironment(environment);
    program.start(THREAD_CALC, {"--certificate", "TC-2027-0012", "--register",
                                folder.filePath("missing/none.sqlite"), "--output", output});
    QVERIFY(program.waitForFinished(30000));
    // Reading empties the channel, so the text is kept for the several checks that follow.
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitCode() != 0, qPrintable(error));
    QVERIFY2(error.startsWith("thread-calc: "), qPrintable(error));
    QVERIFY2(!error.contains("qt.qpa"), qPrintable(error));
    QVERIFY(!QFile::exists(output));
}

// A register made only by the command line: the lab, two standards, a gauge and its inspection
// under the guard, then an approval. thread-calc --certificate writes the PDF with no display, and
// its text carries every item with its unit, in the numbers that `register history` gives.
void CertificateTest::writesTheCertificateOfACommandLineRegister() {
    QTemporaryDir folder;
    const QString registerPath = folder.filePath("gauges.sqlite");
    // Runs one register command and gives its standard output, or empty text if the exit code is
    // not 0. A check for text that is not empty therefore asks for both success and an answer.
    const auto sheet = [&](const QStringList& arguments) {
        QProcess program;
        program.start(THREAD_SHEET,
                      QStringList{"register", "--register", registerPath} + arguments);
        program.waitForFinished(30000);
        if (program.exitCode() != 0)
            qWarning() << arguments << program.readAllStandardError();
        return program.exitCode() == 0 ? QString::fromUtf8(program.readAllStandardOutput())
                                       : QString();
    };
    // The commands build on one another: the inspection names the gauge and both standards by
    // their ids, and the approval needs the certificate number that the inspection brought about.
    // They cannot be reordered freely.
    QVERIFY(!sheet({"init"}).isEmpty());
    QVERIFY(!sheet({"lab", "set", "--name", "精密计量实验室", "--address", "上海市计量路 8 号",
                    "--prefix", "TC"})
                 .isEmpty());
    QVERIFY(!sheet({"standard", "add",          "--id",         "W-0866-01",  "--kind",
                    "wire",     "--nominal",    "0.866",        "--diameter", "0.8661",
                    "--u",      "0.0005",       "--convention", "functional", "--certificate",
                    "C-123",    "--calibrated", "2026-06-01",   "--due",      "2099-06-01"})
                 .isEmpty());
    QVERIFY(!sheet({"standard", "add", "--id", "LMM-01", "--kind", "instrument", "--u", "0.0006",
                    "--resolution", "0.0001", "--certificate", "C-456", "--calibrated",
                    "2026-06-01", "--due", "2099-06-01"})
                 .isEmpty());
    QVERIFY(!sheet({"add", "--id", "G-001", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO",
                    "--wire", "0.866"})
                 .isEmpty());
    QVERIFY(!sheet({"inspect",
                    "--id",
                    "G-001",
                    "--m",
                    "10.3430;10.3425;10.3428",
                    "--standards",
                    "W-0866-01,LMM-01",
                    "--decision",
                    "guarded",
                    "--pitch-u",
                    "0.002",
                    "--half-angle-u",
                    "5",
                    "--temperature",
                    "20.5",
                    "--temperature-u",
                    "0.3",
                    "--humidity",
                    "45",
                    "--customer",
                    "东方机械厂",
                    "--maker",
                    "哈尔滨量具厂",
                    "--serial",
                    "S-88412",
                    "--condition",
                    "外观完好",
                    "--inspector",
                    "张三",
                    "--checker",
                    "李四",
                    "--date",
                    "2027-01-02",
                    "--note",
                    "力至长门见立龙飞马鸟黄"})
                 .isEmpty());
    const QJsonObject history =
        QJsonDocument::fromJson(sheet({"--format", "json", "history", "--id", "G-001"}).toUtf8())
            .object();
    // The register holds a single inspection, so index 0 is the one just made. If the history were
    // empty, at(0) would give an undefined value, the number would be empty, and the pattern check
    // below would fail.
    const QJsonObject record = history.value("inspections").toArray().at(0).toObject();
    const QString number = record.value("certificate_number").toString();
    QVERIFY2(QRegularExpression("^TC-\\d{4}-\\d{4}$").match(number).hasMatch(), qPrintable(number));
    QVERIFY(!sheet({"approve", "--certificate", number, "--by", "王五"}).isEmpty());

    const QString output = folder.filePath("certificate.pdf");
    QProcess program;
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(THREAD_CALC,
                  {"--certificate", number, "--register", registerPath, "--output", output});
    QVERIFY(program.waitForFinished(30000));
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    // Unlike in carriesEveryItemWithItsUnit the frame texts stay in, because the list below also
    // looks for the certificate number and both page numbers.
    QString joined = pageTexts(output).join(QString());
    QStringList expected = {"螺纹塞规校准证书",
                            "证书编号：" + number,
                            "精密计量实验室",
                            "委托单位：东方机械厂",
                            "量规编号：G-001",
                            "制造厂：哈尔滨量具厂",
                            "出厂编号：S-88412",
                            "接收时状态：外观完好",
                            "校准日期：2027-01-02",
                            "三针法测量单一中径",
                            "W-0866-01",
                            "C-123",
                            "LMM-01",
                            "C-456",
                            "温度：20.5°C",
                            "相对湿度：45%",
                            "k=2.00，包含概率约95%",
                            "力至长门见立龙飞马鸟黄",
                            "校准员：张三",
                            "核验员：李四",
                            "批准人：王五",
                            "第1页共2页",
                            "第2页共2页"};
    for (const QJsonValue& e : record.value("pitch_diameters").toArray())
        expected << e.toString();
    const QJsonObject limits = record.value("limits").toObject();
    const QString rule = record.value("decision_rule").toString();
    // The expected numbers come from the history record, so the PDF and the register must agree
    // digit for digit. For U, everything after "U=" in the decision rule is taken, so the rule has
    // to end with that value: a text ending in U=0.0039 gives 0.0039, to which mm is added.
    expected << "上限：" + limits.value("max").toString() + "mm"
             << "下限：" + limits.value("min").toString() + "mm"
             << "磨损极限：" + limits.value("wear_limit").toString() + "mm"
             << "扩展不确定度U：" + rule.mid(rule.indexOf("U=") + 2) + "mm"
             << "结论：" + record.value("verdict").toString();
    for (const QString& part : expected)
        QVERIFY2(joined.contains(squeezed(part)), qPrintable(part + " in\n" + joined));
}

// Supplies main, which creates the Qt application object and runs the slots. The moc file is
// included after it because a class with Q_OBJECT that is declared in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(CertificateTest)
#include "certificate_test.moc"
