#pragma once

#include <functional>

class QObject;
class QPlainTextEdit;
class QTextDocument;

// Underlines, in the document, the words that the dictionary of the user's language does not
// know; nothing where no dictionary is installed.
void addSpellCheck(QTextDocument *document);

// A start holds the dictionary back until its main window has shown its first frame: the
// documents added meanwhile wait for it, and the load begins at the release.
void holdSpellDictionary();
void releaseSpellDictionary();

// Calls `changed` after each change of the area's text, by the user or the program. The check
// only underlines: a change of formats alone, as when the dictionary arrives, calls nothing.
void onTextChange(QPlainTextEdit *area, QObject *context, std::function<void()> changed);
