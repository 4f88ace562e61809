#include "app/common/qt_translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace threadcalc::gui {

bool installQtTranslation() {
    static const bool installed = [] {
        // The application owns it; stored uncompressed, it is read where the program holds it.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm")) ||
            !QCoreApplication::installTranslator(translator)) {
            qWarning("thread-calc: Qt's Chinese translation cannot be loaded");
            delete translator;
            return false;
        }
        return true;
    }();
    return installed;
}

} // namespace threadcalc::gui
