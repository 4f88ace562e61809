// thread-calc-render-icon: writes the window's plug gauge icon as PNG files for the desktop's
// icon theme, one per size, so that the menu shows the same picture as the window.
//
//   thread-calc-render-icon DIR NAME SIZE...   writes DIR/SIZExSIZE/apps/NAME.png for each SIZE

#include "app/common/window_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: thread-calc-render-icon DIR NAME SIZE...\n", stderr);
        return 2;
    }
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QIcon icon = threadcalc::gui::plugGaugeIcon();
    for (int i = 3; i < argc; ++i) {
        const std::string_view text(argv[i]);
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > 1024) {
            std::fprintf(stderr, "thread-calc-render-icon: size %s is not a number of pixels\n",
                         argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        painter.end();

        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        const QString file = folder + '/' + name + ".png";
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "thread-calc-render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
