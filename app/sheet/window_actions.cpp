/*
 * Builds the window's actions through one helper that both parents each action to the window and
 * adds it there. That second registration is what makes the shortcut work and the menu entry
 * appear.
 */
#include "app/sheet/window_actions.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace threadcalc::gui {

namespace {

QAction* addAction(QWidget& window, const char* name, const QString& text,
                   const QKeySequence& shortcut) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QLatin1String(name));
    // The shortcut keeps Qt's default window context, so it fires whichever child widget has the
    // focus.
    action->setShortcut(shortcut);
    action->setShortcutVisibleInContextMenu(true);
    window.addAction(action);
    return action;
}

} // namespace

WindowActions addWindowActions(QWidget& window) {
    WindowActions actions;
    actions.copySheet = addAction(window, "copySheet", qtText(caption::kCopySheet),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actions.savePdf =
        addAction(window, "savePdf", qtText(caption::kSavePdf), QKeySequence(Qt::CTRL | Qt::Key_S));
    actions.print = addAction(window, "printWindow", qtText(caption::kPrintAction),
                              QKeySequence(Qt::CTRL | Qt::Key_P));
    actions.inspect = addAction(window, "openInspection", qtText(caption::kInspectionAction),
                                QKeySequence(Qt::CTRL | Qt::Key_I));
    actions.openRegister = addAction(window, "openRegister", qtText(caption::kOpenRegister),
                                     QKeySequence(Qt::CTRL | Qt::Key_R));
    // Under this policy Qt builds the menu from the window's action list, so the order of the
    // calls above is the menu's order.
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    return actions;
}

} // namespace threadcalc::gui
