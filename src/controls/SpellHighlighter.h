#pragma once

class QTextDocument;

// Underlines, in the document, the words that the dictionary of the user's language does not
// know; nothing where no dictionary is installed.
void addSpellCheck(QTextDocument *document);

// A start holds the dictionary back until its main window has shown its first frame: the
// documents added meanwhile wait for it, and the load begins at the release.
void holdSpellDictionary();
void releaseSpellDictionary();
