#pragma once

// Qt's own texts in Chinese: the context menus of the boxes, the file, print and message dialogs.
// Every caption of the windows is Chinese, so Qt's Chinese translation (qtbase_zh_CN.qm, from
// Debian's qt6-translations-l10n, embedded in the program at build time) is loaded whatever the
// system's locale.

namespace threadcalc::gui {

// Installs the translation in the application, once. False when it cannot be loaded; Qt's texts
// then stay English.
bool installQtTranslation();

} // namespace threadcalc::gui
