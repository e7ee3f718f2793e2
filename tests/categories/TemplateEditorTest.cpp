/*
 * Opens the editor for the two e-mail templates and compares what it shows with what it keeps. The
 * same text lives in three places, the text area, a string in Module1 and the preferences file,
 * and opening, typing or inserting a placeholder has to bring them into line. A test that needs a
 * starting text sets the Module1 strings before openEditor(), because the window fills its areas
 * as it opens. init() empties the strings and removes the file, so no test builds on another's
 * texts.
 */
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest/QtTest>

#include "categories/wNotify.h"
#include "core/MailTemplate.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "mainwindow/MainMenuBar.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// The templates as preferences.json holds them.
QJsonObject storedPreferences() {
    QFile file(Module1::PreferencesFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Lines count from 1: number 2 of "a\nb" takes index 1 and gives "b". Past the end value() returns
// an empty string, so a short text fails the comparison without a crash.
QString line(const QString &text, int number) {
    return text.split(QLatin1Char('\n')).value(number - 1);
}

// Whether the spell check has underlined a word of the area.
bool underlined(QPlainTextEdit *area) {
    // A syntax highlighter puts its marks in the layout of a block and leaves the text's own
    // character formats alone, so the layouts are searched here. One format of whatever kind is
    // enough.
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        if (block.layout() && !block.layout()->formats().isEmpty())
            return true;
    return false;
}

// Focus checks need an active window, hence the wait. If activation doesn't come, the test goes on
// after a warning.
wNotify *openEditor() {
    wNotify *w = wNotify::instance();
    w->Show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the editor did not become active");
    return w;
}

}  // namespace

class TemplateEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Module1::EmailBody.clear();
        Module1::EmailBodyTermination.clear();
        QFile::remove(Module1::PreferencesFilePath());
    }
    void cleanup() { testsupport::closeAllWindows(); }

    void windowHasItsFixedLayout() {
        testsupport::FakeMainWindow main;
        wNotify *w = openEditor();
        QCOMPARE(w->windowTitle(), QStringLiteral("E-Mail Notify"));
        QCOMPARE(w->centralWidget()->size(), QSize(600, 502));
        QCOMPARE(w->menuBar()->actions().size(), 6);
        QVERIFY(MainMenuBar::instance()->windowEntries().isEmpty());
        // Controls inside the group box or a tab have positions relative to their parent, so
        // mapTo() converts them to one common origin. bbKDNr at (418, 371) is thus 398 right of
        // and 33 below the corner of GroupBox1 at (20, 338).
        const auto inWindow = [w](QWidget *control) {
            return QRect(control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size());
        };
        QCOMPARE(inWindow(w->pbClose), QRect(209, 462, 182, 20));
        QCOMPARE(inWindow(w->GroupBox1), QRect(20, 338, 560, 112));
        QCOMPARE(inWindow(w->bbKDNr), QRect(418, 371, 142, 22));
        QCOMPARE(inWindow(w->bbVertragsNr), QRect(229, 371, 142, 22));
        QCOMPARE(inWindow(w->bbVertrag), QRect(40, 374, 142, 22));
        QCOMPARE(inWindow(w->bbYourAddress), QRect(40, 408, 142, 22));
        QCOMPARE(inWindow(w->TabPanelContract), QRect(27, 7, 553, 319));
        QCOMPARE(inWindow(w->taChange), QRect(47, 45, 513, 261));
        // A tab widget lays out the page it shows, so the second page must be brought forward
        // before its area is measured.
        w->TabPanelContract->setCurrentIndex(1);
        QCOMPARE(inWindow(w->taTermination), QRect(47, 45, 513, 261));
        QVERIFY(w->taChange->tabChangesFocus());
        QCOMPARE(w->TabPanelContract->tabText(0), QStringLiteral("Contract Change"));
        QCOMPARE(w->GroupBox1->title(), QStringLiteral("Available fields to insert"));
    }

    void openingStoresBothDefaults() {
        testsupport::FakeMainWindow main;
        wNotify *w = openEditor();
        const QString change = w->taChange->toPlainText();
        const QString termination = w->taTermination->toPlainText();
        QCOMPARE(change.count(QLatin1Char('\n')), 9);
        QCOMPARE(line(change, 5), QStringLiteral("Contract Change"));
        QCOMPARE(line(termination, 5), QStringLiteral("Contract Termination"));
        QCOMPARE(line(termination, 3), QStringLiteral("hereby I quit following contract agreement:"));
        QCOMPARE(Module1::EmailBody, change);
        QCOMPARE(Module1::EmailBodyTermination, termination);
        const QJsonObject stored = storedPreferences();
        QCOMPARE(stored.value(QStringLiteral("EmailBody")).toString(), change);
        QCOMPARE(stored.value(QStringLiteral("EmailBodyTermination")).toString(), termination);
        // Two writes, one per area, although nothing was typed.
        QCOMPARE(main.infoLines,
                 QStringList(2, LanguageModule::langSettingsSaved()));
        // The spell check underlining the placeholders, once its dictionary is there, writes
        // nothing more.
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
            return;
        // The spell check finishes some time after opening, hence the long timeout. Highlighting
        // can make the area emit textChanged with no new text; processing the waiting events lets
        // a write caused by that show up in the count.
        QTRY_VERIFY_WITH_TIMEOUT(underlined(w->taChange) && underlined(w->taTermination), 20000);
        QCoreApplication::processEvents();
        QCOMPARE(main.infoLines.size(), 2);
    }

    void typingIsStoredAtOnce() {
        testsupport::FakeMainWindow main;
        wNotify *w = openEditor();
        w->taChange->setFocus();
        w->taChange->moveCursor(QTextCursor::End);
        QTest::keyClick(w->taChange, Qt::Key_Return);
        QTest::keyClicks(w->taChange, QStringLiteral("Bye & \"thanks\""));
        QVERIFY(Module1::EmailBody.endsWith(QStringLiteral("\nBye & \"thanks\"")));
        QCOMPARE(storedPreferences().value(QStringLiteral("EmailBody")).toString(),
                 Module1::EmailBody);
        // Emptied, it is stored empty; the next editor shows the default again.
        w->taTermination->selectAll();
        // textCursor() hands out a copy, but edits through it act on the area's document, so the
        // area itself is emptied.
        w->taTermination->textCursor().removeSelectedText();
        QCOMPARE(Module1::EmailBodyTermination, QString());
        QCOMPARE(storedPreferences().value(QStringLiteral("EmailBodyTermination")).toString(),
                 QString());
        // The empty string stays stored; mailText() puts the default in its place when the text is
        // asked for.
        QCOMPARE(MailTemplate::mailText(MailTemplate::Kind::Termination),
                 LanguageModule::langEmailBodyTermination());
        w->close();
        // Delivers pending deletions now, so a window that deletes itself with deleteLater() is
        // gone before openEditor() asks for the instance again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = openEditor();
        QCOMPARE(line(w->taTermination->toPlainText(), 5), QStringLiteral("Contract Termination"));
        QVERIFY(w->taChange->toPlainText().endsWith(QStringLiteral("Bye & \"thanks\"")));
        QCOMPARE(w->TabPanelContract->currentIndex(), 0);
    }

    void buttonsInsertIntoTheShownTab_data() {
        // The four rows use each button once and each tab twice. The button column holds an object
        // name, which findChild() looks up.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("customer number, second tab") << 1 << "bbKDNr" << "[KDNR]";
        QTest::newRow("contract number, first tab") << 0 << "bbVertragsNr" << "[VNR]";
        QTest::newRow("contract, second tab") << 1 << "bbVertrag" << "[CONTRACT]";
        QTest::newRow("address, first tab") << 0 << "bbYourAddress" << "[YOURADDRESS]";
    }
    void buttonsInsertIntoTheShownTab() {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, placeholder);
        testsupport::FakeMainWindow main;
        Module1::EmailBody = QStringLiteral("one two three");
        Module1::EmailBodyTermination = QStringLiteral("four five six");
        wNotify *w = openEditor();
        QPlainTextEdit *shown = tab == 0 ? w->taChange : w->taTermination;
        QPlainTextEdit *other = tab == 0 ? w->taTermination : w->taChange;
        // The other area was edited last; the tab decides.
        other->setFocus();
        w->TabPanelContract->setCurrentIndex(tab);
        // Neither area has the focus now, so the shown tab alone can tell the button where to
        // insert.
        w->pbClose->setFocus();
        QTextCursor cursor = shown->textCursor();
        const QString middle = tab == 0 ? QStringLiteral("two") : QStringLiteral("five");
        // In "one two three" the word starts at 4 and has 3 characters, so the selection runs from
        // 4 to 7. The click must replace it: with [VNR] the text becomes "one [VNR] three".
        const int at = int(shown->toPlainText().indexOf(middle));
        cursor.setPosition(at);
        cursor.setPosition(at + int(middle.size()), QTextCursor::KeepAnchor);
        shown->setTextCursor(cursor);
        auto *b = w->findChild<QPushButton *>(button);
        QVERIFY(b);
        b->click();
        const QString expected =
            (tab == 0 ? QStringLiteral("one %1 three") : QStringLiteral("four %1 six"))
                .arg(placeholder);
        QCOMPARE(shown->toPlainText(), expected);
        QVERIFY(w->pbClose->hasFocus());  // the focus stays where it was
        QCOMPARE(MailTemplate::stored(tab == 0 ? MailTemplate::Kind::Change
                                               : MailTemplate::Kind::Termination),
                 shown->toPlainText());
        QVERIFY(!other->toPlainText().contains(placeholder));
    }

    void onlyTheFirstHeadingIsShownAsText() {
        testsupport::FakeMainWindow main;
        // The heading is found whatever its case, and one replacement is made: the first line
        // becomes "Contract Change", the second keeps its brackets.
        Module1::EmailBody = QStringLiteral("[contract change]\n[CONTRACT CHANGE]");
        wNotify *w = openEditor();
        QCOMPARE(w->taChange->toPlainText(), QStringLiteral("Contract Change\n[CONTRACT CHANGE]"));
    }
};

PACTILO_TEST_CLASS(TemplateEditorTest)
#include "TemplateEditorTest.moc"
