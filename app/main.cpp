// thread-calc: the calculator's window.

#include "app/main_window.h"
#include "app/qt_translation.h"
#include "calc/exit_status.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "用法：thread-calc [选项]\n"
    "\n"
    "打开“米制普通内螺纹参数计算”窗口：输入公称直径、螺距、公差级别、公差带位置（H 或 G）\n"
    "和三针直径，点击“后计算”，窗口给出内螺纹的极限尺寸和攻丝要素，以及螺纹通规和止规的\n"
    "大径、中径、小径、公差、磨损尺寸和三针M值。计算结果可以复制（Ctrl+Shift+C）、\n"
    "另存为 PDF（Ctrl+S）和打印（Ctrl+P）；Ctrl+=、Ctrl+- 和 Ctrl+0 缩放窗口。\n"
    "\n"
    "选项：\n"
    "  -h, --help   显示本帮助并退出\n"
    "  --version    显示版本并退出\n"
    "Qt 的标准选项（如 -platform、-style）也可使用。\n"
    "\n"
    "手册：man thread-calc（中文：man -L zh_CN thread-calc）；\n"
    "同一计算的命令行程序：thread-sheet（man thread-sheet）。\n";

// Writes the text to the standard output. A full or closed output is a failure, said on the
// error stream (as thread-sheet does, with the same status).
int answer(const char* text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("thread-calc: 写入输出失败\n", stderr);
        return threadcalc::exitStatus({.ioFailed = true});
    }
    return threadcalc::exitStatus({});
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any Qt object exists, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--version")
            return answer("thread-calc " THREAD_CALC_VERSION "\n");
        if (argument == "--help" || argument == "-h")
            return answer(kUsage);
    }
    QApplication application(argc, argv);
    threadcalc::installQtTranslation();
    threadcalc::MainWindow window;
    window.show();
    return application.exec();
}
