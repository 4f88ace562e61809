// Fuzzes the tolerance-zone picture: any bytes as the readings of both gauges, drawn on the sheets
// of a few fixed runs, and the SVG written for it. The input splits at its first '|': the GO
// readings before it, the NOT GO readings after it, each split at line feeds and ';'. Its first
// line is the picture's title as well, and, when it reads "U=" and a number, gives U (half of it
// for NOT GO). The properties:
//   the description always ends (the fuzzer's timeout) and exists for every completed run;
//   every number in it is finite, and every axis runs downwards from its top to its bottom;
//   an overview mark per reading that is a number within the sheet's range, and every mark, bar
//   of U, zone and tick lies on the plot of its panel;
//   at most 15 ticks an axis, in order, at least a label's height apart, and a bounded number of
//   labels, none empty, each inside the picture, no two boxes overlapping;
//   the SVG is well-formed XML (one svg element, tags balanced, attributes quoted, entities
//   whole), valid UTF-8 without control characters but tabs, no "nan" or "inf" anywhere, and one
//   reading element per mark.

#include "calc/inspection.h"
#include "calc/thread_inputs.h"
#include "calc/zone_diagram.h"
#include "fuzz/fixed_runs.h"
#include "fuzz/oracle.h"
#include "report/zone_svg.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace threadcalc;
using fuzzoracle::require;

constexpr std::size_t kMostTicks = 15;
// The ticks of three axes, the limit labels, the captions, and room to spare; each reading adds a
// label in its gauge's view at most.
constexpr std::size_t kMostLabels = 3 * kMostTicks + 40;

const std::vector<CompletedRun>& runs() {
    static const std::vector<CompletedRun> made = fuzzoracle::completedRuns({
        ThreadInputs{"10", "1.5", "6", Position::H, "0.866"},
        ThreadInputs{"1", "0.2", "4", Position::G, "0.118"},
        ThreadInputs{"64", "6", "8", Position::G, "3.5"},
    });
    return made;
}

std::vector<std::string> readingsOf(std::string_view text) {
    std::vector<std::string> readings;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\n;", start);
        if (end == std::string_view::npos)
            end = text.size();
        readings.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return readings;
}

// The number of readings that the picture marks: number texts whose value the sheet can show.
std::size_t markable(const std::vector<std::string>& readings) {
    std::size_t n = 0;
    for (const std::string& text : readings) {
        const auto value = fuzzoracle::numberValue(text);
        n += value && withinReadingRange(*value) ? 1 : 0;
    }
    return n;
}

// A small strict XML reader for what the SVG writer may write: a declaration, then one element
// tree of start, end and empty tags with double-quoted attributes, text, and the five named
// entities and character references. Any other shape is a broken property.
class XmlCheck {
public:
    explicit XmlCheck(std::string_view text) : m_text(text) {}

    // The number of elements named `name` with the attribute `attribute`="value".
    std::size_t run(std::string_view name, std::string_view attribute, std::string_view value) {
        constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        require(m_text.substr(0, kDeclaration.size()) == kDeclaration, "SVG: XML declaration",
                m_text);
        m_pos = kDeclaration.size();
        std::vector<std::string_view> open;
        bool rootSeen = false;
        std::size_t matching = 0;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] != '<') {
                text(open.empty());
                continue;
            }
            ++m_pos;
            if (peek() == '/') {
                ++m_pos;
                const std::string_view closing = tagName();
                expect('>');
                require(!open.empty() && open.back() == closing, "SVG: end tags match", m_text);
                open.pop_back();
                continue;
            }
            require(!(rootSeen && open.empty()), "SVG: one root element", m_text);
            rootSeen = true;
            const std::string_view tag = tagName();
            if (open.empty())
                require(tag == "svg", "SVG: the root is svg", m_text);
            bool matches = false;
            std::vector<std::string_view> seen;
            for (;;) {
                const bool blank = skipBlanks();
                if (peek() == '/' || peek() == '>')
                    break;
                require(blank, "SVG: blanks between attributes", m_text);
                const std::string_view attr = tagName();
                for (std::string_view other : seen)
                    require(other != attr, "SVG: no attribute twice", m_text);
                seen.push_back(attr);
                expect('=');
                expect('"');
                const std::size_t start = m_pos;
                while (peek() != '"') {
                    require(peek() != '<', "SVG: no '<' in an attribute", m_text);
                    if (peek() == '&')
                        entity();
                    else
                        ++m_pos;
                }
                const std::string_view v = m_text.substr(start, m_pos - start);
                expect('"');
                numbersOnly(attr, v);
                matches = matches || (tag == name && attr == attribute && v == value);
            }
            matching += matches ? 1 : 0;
            if (peek() == '/') {
                ++m_pos;
                expect('>');
            } else {
                expect('>');
                open.push_back(tag);
            }
        }
        require(rootSeen && open.empty(), "SVG: every element closed", m_text);
        return matching;
    }

private:
    char peek() const {
        require(m_pos < m_text.size(), "SVG: complete", m_text);
        return m_text[m_pos];
    }
    void expect(char c) {
        require(peek() == c, "SVG: well-formed tag", m_text.substr(0, m_pos + 1));
        ++m_pos;
    }
    bool skipBlanks() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n'))
            ++m_pos;
        return m_pos > start;
    }
    std::string_view tagName() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_';
            if (!nameChar)
                break;
            ++m_pos;
        }
        require(m_pos > start, "SVG: a name", m_text.substr(0, m_pos + 1));
        return m_text.substr(start, m_pos - start);
    }
    void entity() {
        const std::size_t end = m_text.find(';', m_pos);
        require(end != std::string_view::npos && end - m_pos < 10, "SVG: entities end", m_text);
        const std::string_view e = m_text.substr(m_pos + 1, end - m_pos - 1);
        const bool named = e == "amp" || e == "lt" || e == "gt" || e == "quot" || e == "apos";
        const bool reference = e.size() > 1 && e[0] == '#' &&
                               e.find_first_not_of("0123456789", 1) == std::string_view::npos;
        require(named || reference, "SVG: known entities only", e);
        m_pos = end + 1;
    }
    // A plain decimal, as every coordinate and micrometre value is written: no exponent, no
    // "nan" or "inf".
    static bool plainNumber(std::string_view t) {
        if (!t.empty() && t[0] == '-')
            t.remove_prefix(1);
        const std::size_t point = t.find('.');
        const std::string_view whole = t.substr(0, point);
        const std::string_view fraction =
            point == std::string_view::npos ? std::string_view("0") : t.substr(point + 1);
        const auto digits = [](std::string_view s) {
            return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
        };
        return digits(whole) && digits(fraction);
    }
    void numbersOnly(std::string_view attr, std::string_view value) const {
        static constexpr std::string_view kNumeric[] = {"x",
                                                        "y",
                                                        "x1",
                                                        "y1",
                                                        "x2",
                                                        "y2",
                                                        "width",
                                                        "height",
                                                        "font-size",
                                                        "data-um",
                                                        "data-lower-um",
                                                        "data-upper-um",
                                                        "stroke-width"};
        bool numeric = false;
        for (std::string_view name : kNumeric)
            numeric = numeric || attr == name;
        if (attr == "viewBox" || attr == "d") {
            // Numbers and path commands between blanks.
            std::size_t start = 0;
            while (start <= value.size()) {
                std::size_t end = value.find(' ', start);
                if (end == std::string_view::npos)
                    end = value.size();
                const std::string_view word = value.substr(start, end - start);
                require(plainNumber(word) ||
                            (attr == "d" && (word == "M" || word == "L" || word == "Z")),
                        "SVG: plain finite numbers in a list", value);
                start = end + 1;
            }
        } else if (numeric) {
            require(plainNumber(value), "SVG: a plain finite number", value);
        }
    }
    void text(bool outside) {
        while (m_pos < m_text.size() && m_text[m_pos] != '<') {
            const char c = m_text[m_pos];
            require(!outside || c == '\n' || c == ' ', "SVG: nothing outside the root", m_text);
            require(c != '>', "SVG: no '>' in text", m_text);
            if (c == '&')
                entity();
            else
                ++m_pos;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool overlap(const Label& a, const Label& b) {
    constexpr double kSlack = 1e-6;
    return a.left + kSlack < b.left + b.width && b.left + kSlack < a.left + a.width &&
           a.top + kSlack < b.top + b.height && b.top + kSlack < a.top + a.height;
}

void check(const ZoneDiagram& d, std::size_t marks, std::string_view title) {
    const auto finite = [](double v) { return std::isfinite(v); };
    for (double v : {d.width, d.height, d.fontSize, d.markSize})
        require(finite(v), "every number of the picture is finite");
    require(!d.panels.empty() && d.panels.size() <= 3, "an overview and at most a view per gauge");
    for (const ZonePanel& panel : d.panels) {
        for (double v : {panel.left, panel.right, panel.axisX, panel.plotTop, panel.plotBottom,
                         panel.topUm, panel.bottomUm, panel.gridLeft, panel.gridRight})
            require(finite(v), "every number of a panel is finite", panel.id);
        require(panel.topUm > panel.bottomUm && panel.plotBottom > panel.plotTop,
                "an axis runs from its top down to its bottom", panel.id);
        require(panel.ticksUm.size() <= kMostTicks, "at most 15 ticks an axis", panel.id);
        for (std::size_t i = 0; i < panel.ticksUm.size(); ++i) {
            const double y = panel.y(panel.ticksUm[i]);
            require(finite(y) && y >= panel.plotTop - 1e-6 && y <= panel.plotBottom + 1e-6,
                    "every tick lies on its plot", panel.id);
            if (i > 0)
                require(panel.y(panel.ticksUm[i - 1]) - y >= 13 - 1e-6,
                        "ticks ascend, a label's height apart", panel.id);
        }
    }
    const auto onPlot = [&d](std::size_t panel, double y) {
        const ZonePanel& p = d.panels[panel];
        return std::isfinite(y) && y >= p.plotTop - 1e-6 && y <= p.plotBottom + 1e-6;
    };
    for (const Zone& zone : d.zones) {
        require(zone.panel < d.panels.size(), "every zone is on a panel", zone.id);
        require(finite(zone.left) && finite(zone.right) && zone.left <= zone.right &&
                    finite(zone.lowerUm) && finite(zone.upperUm) && zone.lowerUm <= zone.upperUm,
                "every zone has a finite extent", zone.id);
        require(onPlot(zone.panel, zone.top) && onPlot(zone.panel, zone.bottom) &&
                    zone.top <= zone.bottom,
                "every zone lies on its plot", zone.id);
    }
    std::size_t inOverview = 0;
    for (const ReadingMark& mark : d.marks) {
        require(mark.panel < d.panels.size(), "every mark is on a panel");
        inOverview += mark.panel == 0 ? 1 : 0;
        for (double v : {mark.um, mark.x, mark.y, mark.barX, mark.barTop, mark.barBottom})
            require(finite(v), "every number of a mark is finite", mark.pitchDiameter);
        require(mark.x >= 0 && mark.x + d.markSize <= d.width + 1e-6,
                "every mark stands inside the picture", mark.pitchDiameter);
        require(onPlot(mark.panel, mark.y), "every mark lies on its plot", mark.pitchDiameter);
        if (mark.bar)
            require(onPlot(mark.panel, mark.barTop) && onPlot(mark.panel, mark.barBottom) &&
                        mark.barTop <= mark.barBottom,
                    "every bar of U lies on its plot", mark.pitchDiameter);
    }
    require(inOverview == marks, "the overview marks each reading the sheet can show",
            std::to_string(inOverview) + " marks for " + std::to_string(marks) + " readings");
    require(d.labels.size() <= kMostLabels + 2 * (marks + 1), "a bounded number of labels");
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        const Label& a = d.labels[i];
        for (double v : {a.anchorX, a.anchorY, a.leaderEndX, a.left, a.top, a.width, a.height})
            require(finite(v), "every label's place is finite", a.text);
        require(!a.text.empty() && fuzzoracle::validUtf8(a.text), "every label has a text", a.text);
        require(a.left >= -1e-6 && a.top >= -1e-6 && a.left + a.width <= d.width + 1e-6 &&
                    a.top + a.height <= d.height + 1e-6,
                "every label stands inside the picture", a.text);
        for (std::size_t k = 0; k < i; ++k)
            require(!overlap(a, d.labels[k]), "no two label boxes overlap",
                    a.text + " and " + d.labels[k].text);
    }

    const std::string svg = threadreport::zoneSvg(d, title);
    require(fuzzoracle::validUtf8(svg), "SVG: valid UTF-8", svg);
    for (char c : svg) {
        const auto b = static_cast<unsigned char>(c);
        // A tab is a character XML allows, and a title keeps it as the user typed it.
        require((b >= 0x20 && b != 0x7F) || c == '\n' || c == '\t', "SVG: no control characters",
                svg);
    }
    XmlCheck xml(svg);
    require(xml.run("g", "class", "reading") == d.marks.size(), "SVG: one reading per mark", svg);
}

// U from the input's first line when it reads "U=" and a number of no sign (any size), else 0.
double uncertaintyOf(std::string_view firstLine) {
    if (firstLine.substr(0, 2) != "U=")
        return 0.0;
    const auto value = fuzzoracle::numberValue(firstLine.substr(2));
    return value && *value >= 0 ? *value : 0.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t bar = input.find('|');
    const std::vector<std::string> go = readingsOf(input.substr(0, bar));
    const std::vector<std::string> notGo = bar == std::string_view::npos
                                               ? std::vector<std::string>{}
                                               : readingsOf(input.substr(bar + 1));
    const std::string_view title = input.substr(0, input.find('\n'));
    const double U = uncertaintyOf(title);
    const std::size_t marks = markable(go) + markable(notGo);
    for (const CompletedRun& run : runs()) {
        const auto diagram = zoneDiagram(run.sheet, {go, notGo, U, U / 2});
        require(diagram.has_value(), "a completed run has its picture", run.inputs.diameter);
        check(*diagram, marks, title);
    }
    return 0;
}
