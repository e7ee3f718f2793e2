/*
 * Checks which keystrokes a numeric line edit lets through, by replaying short key scripts and
 * comparing the text left at the end. press() turns a script into single key events on the field,
 * so they meet the filter as a user's typing would. The starting text goes in through setText(),
 * which is not filtered and can therefore hold what typing would not produce. Return and pasting
 * have tests of their own, since neither may be caught by the filter.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest/QtTest>

#include "controls/NumericField.h"
#include "support/TestSupport.h"

namespace {

// Presses the keys of a script: characters as typed text, and the named keys <Left>, <Home>,
// <End>, <BS>, <Del>, <SelAll> (Ctrl+A) and <Paste> (Ctrl+V).
void press(QWidget *field, const QString &script) {
    // A name missing from this table is looked up as a default pair, which is no real key, so a
    // new script key needs its entry here.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier}},
        {QStringLiteral("Home"), {Qt::Key_Home, Qt::NoModifier}},
        {QStringLiteral("End"), {Qt::Key_End, Qt::NoModifier}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, Qt::NoModifier}},
        {QStringLiteral("Del"), {Qt::Key_Delete, Qt::NoModifier}},
        {QStringLiteral("SelAll"), {Qt::Key_A, Qt::ControlModifier}},
        {QStringLiteral("Paste"), {Qt::Key_V, Qt::ControlModifier}},
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'<') {
            // Every < in a script needs its >. For "<BS>" at i = 0, end is 3 and mid(1, 2) gives
            // "BS"; setting i to end makes the loop go on behind the bracket.
            const qsizetype end = script.indexOf(u'>', i);
            const auto key = named.value(script.mid(i + 1, end - i - 1));
            QTest::keyClick(field, key.first, key.second);
            i = end;
        } else if (script[i].unicode() < 128) {
            QTest::keyClick(field, script[i].toLatin1());
        } else {
            // The char overload of keyClick is for ASCII, so a character such as € travels as the
            // text of an event without a known key.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(script[i]),
                                Qt::NoModifier);
        }
    }
}

}  // namespace

class NumericFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyNumberKeysGetThrough_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits and one point") << ""
                                              << "12.5."
                                              << "12.5";
        // The first point is refused because nothing stands before it; after the 0 the second one
        // is accepted.
        QTest::newRow("no point in an empty field") << ""
                                                    << ".0."
                                                    << "0.";
        QTest::newRow("no signs anywhere") << ""
                                           << "-1+2-"
                                           << "12";
        QTest::newRow("commas any number of times") << ""
                                                    << "1,,23,4,"
                                                    << "1,,23,4,";
        // The E is refused like other letters, so no exponent can be typed.
        QTest::newRow("letters, blanks, currency") << ""
                                                   << "a1 €b$2E"
                                                   << "12";
        // The point would replace the whole selection and so be the only one, but the text is
        // judged as it stands, and the selected text survives the refusal.
        QTest::newRow("point refused while one is selected") << "1.5"
                                                             << "<SelAll>."
                                                             << "1.5";
        QTest::newRow("a digit replaces the selection") << "1.5"
                                                        << "<SelAll>7"
                                                        << "7";
        QTest::newRow("point refused in a set text holding one") << "3.1"
                                                                 << "<Home>."
                                                                 << "3.1";
        // The cursor starts at the end, so one step left puts it behind the point, which the
        // backspace then removes.
        QTest::newRow("backspace") << "12.5"
                                   << "<Left><BS>"
                                   << "125";
        QTest::newRow("forward delete") << "12.5"
                                        << "<Home><Del>"
                                        << "2.5";
        QTest::newRow("navigation, then typing") << "25"
                                                 << "<Home>1<End>0"
                                                 << "1250";
    }
    void onlyNumberKeysGetThrough() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        EditFieldDoubleAndInteger field;
        field.setText(start);
        press(&field, keys);
        QCOMPARE(field.text(), text);
    }

    // A filter on key presses could swallow Return as a non-digit; the signal must still come
    // exactly once.
    void returnStillReachesTheField() {
        EditFieldDoubleAndInteger field;
        QSignalSpy returned(&field, &QLineEdit::returnPressed);
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
    }

    // Only typing is judged: what the program sets or the user pastes is taken as it is.
    void setAndPastedTextsAreUnfiltered() {
        EditFieldDoubleAndInteger field;
        field.setText(QStringLiteral("-3 €"));
        QCOMPARE(field.text(), QStringLiteral("-3 €"));
        QGuiApplication::clipboard()->setText(QStringLiteral("abc-1"));
        // Pasted text goes in at the cursor, so without this it would be added to the text set
        // above.
        field.clear();
        press(&field, QStringLiteral("<Paste>"));
        QCOMPARE(field.text(), QStringLiteral("abc-1"));
    }
};

PACTILO_TEST_CLASS(NumericFieldTest)
#include "NumericFieldTest.moc"
