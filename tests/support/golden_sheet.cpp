/*
 * Turns golden sheets into maps of expected texts and compares them with what a calculation
 * produced. A sheet is read line by line, and its names decide whether a text becomes an input,
 * the standard, the message or an output field. Reading problems are collected in `errors` instead
 * of thrown, so a caller has to look there before relying on the maps.
 */
#include "tests/support/golden_sheet.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace threadcalc::golden {

std::filesystem::path goldenDirectory() {
    return GOLDEN_DIR;
}

std::vector<std::string> goldenSheetNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(goldenDirectory())) {
        if (entry.path().extension() == ".sheet")
            names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

GoldenSheet readGoldenSheet(const std::string& name) {
    GoldenSheet sheet;
    sheet.file = name;
    std::ifstream in(goldenDirectory() / name, std::ios::binary);
    if (!in)
        sheet.errors.push_back(name + ": cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The file is opened in binary mode, so a CRLF line still carries its carriage return
        // here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        // Just the first tab separates; later ones stay in the text.
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            sheet.errors.push_back(where + "no tab between name and text");
            continue;
        }
        const std::string key = line.substr(0, tab);
        const std::string text = line.substr(tab + 1);
        // A name that is known as a field but lies outside the outputs is reported too, by the
        // index check below. When a name is repeated, the last line wins.
        if (std::ranges::find(kInputNames, key) != std::end(kInputNames))
            sheet.inputs[key] = text;
        else if (key == "standard")
            sheet.standard = text;
        else if (key == "message")
            sheet.message = text;
        else if (const auto field = fieldFromName(key); field && index(*field) < kOutputCount)
            sheet.fields[key] = text;
        else
            sheet.errors.push_back(where + "\"" + key + "\" is no output field");
    }
    return sheet;
}

// Texts are compared character by character, so "10.34" does not match "10.340". For an output the
// sheet leaves out, `actual` is not called.
std::vector<std::string> fieldMismatches(const GoldenSheet& golden,
                                         const std::function<std::string(Field)>& actual) {
    std::vector<std::string> mismatches;
    for (Field field : kOutputFields) {
        const std::string name(fieldName(field));
        const auto expected = golden.fields.find(name);
        if (expected == golden.fields.end()) {
            mismatches.push_back(golden.file + ": the sheet does not list the field " + name);
            continue;
        }
        const std::string text = actual(field);
        if (text != expected->second)
            mismatches.push_back(golden.file + ": field " + name + " expected \"" +
                                 expected->second + "\", got \"" + text + "\"");
    }
    return mismatches;
}

// "M10x1.5.sheet" loses its last extension and becomes "M10x1_5". Files that differ just in
// punctuation would get the same name.
std::string testName(const std::string& file) {
    std::string id = file.substr(0, file.rfind('.'));
    for (char& c : id) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return id;
}

std::optional<ThreadInputs> inputsOf(const GoldenSheet& golden) {
    ThreadInputs inputs;
    // The pointers lead into `inputs`, so the loop below overwrites its defaults directly and
    // leaves the rest alone.
    const std::pair<const char*, std::string*> textInputs[] = {{"diameter", &inputs.diameter},
                                                               {"pitch", &inputs.pitch},
                                                               {"grade", &inputs.grade},
                                                               {"wire", &inputs.wire}};
    for (const auto& [name, text] : textInputs) {
        if (const auto given = golden.inputs.find(name); given != golden.inputs.end())
            *text = given->second;
    }
    if (const auto given = golden.inputs.find("position"); given != golden.inputs.end()) {
        const auto position = positionFromText(given->second);
        if (!position)
            return std::nullopt;
        inputs.position = *position;
    }
    return inputs;
}

} // namespace threadcalc::golden
