#include "controls/SpellHighlighter.h"

#include <QFile>
#include <QFutureWatcher>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <utility>

#include "texts/Texts.h"

#ifdef PACTILO_HAVE_HUNSPELL
#include <hunspell/hunspell.h>

#include "platform/OnUseLibrary.h"

namespace {

// hunspell is opened with the first dictionary, after the main window's first frame.
// clang-format off
#define PACTILO_HUNSPELL_FUNCTIONS(X) \
    X(Hunspell_create) \
    X(Hunspell_destroy) \
    X(Hunspell_spell) \
    X(Hunspell_get_dic_encoding)
// clang-format on

PACTILO_ON_USE_LIBRARY(HunspellLibrary, PACTILO_HUNSPELL_FUNCTIONS, PACTILO_HUNSPELL_SONAME);

// Kept to the very end: the shared dictionary is destroyed with the program's statics.
const HunspellLibrary &hunspell() {
    static const HunspellLibrary *const functions = new HunspellLibrary;
    return *functions;
}

// The dictionary of the language, or nullptr when it or hunspell is not installed.
Hunhandle *openDictionary(const QString &language) {
    const QString name =
        language == QLatin1String("de") ? QStringLiteral("de_DE") : QStringLiteral("en_US");
    const QString base = QStringLiteral("/usr/share/hunspell/") + name;
    if (!QFile::exists(base + QStringLiteral(".aff")) ||
        !QFile::exists(base + QStringLiteral(".dic")))
        return nullptr;
    if (!hunspell().error.isEmpty())
        return nullptr;
    return hunspell().Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                      QFile::encodeName(base + QStringLiteral(".dic")).constData());
}

// One dictionary for every checked document. Loading it takes a noticeable part of a second
// (more for German), so it loads on a worker thread and no window waits for it; it stays until
// the program ends.
class SharedDictionary {
public:
    static SharedDictionary &instance() {
        static SharedDictionary dictionary;
        return dictionary;
    }
    ~SharedDictionary() {
        if (m_loading.isValid() && m_loading.isFinished() && m_loading.result())
            hunspell().Hunspell_destroy(m_loading.result());
    }
    QFuture<Hunhandle *> loading() {
        if (!m_loading.isValid())
            m_loading = QtConcurrent::run(openDictionary, Texts::userLanguage());
        return m_loading;
    }
    // While held, documents wait here and nothing loads.
    bool held() const { return m_held; }
    void hold() {
        if (!m_loading.isValid())
            m_held = true;
    }
    void wait(QTextDocument *document) { m_waiting.append(document); }
    QList<QPointer<QTextDocument>> release() {
        m_held = false;
        return std::exchange(m_waiting, {});
    }

private:
    QFuture<Hunhandle *> m_loading;
    bool m_held = false;
    QList<QPointer<QTextDocument>> m_waiting;
};

// Underlines the words that the dictionary does not know.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    SpellHighlighter(Hunhandle *dictionary, QTextDocument *document)
        : QSyntaxHighlighter(document), m_dictionary(dictionary) {
        const QByteArray encoding =
            QByteArray(hunspell().Hunspell_get_dic_encoding(dictionary)).toUpper();
        m_latin1 = encoding.startsWith("ISO8859-1") || encoding.startsWith("ISO-8859-1");
        m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_format.setUnderlineColor(Qt::red);
    }

protected:
    void highlightBlock(const QString &text) override {
        static const QRegularExpression word(QStringLiteral("[\\p{L}][\\p{L}']*"));
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString found = match.captured();
            const QByteArray bytes = m_latin1 ? found.toLatin1() : found.toUtf8();
            if (!hunspell().Hunspell_spell(m_dictionary, bytes.constData()))
                setFormat(int(match.capturedStart()), int(match.capturedLength()), m_format);
        }
    }

private:
    Hunhandle *m_dictionary;
    bool m_latin1 = false;
    QTextCharFormat m_format;
};

void attach(Hunhandle *dictionary, QTextDocument *document) {
    if (dictionary)
        new SpellHighlighter(dictionary, document);
}

}  // namespace
#endif

void addSpellCheck(QTextDocument *document) {
#ifdef PACTILO_HAVE_HUNSPELL
    if (SharedDictionary::instance().held()) {
        SharedDictionary::instance().wait(document);
        return;
    }
    const QFuture<Hunhandle *> loading = SharedDictionary::instance().loading();
    if (loading.isFinished()) {
        attach(loading.result(), document);
        return;
    }
    // The highlighter comes once the dictionary is there; it then checks the text already typed.
    auto *watcher = new QFutureWatcher<Hunhandle *>(document);
    QObject::connect(watcher, &QFutureWatcherBase::finished, document, [watcher, document] {
        attach(watcher->result(), document);
        watcher->deleteLater();
    });
    watcher->setFuture(loading);
#else
    (void)document;
#endif
}

void holdSpellDictionary() {
#ifdef PACTILO_HAVE_HUNSPELL
    SharedDictionary::instance().hold();
#endif
}

void releaseSpellDictionary() {
#ifdef PACTILO_HAVE_HUNSPELL
    for (const QPointer<QTextDocument> &document : SharedDictionary::instance().release())
        if (document)
            addSpellCheck(document);
#endif
}

void onTextChange(QPlainTextEdit *area, QObject *context, std::function<void()> changed) {
    // A highlighter's formats reach the area as a change of its contents; only the text tells.
    auto last = std::make_shared<QString>(area->toPlainText());
    QObject::connect(area, &QPlainTextEdit::textChanged, context,
                     [area, last, changed = std::move(changed)] {
                         QString text = area->toPlainText();
                         if (text == *last)
                             return;
                         *last = std::move(text);
                         changed();
                     });
}
