// The start of the main window as the program makes it: the notes' dictionary held back until the
// first frame, then attached to the notes of the first contract. Moving through the form writes
// nothing; typing still does.
#include <sys/stat.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest/QtTest>

#include "about/wAbout.h"
#include "contracts/ContDetails.h"
#include "controls/SpellHighlighter.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/StatusLine.h"
#include "mainwindow/Window2.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

namespace {

// Values as an older program or an import left them: numbers and flags stored as text, empty
// texts in number columns, and notes with a word the dictionary does not know.
const QString FirstContract = QStringLiteral(
    "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vpartner_id, kategorie_id, beginn, "
    "ende_vertrag, laufzeit, auto_verlaengerung, beitrag, zahlungsweise, selbstbeteiligung, "
    "kuendigungsfrist, benutzer, kennwort, bemerkung, vperson, kfrist_units, laufzeit_units, "
    "kunden_nr, k_termin, isinactive) VALUES (1, 'Alpha', '', '', '', '', '', '0', '', '0', '', "
    "'', '0', '', '', 'Notes about the frist contract', '', '', '', '', '', 0)");

// Every column of the contract as SQLite quotes it: '0' and 0 and 0.0 differ.
QStringList storedRow(qint64 id) {
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    if (!other.connect())
        return {QStringLiteral("<no connection>")};
    QStringList row;
    for (const QString &name : other.columnNames(QStringLiteral("vertrag")))
        row << name + QLatin1Char('=') +
                   other
                       .scalar(QStringLiteral("SELECT quote(\"%1\") FROM vertrag WHERE vID = ?")
                                   .arg(name),
                               {id})
                       .toString();
    return row;
}

// The file's modification time to the nanosecond.
qint64 modified(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool hasDictionary() {
    return QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic"));
}

// Whether the highlighter has underlined a word of the notes.
bool notesUnderlined(QPlainTextEdit *area) {
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        if (block.layout() && !block.layout()->formats().isEmpty())
            return true;
    return false;
}

// The control of the form that `widget` belongs to, by name; "" outside the form.
QString formControl(QWidget *widget, ContDetails *form) {
    for (QWidget *w = widget; w && w != form; w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (parent == form || qobject_cast<QGroupBox *>(parent) ||
            (parent && parent->objectName() == QLatin1String("CanvasDetails")))
            return w->objectName();
    }
    return {};
}

}  // namespace

class FormLeftUntouchedTest : public QObject {
    Q_OBJECT
    Window2 *w = nullptr;
    ContDetails *d = nullptr;

    // The main window opened on a fresh database, its first contract shown, its notes checked by
    // the dictionary, and the window active.
    void start() {
        w = Window2::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        d = w->ContDetails1();
        QCOMPARE(Module1::VertragID, qint64(1));
        QTRY_VERIFY_WITH_TIMEOUT(notesUnderlined(d->taBemerkung), 20000);
        if (wAbout *about = wAbout::existing())
            about->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::qWait(50);
    }

private Q_SLOTS:
    void initTestCase() {
        if (!hasDictionary())
            QSKIP("no English dictionary installed");
        Window2::registerAsMainWindow();
        Module1::AllowCalendarAccess = false;
        Module1::AllowContactsAccess = false;
        Module1::UsemacOSContacts = false;
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        // As the program's start does: the dictionary loads after the main window's first frame.
        holdSpellDictionary();
    }
    void init() {
        QVERIFY(testsupport::freshDatabase(
            {QStringLiteral("DELETE FROM vertrag"), FirstContract,
             QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, isinactive) "
                            "VALUES (2, 'Beta', 0)")}));
        // The file's clock must be able to show a write.
        QTest::qWait(20);
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // Runs first in this process: only the first window gets the dictionary after its frame.
    void tabbingThroughTheFormAfterTheStartWritesNothing() {
        const QString file = Module1::DatabaseFilePath();
        const QStringList before = storedRow(1);
        const qint64 time = modified(file);
        start();
        QVERIFY(d->taBemerkung->document()->findChild<QSyntaxHighlighter *>());
        Module1::ShowInfoLine(QStringLiteral("before"));

        // From the name field through every field of the form, by Tab alone.
        d->tfVertrag->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(d->tfVertrag->hasFocus());
        QStringList visited;
        for (int press = 0; press < 100; ++press) {
            QWidget *focused = QApplication::focusWidget();
            const QString control = focused ? formControl(focused, d) : QString();
            if (control.isEmpty() || (press > 0 && control == QLatin1String("tfVertrag")))
                break;
            if (!visited.contains(control))
                visited << control;
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QTest::qWait(50);
        for (const char *field :
             {"tfVertrag",           "tfVNummer",           "cbKundenNR",
              "cbVPerson",           "cbKategorie",         "DateControlBeginnDate",
              "DateControlEndeDate", "DateControlKDate",    "tfLaufzeit",
              "pmLaufzeit",          "tfKuendigungsfrist",  "pmKuendigungsfrist",
              "tfBeitrag",           "tfSelbstbeteiligung", "pmZahlungsweise",
              "cbVerlaengerung",     "tfBenutzer",          "tfKennwort",
              "tfPortalURL",         "CheckBoxInactive",    "taBemerkung",
              "cbVPartner"})
            QVERIFY2(visited.contains(QLatin1String(field)),
                     qPrintable(field + QStringLiteral(" not reached: ") + visited.join(u' ')));

        QCOMPARE(w->InfoLine()->text(), QStringLiteral("before"));
        QVERIFY(!w->ContentsChanged());
        QCOMPARE(storedRow(1), before);
        QCOMPARE(modified(file), time);

        // Nor does closing the window with a field focused.
        QVERIFY(w->close());
        QTest::qWait(50);
        QCOMPARE(storedRow(1), before);
        QCOMPARE(modified(file), time);
    }

    void typingIntoAFieldStoresIt_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");  // after the text already there
        QTest::addColumn<bool>("replace");   // the last character is selected first
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("notes") << "taBemerkung"
                               << " and more" << false << "bemerkung"
                               << "'Notes about the frist contract and more'";
        // As many characters come as go: still a change.
        QTest::newRow("notes, a letter replaced") << "taBemerkung"
                                                  << "s" << true << "bemerkung"
                                                  << "'Notes about the frist contracs'";
        QTest::newRow("number") << "tfVNummer"
                                << "N-7" << false << "vnummer"
                                << "'N-7'";
        QTest::newRow("user") << "tfBenutzer"
                              << "me" << false << "benutzer"
                              << "'me'";
        QTest::newRow("term") << "tfLaufzeit"
                              << "2" << false << "laufzeit"
                              << "'2'";
        QTest::newRow("person") << "cbVPerson"
                                << "Ann" << false << "vperson"
                                << "'Ann'";
        QTest::newRow("customer number") << "cbKundenNR"
                                         << "K1" << false << "kunden_nr"
                                         << "'K1'";
    }
    void typingIntoAFieldStoresIt() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, columnName);
        QFETCH(QString, expected);
        start();
        QWidget *field = d->findChild<QWidget *>(control);
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QWidget *keys = field;
        if (auto *box = qobject_cast<QComboBox *>(field))
            keys = box->lineEdit();
        QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_End);
        if (replace)
            QTest::keyClick(keys, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClicks(keys, typed);
        QVERIFY(w->ContentsChanged());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(!w->ContentsChanged());
        const QString row = storedRow(1).join(u'\n');
        QVERIFY2(row.contains(columnName + QLatin1Char('=') + expected), qPrintable(row));
        QVERIFY(w->InfoLine()->text().startsWith(
            QStringLiteral("Record number «1 • Alpha» was saved")));
    }
};

PACTILO_TEST_CLASS(FormLeftUntouchedTest)
#include "FormLeftUntouchedTest.moc"
