/*
 * Checks that a judged gauge measurement turns into the right certificate content and that this
 * content survives being stored as JSON. judged() makes an inspection and its setup from texts and
 * readings, sourceOf() adds laboratory, item and standards, and makeCertificateContent() joins the
 * two into the content under test. The JSON tests start from everyFieldSet(), which builds on the
 * same worked example, so a change to the example's inputs reaches both groups. The inspections
 * share the one thread calculation held by m10().
 */
#include "report/certificate.h"

#include "calc/calculate.h"
#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "calc/thread_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace threadreport {
namespace {

using threadcalc::Gauge;
using threadcalc::MeasuredAs;
using threadcalc::SetupInput;

// The static local is calculated on the first call and then returned by reference, so each
// inspection judges against the same sheet and outcome without repeating the calculation.
const threadcalc::CompletedRun& m10() {
    static const threadcalc::CompletedRun run =
        threadcalc::calculateFresh({"10", "1.5", "6", threadcalc::Position::H, "0.866"});
    return run;
}

// Keeps the inspection together with the setup it was judged under, because the certificate source
// takes its wire data from that setup.
struct Judged {
    threadcalc::Inspection inspection;
    threadcalc::MeasurementSetup setup;
};

// Always judges the GO gauge of m10(). U is a separate argument because the uncertainty a user
// states himself is not one of the setup texts. The checks are EXPECTs since a gtest ASSERT
// returns without a value and cannot stand in a function that returns one.
Judged judged(const std::vector<std::pair<SetupInput, std::string_view>>& given,
              std::vector<std::string_view> readings, std::optional<double> U = std::nullopt,
              MeasuredAs as = MeasuredAs::ThreeWire) {
    // The braces leave an empty text for each input that the caller does not give. The array is
    // indexed by the enumerator's value, so the order of the pairs does not matter, and a repeated
    // input keeps its last text.
    threadcalc::SetupTexts texts{};
    for (const auto& [input, text] : given)
        texts[static_cast<std::size_t>(input)] = text;
    auto setup = threadcalc::readSetup(texts, U);
    EXPECT_TRUE(std::holds_alternative<threadcalc::MeasurementSetup>(setup));
    // If readSetup() gave its other alternative, std::get throws here and the test ends, after the
    // EXPECT above has recorded why.
    Judged out{{}, std::get<threadcalc::MeasurementSetup>(setup)};
    const auto inspection = threadcalc::inspectGauge(
        m10().sheet, m10().outcome, threadcalc::Measurement{Gauge::Go, as, std::move(readings)},
        out.setup);
    EXPECT_TRUE(inspection && inspection->verdict);
    out.inspection = inspection.value_or(threadcalc::Inspection{});
    return out;
}

// The worked example of the budget: certified wire, instrument, pitch, half angle, temperature.
Judged workedExample() {
    // The wire's certified 0.8661 differs on purpose from the 0.866 in m10(), so a certificate
    // that printed the calculation's wire instead of the measured one would be noticed.
    return judged({{SetupInput::Decision, "guarded"},
                   {SetupInput::WireDiameter, "0.8661"},
                   {SetupInput::WireU, "0.0005"},
                   {SetupInput::InstrumentU, "0.0006"},
                   {SetupInput::Resolution, "0.0001"},
                   {SetupInput::PitchU, "0.002"},
                   {SetupInput::HalfAngleU, "5"},
                   {SetupInput::Temperature, "20.5"},
                   {SetupInput::TemperatureU, "0.3"}},
                  {"10.3430", "10.3425", "10.3428"});
}

// Only the wire setup comes from the judged gauge; the rest is fixed text that the tests compare
// literally.
CertificateSource sourceOf(const Judged& j) {
    CertificateSource source;
    source.designation = "M10×1.5-6H";
    source.wire = j.setup.wire;
    source.lab = {"计量检测实验室", "上海市某路 1 号"};
    source.number = "TC-2027-0012";
    // Filled by position, so the order must follow the members' declaration. Neighbouring members
    // are texts too, and two swapped entries would still compile.
    source.fields = {"某机械厂",
                     "G-001",
                     "量具厂",
                     "S-1234",
                     "外观完好",
                     "2027-01-02",
                     "",
                     "20.5",
                     "45",
                     "LMM-01",
                     "无",
                     {"张三", "2027-01-02"},
                     {"李四", "2027-01-03"}};
    CertificateStandard wire;
    wire.kind = StandardKind::Wire;
    wire.id = "W-0866-01";
    wire.certificate = "C-123";
    // Earlier than the calibration date 2027-01-02, which makes this standard overdue and produces
    // the single note that FilledFromTheJudgedGauge expects.
    wire.due = "2026-11-30";
    wire.diameter = "0.8661";
    wire.u = "0.0005";
    CertificateStandard instrument;
    instrument.id = "LMM-01";
    instrument.certificate = "C-456";
    instrument.due = "2027-06-01";
    instrument.u = "0.0006";
    instrument.k = "2";
    instrument.resolution = "0.0001";
    // The order matters: the tests take index 0 as the wire and index 1 as the instrument.
    source.standards = {wire, instrument};
    return source;
}

TEST(CertificateContent, FilledFromTheJudgedGauge) {
    const Judged j = workedExample();
    const CertificateContent c = makeCertificateContent(j.inspection, sourceOf(j));
    EXPECT_EQ(c.number, "TC-2027-0012");
    EXPECT_EQ(c.item.designation, "M10×1.5-6H");
    EXPECT_EQ(c.item.gauge, Gauge::Go);
    EXPECT_EQ(c.issueDate, "2027-01-02") << "an issue date left out is the calibration date";
    EXPECT_EQ(c.method, "三针法测量单一中径");
    // ASSERT rather than EXPECT, here and at the other sizes, because the lines after it index
    // into the vector and must not run when it is shorter.
    ASSERT_EQ(c.results.readings.size(), 3U);
    EXPECT_EQ(c.results.readings[0].reading, "10.3430");
    EXPECT_EQ(c.results.mean, j.inspection.pitchDiameter);
    EXPECT_EQ(c.results.wireDiameter, "0.8661");
    // U is rounded up, not to nearest: the combined 1.917 µm times k = 2.00 is about 3.834 µm, or
    // 0.003834 mm, which becomes 0.0039 and not 0.0038.
    EXPECT_EQ(c.results.U, "0.0039");
    EXPECT_EQ(c.results.k, "2.00");
    EXPECT_EQ(c.results.coverage, "k = 2.00，包含概率约 95 %");
    EXPECT_EQ(c.results.combinedUncertainty.substr(0, 5), "1.917");
    // Budget lines are checked by position, with repeatability at index 2 and the wire at index 3,
    // so a line added before them shifts these checks.
    ASSERT_EQ(c.results.budget.size(), 9U);
    EXPECT_EQ(c.results.budget[3].quantity, threadcalc::BudgetQuantity::Wire);
    // The wire's 0.0005 mm halved for k = 2 is 0.25 µm; multiplied by 1 + 1/sin 30° = 3, the
    // factor for a 60° thread over wires, it contributes 0.75 µm.
    EXPECT_EQ(c.results.budget[3].contribution, "0.7500");
    EXPECT_EQ(c.results.budget[2].dof, "2") << "repeatability from three readings";
    ASSERT_TRUE(c.results.mLimits);
    EXPECT_FALSE(c.results.plusU.empty());
    EXPECT_EQ(c.decision.rule, threadcalc::Decision::Guarded);
    EXPECT_EQ(c.decision.verdict, j.inspection.verdict);
    // The sentence must quote the same figures as the results, so they are searched for by value
    // instead of being repeated here as literals.
    EXPECT_NE(c.decision.statement.find(c.results.plusU + " mm"), std::string::npos)
        << c.decision.statement;
    EXPECT_NE(c.decision.statement.find(c.results.limits.max + " mm"), std::string::npos);
    EXPECT_NE(c.decision.conformity.find("通规"), std::string::npos) << c.decision.conformity;
    EXPECT_NE(c.decision.conformity.find(threadcalc::verdictText(*j.inspection.verdict)),
              std::string::npos);
    ASSERT_EQ(c.corrections.size(), 2U);
    EXPECT_NE(c.corrections[0].find("导程角修正"), std::string::npos);
    // The wire set was due before the calibration date, the instrument after it.
    ASSERT_EQ(c.standards.size(), 2U);
    EXPECT_TRUE(c.standards[0].overdue);
    EXPECT_FALSE(c.standards[1].overdue);
    ASSERT_EQ(c.notes.size(), 1U);
    EXPECT_EQ(c.notes[0], "测量标准 W-0866-01 已于 2026-11-30 到期");
    ASSERT_EQ(c.fixedSentences.size(), 2U);
    EXPECT_EQ(c.fixedSentences[0], "本证书的校准结果仅对所校准的量规有效");
    EXPECT_FALSE(c.approval);
}

// Runs the three decision rules with different sources of U. A coverage text belongs only to an
// uncertainty evaluated from a budget: the first case has no U, the second takes the user's
// figure, and the third derives it from the instrument and two readings.
TEST(CertificateContent, StatementsFollowTheRuleAndItsInputs) {
    struct Case {
        const char* name;
        std::vector<std::pair<SetupInput, std::string_view>> setup;
        std::optional<double> U;
        std::vector<std::string_view> readings;
        std::string_view rule;       // in the statement
        std::string_view correction; // the second correction
        bool coverage;               // k with its coverage probability
        bool userU;
    };
    const Case cases[] = {
        {"simple, no uncertainty",
         {},
         std::nullopt,
         {"10.3430"},
         "简单判定",
         "不作测量力修正",
         false,
         false},
        {"guarded with the user's U",
         {{SetupInput::Decision, "guarded"}},
         0.0012,
         {"10.3430"},
         "保护带判定",
         "不作测量力修正",
         false,
         true},
        {"non-binary, zero-force wires",
         {{SetupInput::Decision, "non-binary"},
          {SetupInput::WireConvention, "zero-force"},
          {SetupInput::Force, "2.5"},
          {SetupInput::InstrumentU, "0.0002"}},
         std::nullopt,
         {"10.3430", "10.3440"},
         "非二元判定",
         "测量力修正 A2 = 1.4",
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Judged j = judged(c.setup, c.readings, c.U);
        const CertificateContent content = makeCertificateContent(j.inspection, sourceOf(j));
        // rfind with start position 0 can match only at the very beginning, so this tests that the
        // statement starts with the rule's name.
        EXPECT_EQ(content.decision.statement.rfind(c.rule, 0), 0U) << content.decision.statement;
        ASSERT_EQ(content.corrections.size(), 2U);
        EXPECT_NE(content.corrections[1].find(c.correction), std::string::npos)
            << content.corrections[1];
        EXPECT_EQ(!content.results.coverage.empty(), c.coverage) << content.results.coverage;
        EXPECT_EQ(content.results.userU, c.userU);
        // Compared with the flag in both directions: the note has to be there when the user gave U
        // and must be absent otherwise.
        const bool notesUserU = std::find(content.notes.begin(), content.notes.end(),
                                          "U 由用户给出") != content.notes.end();
        EXPECT_EQ(notesUserU, c.userU);
        // No placeholder is left in any sentence.
        for (const std::string& sentence : {content.decision.statement, content.decision.conformity,
                                            content.corrections[0], content.corrections[1]})
            EXPECT_EQ(sentence.find('%'), std::string::npos) << sentence;
    }
}

// The reading 9.0420 is the pitch diameter itself, so there is no M to limit or correct.
// sourceOf() still lists a wire standard, which must not bring a wire diameter into the results.
TEST(CertificateContent, PitchDiameterReadingsHaveNoWireOrCorrections) {
    const Judged j = judged({}, {"9.0420"}, std::nullopt, MeasuredAs::PitchDiameter);
    const CertificateContent c = makeCertificateContent(j.inspection, sourceOf(j));
    EXPECT_EQ(c.method, "直接测量单一中径");
    EXPECT_TRUE(c.corrections.empty());
    EXPECT_FALSE(c.results.mLimits);
    EXPECT_TRUE(c.results.wireDiameter.empty());
}

// A standard is valid up to and including its due date; a date left out makes none overdue.
TEST(CertificateContent, StandardIsOverdueFromTheDayAfterItsDueDate) {
    // The last two dated cases cross a month and a year. 2027-01-01 has a smaller month and day
    // than 2026-11-30 and is still later, so the year has to weigh first.
    const struct {
        const char* name;
        std::string_view due;
        std::string_view day;
        bool overdue;
    } cases[] = {
        {"the day before", "2026-11-30", "2026-11-29", false},
        {"the due date itself", "2026-11-30", "2026-11-30", false},
        {"the day after", "2026-11-30", "2026-12-01", true},
        {"a year later", "2026-11-30", "2027-01-01", true},
        {"no due date", "", "2026-12-01", false},
        {"no day", "2026-11-30", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isStandardOverdue(c.due, c.day), c.overdue) << c.name;
}

// Test data for storage only: fields are overwritten after the content is made, so the verdict no
// longer follows from the readings.
CertificateContent everyFieldSet() {
    const Judged j = workedExample();
    CertificateContent c = makeCertificateContent(j.inspection, sourceOf(j));
    c.approval = CertificateSignature{"王五", "2027-01-04"};
    // Texts a user may type: quotes, backslashes, new lines, characters beyond the BMP and the
    // ideographs that share a glyph with a Kangxi radical.
    c.remarks = "引号\"与反斜杠\\，换行\n第二行，𠀋，力至长门见立龙飞马鸟黄";
    // Only one standard gets the zero-force convention, because RoundTripsExactly also looks for a
    // functional one in the same text.
    c.standards[1].convention = threadcalc::WireConvention::ZeroForce;
    c.standards[1].force = "2.5";
    c.decision.verdict = threadcalc::Verdict::ConditionalPassWear;
    return c;
}

TEST(CertificateJson, RoundTripsExactly) {
    // Three shapes go through storage: a filled content, one whose optional members are unset, and
    // a default-constructed one. The unset members must come back unset, not as empty values.
    const CertificateContent drafts[] = {everyFieldSet(),
                                         [] {
                                             CertificateContent draft = everyFieldSet();
                                             draft.number.reset();
                                             draft.approval.reset();
                                             draft.results.mLimits.reset();
                                             draft.decision.verdict.reset();
                                             return draft;
                                         }(),
                                         CertificateContent{}};
    for (const CertificateContent& c : drafts) {
        const std::string json = toJson(c);
        const auto back = fromJson(json);
        // The streamed std::get runs only when the assertion fails. On success it would throw,
        // since the variant then holds the content and not a message.
        ASSERT_TRUE(std::holds_alternative<CertificateContent>(back))
            << std::get<std::string>(back);
        EXPECT_TRUE(std::get<CertificateContent>(back) == c) << json;
        // Writing the content again must give the same text, which also catches a stored field
        // that operator== might not compare.
        EXPECT_EQ(toJson(std::get<CertificateContent>(back)), json);
    }
    EXPECT_EQ(toJson(CertificateContent{}).rfind("{\"version\":1,", 0), 0U);
    // The stored codes are the names the options and the register give, so that a content stored
    // years ago still reads.
    CertificateContent nonBinary = everyFieldSet();
    nonBinary.decision.rule = threadcalc::Decision::NonBinary;
    const std::string stored = toJson(nonBinary);
    // The searched texts have no space after the colon, so they also depend on the JSON being
    // written in compact form.
    for (const std::string_view code :
         {R"("convention":"zero-force")", R"("convention":"functional")", R"("rule":"non-binary")",
          R"("verdict":"conditional_pass_wear")"})
        EXPECT_NE(stored.find(code), std::string::npos) << code;
}

// Keys that are missing keep their default values. Only the version cannot be left out, as the "no
// version" case of the next test shows.
TEST(CertificateJson, OlderContentReadsWithDefaults) {
    const auto back = fromJson(R"({"version":1,"number":"TC-2027-0001","customer":"某厂"})");
    ASSERT_TRUE(std::holds_alternative<CertificateContent>(back));
    const CertificateContent& c = std::get<CertificateContent>(back);
    EXPECT_EQ(c.number, "TC-2027-0001");
    EXPECT_EQ(c.customer, "某厂");
    EXPECT_TRUE(c.results.budget.empty());
    EXPECT_FALSE(c.approval);
}

TEST(CertificateJson, RefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        std::string_view json;
        std::string_view message; // the start of the message
    };
    // Messages name the faulty field by its path from the root, with array indexes counted from 0:
    // /standards/0/convention is the convention of the first standard. A newer version is refused
    // outright instead of being read in part.
    const Case cases[] = {
        {"not JSON", "{\"version\":1,", "证书内容不是有效的 JSON："},
        {"not an object", "[1]", "证书内容的字段 / 无效"},
        {"no version", "{}", "证书内容的字段 /version 无效"},
        {"newer version", R"({"version":2})", "证书内容的版本 2 高于本程序能读的版本"},
        {"number of a wrong type", R"({"version":1,"number":12})", "证书内容的字段 /number 无效"},
        {"unknown verdict", R"({"version":1,"decision":{"verdict":"fine"}})",
         "证书内容的字段 /decision/verdict 无效"},
        {"unknown decision rule", R"({"version":1,"decision":{"rule":"lenient"}})",
         "证书内容的字段 /decision/rule 无效"},
        {"unknown wire convention", R"({"version":1,"standards":[{"convention":"zero"}]})",
         "证书内容的字段 /standards/0/convention 无效"},
        {"unknown budget line", R"({"version":1,"results":{"budget":[{"quantity":"x"}]}})",
         "证书内容的字段 /results/budget/0/quantity 无效"},
        {"standard not an object", R"({"version":1,"standards":[3]})",
         "证书内容的字段 /standards/0 无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto back = fromJson(c.json);
        ASSERT_TRUE(std::holds_alternative<std::string>(back));
        EXPECT_EQ(std::get<std::string>(back).rfind(c.message, 0), 0U)
            << std::get<std::string>(back);
    }
}

} // namespace
} // namespace threadreport
