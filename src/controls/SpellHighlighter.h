#pragma once

class QTextDocument;

// Underlines, in the document, the words that the dictionary of the user's language does not
// know; nothing where no dictionary is installed.
void addSpellCheck(QTextDocument *document);
