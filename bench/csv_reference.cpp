// The reference of the batch benchmark: a bare C++ CSV reader and writer that does for each row
// what any batch must do at the least, and nothing of the calculation. It reads the file that
// bench/batch.sh times thread-sheet --batch on (a header line, then rows of plain cells without
// quotes), reads the diameter and the pitch of each row as numbers, and writes as many cells per
// row as the batch writes: the five input cells as they came, then a number with three decimals
// for each of the other output cells, made from the row's two numbers with std::to_chars.
//
//   csv-reference FILE > OUT.csv
//
// No calculation, no checks and no messages: what the batch takes beyond this is the work of the
// calculation and of its texts.

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// thread-sheet --batch writes 66 cells per row: the five inputs and 61 more.
constexpr int kInputCells = 5;
constexpr int kOutputCells = 66;

bool readAll(const char* path, std::string& text) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return true;
}

double numberOf(std::string_view cell) {
    double value = 0.0;
    std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return value;
}

} // namespace

int main(int argc, char** argv) {
    std::string text;
    if (argc != 2 || !readAll(argv[1], text)) {
        std::fprintf(stderr, "usage: csv-reference FILE\n");
        return 2;
    }
    std::string out;
    out.reserve(1 << 20);
    std::vector<std::string_view> cells;
    std::string_view rest = text;
    bool header = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (header) {
            header = false;
            for (int i = 0; i < kOutputCells; ++i)
                out += i == 0 ? "c0" : ",c" + std::to_string(i);
            out += '\n';
            continue;
        }
        cells.clear();
        while (true) {
            const std::size_t comma = line.find(',');
            cells.push_back(line.substr(0, comma));
            if (comma == std::string_view::npos)
                break;
            line.remove_prefix(comma + 1);
        }
        const double d = cells.empty() ? 0.0 : numberOf(cells[0]);
        const double P = cells.size() < 2 ? 0.0 : numberOf(cells[1]);
        for (int i = 0; i < kInputCells; ++i) {
            if (i > 0)
                out += ',';
            if (static_cast<std::size_t>(i) < cells.size())
                out += cells[static_cast<std::size_t>(i)];
        }
        for (int i = kInputCells; i < kOutputCells; ++i) {
            char cell[32];
            const double value = d - static_cast<double>(i) * P / 64.0;
            const auto written =
                std::to_chars(cell, cell + sizeof cell, value, std::chars_format::fixed, 3);
            out += ',';
            out.append(cell, written.ptr);
        }
        out += '\n';
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
