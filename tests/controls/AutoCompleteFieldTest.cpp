/*
 * Types into two line edit classes that complete a text from a word list, and checks the text, the
 * selected proposal and the change marks sent to the window. Field puts one of the two classes
 * behind a common QLineEdit interface and connects it to a MarkRecorder, while type() turns a
 * script into key events. The global Module1::DataLoaded is set before each test and cleared after
 * it, because the contract name field ignores typing while it is false. The last test fills the
 * word lists from a real database through the global Module1::MyDB, which it sets and resets
 * itself.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest/QtTest>

#include "controls/TextFieldChangeVPartner.h"
#include "controls/tfChangeContractBezeichnung.h"
#include "core/Module1.h"
#include "support/TestSupport.h"

using Module1::AutoCompleteColumn;

namespace {

// Stands in for the window and keeps each mark in call order, so a test can check both how many
// arrived and that none was false. The other two overrides do nothing beyond satisfying the
// interface.
class MarkRecorder : public NameFieldHost {
public:
    void setContentsChanged(bool changed) override { marks << changed; }
    bool SaveVertrag() override { return true; }
    void UpdateTermin() override {}
    QList<bool> marks;
};

// Types a script: "\b" is Backspace, "\x7f" forward delete, anything else its character.
void type(QWidget *field, const QString &script) {
    for (const QChar c : script) {
        if (c == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (c == u'\x7f')
            QTest::keyClick(field, Qt::Key_Delete);
        else if (c.unicode() < 128)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Both completing classes behave alike while the contract name field's data is loaded.
struct Field {
    // The two classes are filled in separate branches because MyWin and Words are reached through
    // the concrete type. Any kind other than "partner" creates the contract name field.
    explicit Field(const QString &kind) {
        if (kind == QLatin1String("partner")) {
            auto *f = new TextFieldChangeVPartner;
            f->MyWin = &window;
            widget.reset(f);
            words = &f->Words;
        } else {
            auto *f = new tfChangeContractBezeichnung;
            f->MyWin = &window;
            widget.reset(f);
            words = &f->Words;
        }
    }
    QLineEdit *edit() const { return widget.get(); }
    // Declared before widget and so destroyed after it, which keeps the pointer in MyWin valid for
    // the widget's whole life.
    MarkRecorder window;
    std::unique_ptr<QLineEdit> widget;
    // Points into the object owned by widget, so a test can replace the word list without knowing
    // the class.
    QStringList *words = nullptr;
};

}  // namespace

class AutoCompleteFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row too, so no row inherits the flag
    // from the one before.
    void init() { Module1::DataLoaded = true; }
    void cleanup() { Module1::DataLoaded = false; }

    void completesWhatTheUserTypes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");  // -1: nothing selected
        QTest::addColumn<QString>("selected");
        // Both words share "ha", so the third letter decides: "ha" still proposes Haftpflicht, and
        // "hau" fits Hausrat alone.
        const QStringList insurances{"Haftpflicht", "Hausrat"};
        // BAU is also a prefix of the second word when case is ignored, which covers a complete
        // word that can still grow into a longer one.
        const QStringList building{"BAU", "bausparen"};
        struct Row {
            const char *name;
            QStringList words;
            const char *script;
            const char *text;
            int start;
            const char *selected;
        };
        // Expected texts follow from the whole script. In "hx" the h becomes "H" with "aftpflicht"
        // selected, then x replaces the selection, leaving "Hx" with the stored capital. In
        // "ha\b\b" the first Backspace removes just the proposal and the second the a, leaving
        // "H". Forward delete also removes the proposal, but completion runs again and brings it
        // back.
        const QList<Row> rows{
            {"one letter proposes the first word", insurances, "h", "Haftpflicht", 1, "aftpflicht"},
            {"a second letter keeps it", insurances, "ha", "Haftpflicht", 2, "ftpflicht"},
            {"a third letter moves on", insurances, "hau", "Hausrat", 3, "srat"},
            {"stored capitals replace typed ones", {"hausrat"}, "H", "hausrat", 1, "ausrat"},
            {"whole word apart from case", insurances, "HAUSRAT", "Hausrat", -1, ""},
            {"shorter word never proposed", {"Bau"}, "bauen", "Bauen", -1, ""},
            {"no match keeps the typing", insurances, "hx", "Hx", -1, ""},
            {"no words", {}, "ha", "ha", -1, ""},
            {"earlier word wins, capitals first", building, "ba", "BAU", 2, "U"},
            {"complete word leaves nothing selected", building, "bau", "BAU", -1, ""},
            {"then the longer word", building, "baus", "bausparen", 4, "paren"},
            {"backspace removes the proposal", insurances, "h\b", "H", -1, ""},
            {"backspace proposes nothing", insurances, "ha\b\b", "H", -1, ""},
            {"the next letter proposes again", insurances, "ha\b\ba", "Haftpflicht", 2,
             "ftpflicht"},
            {"forward delete leaves completion on", insurances, "haf\x7f", "Haftpflicht", 3,
             "tpflicht"},
            {"non-ASCII letters", {"Zürich"}, "zÜ", "Zürich", 2, "rich"},
        };
        // Each row runs for both classes, with the kind in front of the row name so that a failure
        // tells which class it came from.
        for (const char *kind : {"partner", "name"}) {
            for (const Row &row : rows)
                QTest::addRow("%s: %s", kind, row.name)
                    << QString::fromLatin1(kind) << row.words << QString::fromUtf8(row.script)
                    << QString::fromUtf8(row.text) << row.start << QString::fromUtf8(row.selected);
        }
    }
    void completesWhatTheUserTypes() {
        QFETCH(QString, kind);
        QFETCH(QStringList, words);
        QFETCH(QString, script);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(QString, selected);
        Field field(kind);
        *field.words = words;
        type(field.edit(), script);
        QCOMPARE(field.edit()->text(), text);
        QCOMPARE(field.edit()->selectionStart(), selectionStart);
        QCOMPARE(field.edit()->selectedText(), selected);
        // With nothing selected the cursor must stand at the end, or the next letter would land
        // inside the word.
        if (selected.isEmpty())
            QCOMPARE(field.edit()->cursorPosition(), int(text.size()));
        // Every edit marks the window changed; nothing ever clears the mark.
        QCOMPARE(field.window.marks.size(), int(script.size()));
        QVERIFY(!field.window.marks.contains(false));
    }

    // After h the field shows "Haftpflicht" with all but the first letter selected. The z matches
    // no word and overwrites that selection, so nothing of the proposal remains.
    void typingOnReplacesTheProposal() {
        Field field(QStringLiteral("partner"));
        *field.words = QStringList{QStringLiteral("Haftpflicht")};
        type(field.edit(), QStringLiteral("hz"));
        QCOMPARE(field.edit()->text(), QStringLiteral("Hz"));
    }

    // An empty text is a prefix of any word, so completing it would bring back Haftpflicht right
    // after the user cleared the field. The single mark comes from the Delete key; setText() adds
    // none.
    void emptyingMarksWithoutProposal() {
        Field field(QStringLiteral("partner"));
        *field.words = QStringList{QStringLiteral("Haftpflicht")};
        field.edit()->setText(QStringLiteral("H"));
        field.edit()->selectAll();
        QTest::keyClick(field.edit(), Qt::Key_Delete);
        QCOMPARE(field.edit()->text(), QString());
        QCOMPARE(field.window.marks, QList<bool>{true});
    }

    // What the window puts into a field is no edit: neither completed nor marked.
    void programValuesStayAsTheyAre_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("partner") << "partner";
        QTest::newRow("name") << "name";
    }
    // Completion would turn "b" into "BAU", and "bau" would take the capitals of the earlier word.
    // In QLineEdit, setText() emits textChanged but not textEdited, which is reserved for edits by
    // the user.
    void programValuesStayAsTheyAre() {
        QFETCH(QString, kind);
        Field field(kind);
        *field.words = QStringList{QStringLiteral("BAU"), QStringLiteral("bau")};
        field.edit()->setText(QStringLiteral("bau"));
        field.edit()->setText(QStringLiteral("b"));
        QCOMPARE(field.edit()->text(), QStringLiteral("b"));
        QVERIFY(field.window.marks.isEmpty());
    }

    // Pasting three characters is one edit and therefore gives one mark, unlike three typed
    // letters. The proposal starts behind the pasted part, at position 3.
    void pasteIsCompleted() {
        Field field(QStringLiteral("partner"));
        *field.words = QStringList{QStringLiteral("Haftpflicht")};
        QGuiApplication::clipboard()->setText(QStringLiteral("haf"));
        field.edit()->paste();
        QCOMPARE(field.edit()->text(), QStringLiteral("Haftpflicht"));
        QCOMPARE(field.edit()->selectedText(), QStringLiteral("tpflicht"));
        QCOMPARE(field.window.marks, QList<bool>{true});
    }

    void nameFieldIgnoresTypingWhileLoading() {
        // Overrides the value init() has just set; cleanup() leaves it false as well.
        Module1::DataLoaded = false;
        Field field(QStringLiteral("name"));
        *field.words = QStringList{QStringLiteral("Haftpflicht")};
        type(field.edit(), QStringLiteral("ha"));
        QCOMPARE(field.edit()->text(), QStringLiteral("ha"));
        QVERIFY(field.window.marks.isEmpty());
        // The partner fields do not depend on the flag.
        Field partner(QStringLiteral("partner"));
        *partner.words = *field.words;
        type(partner.edit(), QStringLiteral("ha"));
        QCOMPARE(partner.edit()->text(), QStringLiteral("Haftpflicht"));
    }

    // MyWin is not assigned here, so completion has to work with no window to notify.
    void aFieldWithoutWindowStillCompletes() {
        TextFieldChangeVPartner field;
        field.Words = QStringList{QStringLiteral("Hausrat")};
        type(&field, QStringLiteral("h"));
        QCOMPARE(field.text(), QStringLiteral("Hausrat"));
    }

    void wordsComeFromTheDatabaseOnce() {
        // Created before any database work so that messages raised along the way are collected
        // instead of waiting for a click.
        testsupport::DialogCatcher dialogs;
        auto db = std::make_shared<platform::Database>(testsupport::freshDir(QStringLiteral("db")) +
                                                       QStringLiteral("/contract.rsd"));
        QVERIFY(db->connect(true));
        QVERIFY(
            db->execute(QStringLiteral("CREATE TABLE vpartner (vpartner_id integer NOT NULL, vort "
                                       "TEXT, PRIMARY KEY(vpartner_id))")));
        QVERIFY(
            db->execute(QStringLiteral("CREATE TABLE vertrag (vID integer, vbezeichnung text)")));
        // Stored in the reverse of the expected order, so the comparison below shows that the
        // words arrive sorted, capitals first.
        QVERIFY(db->execute(
            QStringLiteral("INSERT INTO vpartner VALUES (1, 'bausparen'), (2, 'BAU')")));
        // The same name twice must give one word.
        QVERIFY(
            db->execute(QStringLiteral("INSERT INTO vertrag VALUES (1, 'Strom'), (2, 'Strom')")));
        // The Module1 functions take their connection from this global. The test keeps its own
        // reference so it can close and redirect the same object later.
        Module1::MyDB = db;

        TextFieldChangeVPartner city;
        Module1::MakeAutoComplete(&city, AutoCompleteColumn::vort);
        QCOMPARE(city.Words, (QStringList{QStringLiteral("BAU"), QStringLiteral("bausparen")}));
        tfChangeContractBezeichnung name;
        Module1::MakeAutoCompleteCName(&name, AutoCompleteColumn::vbezeichnung);
        QCOMPARE(name.Words, QStringList{QStringLiteral("Strom")});

        // Names stored later are not offered until the window opens anew.
        QVERIFY(db->execute(QStringLiteral("INSERT INTO vertrag VALUES (3, 'Wasser')")));
        // The unchanged "w" is meaningful because init() has set DataLoaded; with the flag off,
        // the field would not complete even a word it knows.
        MarkRecorder window;
        name.MyWin = &window;
        type(&name, QStringLiteral("w"));
        QCOMPARE(name.text(), QStringLiteral("w"));

        // A database that cannot be reached leaves the words as they were.
        db->close();
        db->setDatabaseFile(testsupport::freshDir(QStringLiteral("gone")) +
                            QStringLiteral("/missing/contract.rsd"));
        Module1::MakeAutoComplete(&city, AutoCompleteColumn::vort);
        QCOMPARE(city.Words.size(), 2);
        QCOMPARE(dialogs.messages.size(), 1);
        // Releases the global's reference so that later tests do not start with this database.
        Module1::MyDB.reset();
    }
};

// As the class is defined in a .cpp file, its moc output is included after the definition.
PACTILO_TEST_CLASS(AutoCompleteFieldTest)
#include "AutoCompleteFieldTest.moc"
