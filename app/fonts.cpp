#include "app/fonts.h"

#include "app/window_layout.h"

#include <QApplication>
#include <QByteArray>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace threadcalc {

namespace {

bool loadEmbeddedFont() {
    const QResource resource(QStringLiteral(":/fonts/threadcalc-song.ttf"));
    if (!resource.isValid()) {
        qWarning("thread-calc: the embedded font is missing");
        return false;
    }
    // Stored uncompressed, the font is used where the program holds it, with no copy.
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                      static_cast<qsizetype>(resource.size()))
            : resource.uncompressedData();
    if (QFontDatabase::addApplicationFontFromData(data) == -1) {
        qWarning("thread-calc: the embedded font cannot be loaded");
        return false;
    }
    return true;
}

bool embeddedFontLoaded() {
    static const bool loaded = [] {
        // In order of preference; Qt takes the first one that is installed.
        const QStringList songStyle = {
            QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("Source Han Serif SC"),
            QStringLiteral("Source Han Serif CN"), QStringLiteral("Noto Serif CJK TC"),
            QStringLiteral("Noto Serif CJK JP"),   QStringLiteral("AR PL UMing CN"),
            QStringLiteral("AR PL SungtiL GB"),    QStringLiteral("AR PL New Sung"),
        };
        const bool ok = loadEmbeddedFont();
        QStringList substitutes = songStyle;
        if (ok) {
            substitutes.prepend(kWindowFontFamily);
            // Message boxes, menus and tooltips are windows of their own and take the
            // application's font, not the window's: they show the embedded font too, at the
            // platform's size.
            QFont applicationFont = QApplication::font();
            applicationFont.setFamilies({kWindowFontFamily});
            QApplication::setFont(applicationFont);
        }
        // insertSubstitutions adds only the names not yet in the list.
        QFont::insertSubstitutions(QStringLiteral("宋体"), substitutes);
        QFont::insertSubstitutions(QStringLiteral("SimSun"), substitutes);
        return ok;
    }();
    return loaded;
}

} // namespace

void registerSongStyleFonts() {
    embeddedFontLoaded();
}

QString windowFontFamily() {
    if (embeddedFontLoaded())
        return kWindowFontFamily;
    return QString::fromUtf8(kDesignFontFamily.data(),
                             static_cast<qsizetype>(kDesignFontFamily.size()));
}

} // namespace threadcalc
