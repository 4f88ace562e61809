#pragma once

// The windows draw their texts with a font of their own, embedded in the program: the glyphs of
// Noto Serif CJK SC Regular that their captions, messages, menu and print texts use, under the
// family "ThreadCalc Song". It looks the same on every machine and loads much faster than a whole
// CJK font. The design's font "宋体" (SimSun), which Linux systems do not have, maps to it.

#include <QFont>
#include <QString>

class QWidget;

namespace threadcalc::gui {

// The family of the embedded font.
inline const QString kWindowFontFamily = QStringLiteral("ThreadCalc Song");

// Loads the embedded font, once, makes it the application's font (for message boxes, menus and
// tooltips), and maps "宋体" and "SimSun" to it and then to the Song-style CJK fonts that may be
// installed. MainWindow calls it before it makes any control; later calls do nothing.
//
// The embedded family itself gets no substitutes: Qt looks up the fallback fonts of a family
// with substitutes when it first loads it (a fontconfig sort of every installed font, a tenth of
// the window's start-up), but those of a family without them only when a text needs a character
// the font lacks. Typed or pasted text that the embedded font cannot show then falls back to the
// fonts fontconfig prefers for it.
void registerSongStyleFonts();

// The window's own texts need no font of the system's. registerSongStyleFonts starts with none
// of them (fontconfig has an empty configuration), which saves a third of the start-up; the
// system's fonts, for text that the embedded font lacks and for Qt's own dialogs, are loaded
// once the window is on the screen. loadSystemFonts loads them, once;
// loadSystemFontsAfterFirstPaint does so right after the window's first paint.
void loadSystemFonts();
void loadSystemFontsAfterFirstPaint(QWidget& window);

// The family of the embedded font for typed characters whose glyph the Song face shares with
// another character (a Kangxi radical and its ideograph), each on a glyph of its own.
inline const QString kTextFontFamily = QStringLiteral("ThreadCalc Song Text");

// `font` with the families for typed text, which may hold any character: the embedded font, the
// font of shared glyphs, then the installed Song-style CJK fonts. Typed text thus shows in the
// same Song face as the captions, and a PDF names every character as it was typed, since each
// glyph drawn is the glyph of one character only. Loads the system's fonts and the font of
// shared glyphs first, once.
QFont typedTextFont(QFont font);

// CJK fonts draw their ideographs in an em box whose top is 0.88 em above the baseline.
inline constexpr qreal kEmBoxAscent = 0.88;

// The em of the widget's font, in logical pixels.
qreal emPixels(const QWidget& widget);

// The family the window asks for: the embedded font's, or the design's "宋体" should it fail to
// load.
QString windowFontFamily();

} // namespace threadcalc::gui
