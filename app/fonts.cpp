#include "app/fonts.h"

#include <QFont>
#include <QStringList>

namespace threadcalc {

void registerSongStyleFonts() {
    // In order of preference; Qt takes the first one that is installed.
    const QStringList songStyle = {
        QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("Source Han Serif SC"),
        QStringLiteral("Source Han Serif CN"), QStringLiteral("Noto Serif CJK TC"),
        QStringLiteral("Noto Serif CJK JP"),   QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL SungtiL GB"),    QStringLiteral("AR PL New Sung"),
    };
    // insertSubstitutions adds only the names not yet in the list.
    QFont::insertSubstitutions(QStringLiteral("宋体"), songStyle);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), songStyle);
}

} // namespace threadcalc
