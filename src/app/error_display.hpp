#pragma once
// The error box: what it says about an error and how it is shown.

#include <QString>
#include <exception>

class QWidget;

namespace rozuduzod {

struct LocaleValues;

// The box's text for an error: its message, decoded from Shift-JIS, with the full stop the
// display adds. Errors from outside the program's own (the library's) keep their own words.
QString ErrorText(const std::exception_ptr& error);

// Shows a box with the stop icon and one OK button, modal for the whole application, and makes
// the window that was active before active again when it closes. The box belongs to `owner`, the
// main window (none before there is one), which the desktop keeps it above; it has no minimise or
// maximise button and is wide enough for its caption in a title bar.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);

// As ShowErrorBox, with the warning icon: for what the user should know before going on.
void ShowWarningBox(QWidget* owner, const QString& caption, const QString& text);

// A locale the user's settings name that could not be loaded is told, with its name, in a warning
// box of its own, shown before the main window: the day names and the decimal separator the
// window uses are then the fallbacks. Nothing is shown for a locale that was loaded.
void TellUnavailableLocale(const QString& caption, const LocaleValues& locale);

}  // namespace rozuduzod
