// The calculator's start-up as thread-calc runs it (app/main.cpp), ending after the first paint.
// Built a second time with THEN_SYSTEM_FONTS, it also loads the system's fonts, which the window
// does right after its first paint, before it ends.

#include "quit_after_first_paint.h"

#include "app/common/fonts.h"
#include "app/common/qt_translation.h"
#include "app/sheet/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    threadcalc::gui::registerSongStyleFonts();
    threadcalc::gui::installQtTranslation();
    threadcalc::gui::MainWindow window;
#ifdef THEN_SYSTEM_FONTS
    bench::QuitAfterFirstPaint quit(window.page(), [] { threadcalc::gui::loadSystemFonts(); });
#else
    bench::QuitAfterFirstPaint quit(window.page());
#endif
    window.show();
    return application.exec();
}
