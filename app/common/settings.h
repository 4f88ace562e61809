#pragma once

// The program's settings: one file for the user, shared by the three windows. It holds what a user
// would otherwise set again at every start: each window's zoom, place and size, the uncertainty
// inputs and the inspection record's usual fields.

#include <QSettings>

class QLineEdit;

namespace threadcalc::gui {

inline QSettings programSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("thread-calc"),
                     QStringLiteral("thread-calc"));
}

// Writes a setting, or forgets it where `value` is null, on a thread of the settings' own: the
// file is written and flushed to the disk there, so that a window never waits for a busy disk.
// What is written is read back at once, from any thread, by programSettings(); the writes are
// finished when the application ends.
void writeSetting(const QString& key, const QVariant& value);

// Waits until every write given to writeSetting so far is done.
void waitForSettingsWrites();

// Fills the box with the text the settings remember under `key`, and remembers each text typed
// from then on; an emptied box is forgotten. The text is written when typing pauses, when the
// box's editing ends, and at the latest when the box is destroyed. For fields that stay the same
// from one record to the next and from one day to the next: who inspects, with what, in which lab.
void rememberTyped(QLineEdit& box, const QString& key);

} // namespace threadcalc::gui
