#include "app/common/fonts.h"

#include "app/common/qt_text.h"
#include "app/sheet/window_layout.h"

#include <QApplication>
#include <QByteArray>
#include <QDebug>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QResource>
#include <QStringList>
#include <QWidget>

#include <fontconfig/fontconfig.h>

namespace threadcalc::gui {

namespace {

QByteArray embeddedFontData(const QString& path = QStringLiteral(":/fonts/threadcalc-song.ttf")) {
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    // Stored uncompressed, the font is used where the program holds it, with no copy.
    return resource.compressionAlgorithm() == QResource::NoCompression
               ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                         static_cast<qsizetype>(resource.size()))
               : resource.uncompressedData();
}

// The id Qt gave the embedded font, -1 while it is not loaded.
int embeddedFontId = -1;

bool loadEmbeddedFont() {
    const QByteArray data = embeddedFontData();
    if (data.isEmpty()) {
        qWarning("thread-calc: the embedded font is missing");
        return false;
    }
    embeddedFontId = QFontDatabase::addApplicationFontFromData(data);
    if (embeddedFontId == -1) {
        qWarning("thread-calc: the embedded font cannot be loaded");
        return false;
    }
    return true;
}

bool systemFontsLoaded = false;

// Until the system's fonts are loaded, fontconfig has a configuration without fonts. Reading
// the system's configuration (its XML files and the cache of every installed font) and listing
// its fonts take more than a third of the window's start-up, and the window needs none of them
// to show its own texts.
void startWithoutSystemFonts() {
    FcConfig* empty = FcConfigCreate();
    // Should fontconfig fail here, the system's configuration stays the one in use.
    systemFontsLoaded = empty == nullptr || !FcConfigSetCurrent(empty);
    if (empty == nullptr)
        return;
    // The current configuration holds a reference of its own.
    FcConfigDestroy(empty);
}

// The installed Song-style CJK fonts, in order of preference; Qt takes the first one that is
// installed.
const QStringList& songStyleFamilies() {
    static const QStringList families = {
        QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("Source Han Serif SC"),
        QStringLiteral("Source Han Serif CN"), QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Serif CJK JP"),   QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL SungtiL GB"),    QStringLiteral("AR PL New Sung"),
    };
    return families;
}

bool embeddedFontLoaded() {
    static const bool loaded = [] {
        const QStringList& songStyle = songStyleFamilies();
        startWithoutSystemFonts();
        const bool ok = loadEmbeddedFont();
        // Without it the window's texts need the system's fonts from the first picture on.
        if (!ok)
            loadSystemFonts();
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
        QFont::insertSubstitutions(qtText(kDesignFontFamily), substitutes);
        QFont::insertSubstitutions(QStringLiteral("SimSun"), substitutes);
        return ok;
    }();
    return loaded;
}

// Loads the system's fonts once the window it watches has painted itself the first time.
class AfterFirstPaint final : public QObject {
    Q_OBJECT

public:
    explicit AfterFirstPaint(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the first picture is finished and shown first.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { loadSystemFonts(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void registerSongStyleFonts() {
    embeddedFontLoaded();
}

void loadSystemFonts() {
    if (systemFontsLoaded)
        return;
    systemFontsLoaded = true;
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (system == nullptr || !FcConfigSetCurrent(system)) {
        qWarning("thread-calc: the system's font configuration cannot be read");
        if (system != nullptr)
            FcConfigDestroy(system);
        return;
    }
    FcConfigDestroy(system);
    // Qt lists the fonts of the current configuration once, when it first needs a font. Loading
    // the embedded font again makes it forget that list and its fonts, and list the system's
    // fonts with the embedded one the next time; every widget then finds its font again.
    if (embeddedFontId != -1) {
        QFontDatabase::removeApplicationFont(embeddedFontId);
        embeddedFontId = QFontDatabase::addApplicationFontFromData(embeddedFontData());
        if (embeddedFontId == -1)
            qWarning("thread-calc: the embedded font cannot be loaded again");
    }
    // Nothing needs painting again: every text shown so far is the window's own, in the
    // embedded font; the next paint of each widget finds the fonts again by itself.
}

void loadSystemFontsAfterFirstPaint(QWidget& window) {
    if (!systemFontsLoaded)
        new AfterFirstPaint(window);
}

qreal emPixels(const QWidget& widget) {
    return QFontInfo(widget.font()).pointSizeF() * widget.logicalDpiY() / 72.0;
}

QFont typedTextFont(QFont font) {
    static const bool textFontLoaded = [] {
        embeddedFontLoaded();
        // After the system's fonts, whose loading makes Qt list its fonts again.
        loadSystemFonts();
        const QByteArray data =
            embeddedFontData(QStringLiteral(":/fonts/threadcalc-song-text.ttf"));
        if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) == -1) {
            qWarning("thread-calc: the embedded font of shared glyphs cannot be loaded");
            return false;
        }
        return true;
    }();
    QStringList families{windowFontFamily()};
    if (textFontLoaded)
        families << kTextFontFamily;
    families << songStyleFamilies();
    font.setFamilies(families);
    return font;
}

QString windowFontFamily() {
    if (embeddedFontLoaded())
        return kWindowFontFamily;
    return qtText(kDesignFontFamily);
}

} // namespace threadcalc::gui

#include "fonts.moc"
