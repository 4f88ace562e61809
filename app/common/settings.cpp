#include "app/common/settings.h"

#include <QLineEdit>

namespace threadcalc::gui {

void rememberTyped(QLineEdit& box, const QString& key) {
    box.setText(programSettings().value(key).toString().left(box.maxLength()));
    QObject::connect(&box, &QLineEdit::textChanged, &box, [key](const QString& text) {
        QSettings settings = programSettings();
        if (text.isEmpty())
            settings.remove(key);
        else
            settings.setValue(key, text);
    });
}

} // namespace threadcalc::gui
