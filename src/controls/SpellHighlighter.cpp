#include "controls/SpellHighlighter.h"

#include <QFile>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextDocument>

#include "texts/Texts.h"

#ifdef PACTILO_HAVE_HUNSPELL
#include <hunspell/hunspell.h>

namespace {

// Underlines the words that the dictionary of the user's language does not know.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    SpellHighlighter(Hunhandle *dictionary, QTextDocument *document)
        : QSyntaxHighlighter(document), m_dictionary(dictionary) {
        const QByteArray encoding = QByteArray(Hunspell_get_dic_encoding(dictionary)).toUpper();
        m_latin1 = encoding.startsWith("ISO8859-1") || encoding.startsWith("ISO-8859-1");
        m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_format.setUnderlineColor(Qt::red);
    }
    ~SpellHighlighter() override { Hunspell_destroy(m_dictionary); }

    // The dictionary of the language, or nullptr when it is not installed.
    static Hunhandle *open(const QString &language) {
        const QString name =
            language == QLatin1String("de") ? QStringLiteral("de_DE") : QStringLiteral("en_US");
        const QString base = QStringLiteral("/usr/share/hunspell/") + name;
        if (!QFile::exists(base + QStringLiteral(".aff")) ||
            !QFile::exists(base + QStringLiteral(".dic")))
            return nullptr;
        return Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                               QFile::encodeName(base + QStringLiteral(".dic")).constData());
    }

protected:
    void highlightBlock(const QString &text) override {
        static const QRegularExpression word(QStringLiteral("[\\p{L}][\\p{L}']*"));
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString found = match.captured();
            const QByteArray bytes = m_latin1 ? found.toLatin1() : found.toUtf8();
            if (!Hunspell_spell(m_dictionary, bytes.constData()))
                setFormat(int(match.capturedStart()), int(match.capturedLength()), m_format);
        }
    }

private:
    Hunhandle *m_dictionary;
    bool m_latin1 = false;
    QTextCharFormat m_format;
};

}  // namespace
#endif

void addSpellCheck(QTextDocument *document) {
#ifdef PACTILO_HAVE_HUNSPELL
    if (Hunhandle *dictionary = SpellHighlighter::open(Texts::userLanguage()))
        new SpellHighlighter(dictionary, document);
#else
    (void)document;
#endif
}
