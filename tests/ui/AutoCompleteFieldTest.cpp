/*
 * Drives two completing line edits by key events and compares their text and selection after each
 * step. Typing a letter is expected to fill in the first word of the list that starts with the
 * typed text and to select the added tail, so that the next key replaces it; deleting and
 * programmatic changes must not complete. The first two tests set the word list by hand, the last
 * one fills it from tables it creates. That last test hands its database over through the shared
 * Module1::MyDB, which must be set before the lookups and is reset at the end.
 */
#include <QtTest/QtTest>

#include "controls/AutoCompleteFields.h"
#include "core/Module1.h"
#include "support/TestSupport.h"

using Module1::AutoCompleteColumn;

namespace {
// QTest::keyClicks takes ASCII only; other characters arrive as key events with their text.
void type(QWidget *widget, const QString &text) {
    // Keys go in one at a time, as the field completes between them. For "zü" the z (122) is a
    // plain key click, while ü (252) is sent with an unknown key code and only its text.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
}  // namespace

// Qt Test runs the private slots as tests and calls a test once per row of the slot with the same
// name plus _data. Q_OBJECT inside a .cpp file needs the .moc include at the end.
class AutoCompleteFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completesWhileTyping_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        const QStringList cities{"Berlin", "Bonn", "Bonnstrasse", "Zürich"};
        // Matching ignores case and the word's own spelling wins: the typed z turns into Z, and
        // the five characters after it are selected.
        QTest::newRow("one letter") << cities << "z"
                                    << "Zürich"
                                    << "ürich";
        QTest::newRow("upper case typed") << cities << "BE"
                                          << "Berlin"
                                          << "rlin";
        // "b" brings Berlin and "bo" brings Bonn; at "bonn" the word is complete, so nothing is
        // selected and the longer Bonnstrasse is not offered.
        QTest::newRow("first word in list order") << cities << "bonn"
                                                  << "Bonn"
                                                  << "";
        QTest::newRow("list order, not length") << QStringList{"Bonnstrasse", "Bonn"} << "bon"
                                                << "Bonnstrasse"
                                                << "nstrasse";
        // "b" gives "Berlin" with "erlin" selected. The x replaces that selection, which leaves
        // "Bx": no word matches, but the capital B stays.
        QTest::newRow("no match keeps the completed case") << cities << "bx"
                                                           << "Bx"
                                                           << "";
        QTest::newRow("non-ASCII") << cities << "zü"
                                   << "Zürich"
                                   << "rich";
        QTest::newRow("no words") << QStringList{} << "be"
                                  << "be"
                                  << "";
    }
    void completesWhileTyping() {
        QFETCH(QStringList, words);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        TextFieldChangeVPartner field;
        field.Words = words;
        // The two encodings agree only for pure ASCII: "zü" takes two bytes in Latin-1 and three
        // in UTF-8, so it goes through type().
        if (typed.toLatin1() == typed.toUtf8())
            QTest::keyClicks(&field, typed);
        else
            type(&field, typed);
        QCOMPARE(field.text(), text);
        QCOMPARE(field.selectedText(), selected);
    }

    void deletingAndSettingDoNotComplete() {
        tfChangeContractBezeichnung field;
        field.Words = QStringList{QStringLiteral("Hausrat"), QStringLiteral("Haftpflicht")};
        QTest::keyClicks(&field, QStringLiteral("ha"));
        QCOMPARE(field.text(), QStringLiteral("Hausrat"));
        // After "ha" the tail "usrat" is selected, so the first Backspace removes just the tail
        // and the second one the a. Completing after a deletion would bring the tail straight
        // back.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("Ha"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("H"));
        QCOMPARE(field.selectedText(), QString());
        // The a completes to Hausrat again; the f then replaces "usrat", and "Haf" fits only
        // Haftpflicht.
        QTest::keyClicks(&field, QStringLiteral("af"));
        QCOMPARE(field.text(), QStringLiteral("Haftpflicht"));
        QCOMPARE(field.selectedText(), QStringLiteral("tpflicht"));

        // "h" would match Hausrat if it were typed, so an unchanged text shows that setText() does
        // not complete.
        field.setText(QStringLiteral("h"));
        QCOMPARE(field.text(), QStringLiteral("h"));
        field.clear();
        field.insert(QStringLiteral("ha"));  // programmatic, not typed
        QCOMPARE(field.text(), QStringLiteral("ha"));
    }

    void wordsComeFromTheDatabase() {
        auto db = std::make_shared<platform::Database>(testsupport::freshDir(QStringLiteral("db")) +
                                                       QStringLiteral("/contract.rsd"));
        QVERIFY(db->connect(true));
        QVERIFY(
            db->execute(QStringLiteral("CREATE TABLE vpartner (vpartner_id integer NOT NULL, vort "
                                       "TEXT, PRIMARY KEY(vpartner_id))")));
        QVERIFY(
            db->execute(QStringLiteral("CREATE TABLE vertrag (vID integer, vbezeichnung text)")));
        // Inserted out of alphabetical order, so that the expected Bonn, Köln shows the lookup
        // sorts.
        QVERIFY(
            db->execute(QStringLiteral("INSERT INTO vpartner VALUES (1, 'Köln'), (2, 'Bonn')")));
        QVERIFY(db->execute(QStringLiteral("INSERT INTO vertrag VALUES (1, 'Strom')")));
        // The lookups below take no database argument; they find it here.
        Module1::MyDB = db;

        TextFieldChangeVPartner city;
        Module1::MakeAutoComplete(&city, AutoCompleteColumn::vort);
        QCOMPARE(city.Words, (QStringList{QStringLiteral("Bonn"), QStringLiteral("Köln")}));
        QVERIFY(db->execute(QStringLiteral("INSERT INTO vpartner VALUES (3, 'Aachen')")));
        // A repeated lookup replaces the list: three words, not the old two plus three.
        Module1::MakeAutoComplete(&city, AutoCompleteColumn::vort);
        QCOMPARE(city.Words, (QStringList{QStringLiteral("Aachen"), QStringLiteral("Bonn"),
                                          QStringLiteral("Köln")}));
        QTest::keyClicks(&city, QStringLiteral("k"));
        QCOMPARE(city.text(), QStringLiteral("Köln"));

        tfChangeContractBezeichnung name;
        Module1::MakeAutoCompleteCName(&name, AutoCompleteColumn::vbezeichnung);
        QCOMPARE(name.Words, QStringList{QStringLiteral("Strom")});

        // A failed lookup leaves the words as they were.
        QVERIFY(db->execute(QStringLiteral("DROP TABLE vpartner")));
        // With the table gone the query fails, and the three words of the last good lookup must
        // remain.
        Module1::MakeAutoComplete(&city, AutoCompleteColumn::vort);
        QCOMPARE(city.Words.size(), 3);
        Module1::MyDB.reset();
    }
};

PACTILO_TEST_CLASS(AutoCompleteFieldTest)
#include "AutoCompleteFieldTest.moc"
