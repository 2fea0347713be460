#pragma once
// Every message box of the windows goes through here, so that the widget
// tests can answer a box or fail at once on one they did not expect.
// Texts are plain text (some come from the network). Titles are the program's title; buttons read in Russian once qtbase_ru
// is loaded.

#include <QString>

#include <functional>

class QWidget;

namespace Boxes {

// Destructive: a question whose yes destroys or overwrites what the user
// stored (shown with the warning icon).
enum class tKind { Error, Warning, Question, Information, Destructive };

// A hook that replaces the boxes on screen (tests). It returns true for OK.
using tHook = std::function<bool(tKind kind, const QString& text)>;
void SetHook(tHook hook);

// A shutdown a signal asked for (a logout) cannot wait for a person: from
// now on every box is written to standard error instead, and a question is
// answered Cancel.
void SetSilent(bool silent);

// The standard error box.
void Error(QWidget* parent, const QString& text);
// A warning with only an OK button.
void Warning(QWidget* parent, const QString& text);
// An information box with only an OK button.
void Information(QWidget* parent, const QString& text);
// A question with OK and Cancel; true for OK. kind picks the icon.
bool AskOkCancel(QWidget* parent, const QString& text, tKind kind = tKind::Question);
// A question whose yes destroys or overwrites: the yes button reads `verb`
// ("Удалить"), and "Отмена" is the default and the Esc button, so a stray
// Enter or Space keeps the data. True for the verb.
bool AskDestructive(QWidget* parent, const QString& text, const QString& verb);

} // namespace Boxes
