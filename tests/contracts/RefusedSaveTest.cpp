// Another program holds the database (a sync or backup tool, a second shell), or the database is
// full: a short lock costs nothing, a save still refused keeps the edit in the form and says
// why, and nothing moves on with that edit unsaved without the user's word. A contract whose
// read was refused shows by itself once the database answers again.
#include <QApplication>
#include <QClipboard>
#include <QtTest/QtTest>
#include <chrono>
#include <future>
#include <thread>

#include "about/wAbout.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "platform/Database.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// A second connection to the program's file, as another program holds it.
class Holder {
public:
    explicit Holder(const char *begin) : m_db(Module1::DatabaseFilePath()) {
        QVERIFY(m_db.connect());
        QVERIFY2(m_db.execute(QString::fromLatin1(begin)), qPrintable(m_db.errorMessage()));
    }
    void release() {
        if (m_db.inTransaction())
            QVERIFY(m_db.execute(QStringLiteral("ROLLBACK")));
    }
    ~Holder() { release(); }

private:
    platform::Database m_db;
};

// The write lock held by another program on a thread of its own, let go a moment after the
// program was asked to write: well within the program's wait.
class ShortLock {
public:
    ShortLock() {
        std::promise<void> locked;
        std::future<void> isLocked = locked.get_future();
        m_thread = std::thread([this, locked = std::move(locked)]() mutable {
            platform::Database db(Module1::DatabaseFilePath());
            const bool held = db.connect() && db.execute(QStringLiteral("BEGIN IMMEDIATE"));
            m_held = held;
            locked.set_value();
            m_go.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (held)
                db.execute(QStringLiteral("ROLLBACK"));
        });
        isLocked.wait();
    }
    // Lets go a moment from now.
    void releaseSoon() {
        if (!m_released) {
            m_released = true;
            m_go.set_value();
        }
    }
    bool held() const { return m_held; }
    ~ShortLock() {
        releaseSoon();
        m_thread.join();
    }

private:
    std::promise<void> m_go;
    std::thread m_thread;
    bool m_held = false;
    bool m_released = false;
};

QString stored(qint64 id, const char *column) {
    return testsupport::storedColumn(id, QLatin1String(column)).toString();
}

// How the form says that an edit was not stored, and where and why.
QString notSaved(const QString &name) {
    return Texts::fillXX(LanguageModule::langChangesNotSaved(), name);
}
QString whereAndWhy(const QString &cause) {
    return Module1::ShellPath(Module1::DatabaseFilePath()) + u'\n' + cause;
}
const QString Locked =
    QStringLiteral("Another program is using the file and holds it locked. (database is locked)");
const QString Full =
    QStringLiteral("No space is left on the disk that holds the file. (database or disk is full)");

enum class Move { AnotherRow, CloseWindow };
enum class Fault { Lock, Full };

}  // namespace

Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Dialogs::Answer)

class RefusedSaveTest : public QObject {
    Q_OBJECT
    Window2 *w = nullptr;
    ContDetails *d = nullptr;

    // Types into the field and leaves the focus in it.
    void type(QWidget *field, const QString &text) {
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->selectAll();
        QTest::keyClicks(field, text);
    }

    // A click on a row of the list, as the user chooses another contract.
    void clickRow(qint64 id) {
        VariableListBox *list = w->ContMenu1()->LBVertrag();
        for (int row = 0; row < list->RowCount(); ++row) {
            if (list->RowTag(row) != id)
                continue;
            const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        QFAIL("no such row");
    }

private Q_SLOTS:
    void initTestCase() { testsupport::setUpMainWindowTests(); }
    void init() {
        QVERIFY(testsupport::freshDatabase(
            {QStringLiteral("DELETE FROM vertrag"),
             QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, isinactive) VALUES "
                            "(1, 'Car', 0), (2, 'Rent', 0), (3, 'Water', 0)")}));
        w = Window2::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (wAbout *about = wAbout::existing())
            about->close();
        showInFront(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        d = w->ContDetails1();
        w->SelectVertrag(2);
        QCOMPARE(d->tfVertrag->text(), QStringLiteral("Rent"));
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // A lock shorter than the program's wait: the edit is stored as if there were none.
    void shortLockLosesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("field left by Tab") << "tab";
        QTest::newRow("another row clicked") << "row";
        QTest::newRow("new contract by its key") << "new";
    }
    void shortLockLosesNothing() {
        QFETCH(QString, how);
        testsupport::DialogCatcher dialogs;
        ShortLock lock;
        QVERIFY(lock.held());
        type(d->tfVertrag, QStringLiteral("Flat"));
        lock.releaseSoon();
        if (how == QLatin1String("tab"))
            QTest::keyClick(d->tfVertrag, Qt::Key_Tab);
        else if (how == QLatin1String("row"))
            clickRow(3);
        else
            QTest::keyClick(d->tfVertrag, Qt::Key_N, Qt::ControlModifier);

        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(dialogs.questions, QStringList());
        QCOMPARE(stored(2, "vbezeichnung"), QStringLiteral("Flat"));
        if (how == QLatin1String("row"))
            QCOMPARE(d->tfVertrag->text(), QStringLiteral("Water"));
        if (how == QLatin1String("new"))
            QCOMPARE(d->tfVertrag->text(), LanguageModule::langVertragNeu());
    }

    // A save still refused says so with the file and the cause, keeps the edit marked changed,
    // and the next leave stores it.
    void refusedSaveKeepsTheEdit_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("lock longer than the wait") << Fault::Lock;
        QTest::newRow("database full") << Fault::Full;
    }
    void refusedSaveKeepsTheEdit() {
        QFETCH(Fault, fault);
        platform::Database &db = Module1::db();
        std::optional<Holder> lock;
        QWidget *field = d->tfVertrag;
        QString typed = QStringLiteral("Flat");
        if (fault == Fault::Lock) {
            lock.emplace("BEGIN IMMEDIATE");
        } else {
            // The file may not grow: notes longer than a page need more of them.
            const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
            QVERIFY(db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
            field = d->taBemerkung;
            typed = QStringLiteral("a long note ").repeated(2000);
        }
        testsupport::DialogCatcher dialogs;
        bool keptAtTheMessage = false;
        dialogs.onMessage = [&](const QString &) {
            keptAtTheMessage = w->ContentsChanged();
            // The other program lets go, or room is made, while the box is open.
            if (lock)
                lock->release();
            else
                db.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        };
        if (fault == Fault::Lock) {
            type(field, typed);
        } else {
            field->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(field->hasFocus());
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClick(field, Qt::Key_Tab);

        QCOMPARE(dialogs.messages,
                 QStringList{notSaved(fault == Fault::Lock ? typed : QStringLiteral("Rent"))});
        QCOMPARE(dialogs.details, QStringList{whereAndWhy(fault == Fault::Lock ? Locked : Full) +
                                              u'\n' + LanguageModule::langChangesKept()});
        QVERIFY(keptAtTheMessage);
        QVERIFY(w->ContentsChanged());
        QCOMPARE(stored(2, "vbezeichnung"), QStringLiteral("Rent"));
        QCOMPARE(stored(2, "bemerkung"), QString());
        if (fault == Fault::Lock)
            QCOMPARE(d->tfVertrag->text(), typed);
        else
            QCOMPARE(d->taBemerkung->toPlainText(), typed);

        // The next leave of a field of the form stores it: the one the focus went to, or, when
        // Tab left the form, the next one clicked into.
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != field);
        if (!d->isAncestorOf(next)) {
            next = d->tfVNummer;
            next->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(next->hasFocus());
            QVERIFY(w->ContentsChanged());
        }
        QTest::keyClick(next, Qt::Key_Tab);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(!w->ContentsChanged());
        if (fault == Fault::Lock)
            QCOMPARE(stored(2, "vbezeichnung"), typed);
        else
            QCOMPARE(stored(2, "bemerkung"), typed);
    }

    // With the edit still refused, choosing another contract or closing the window asks first:
    // try again (the other program has let go meanwhile), discard the edit, or stay with it.
    void movingOnAsksFirst_data() {
        QTest::addColumn<Move>("move");
        QTest::addColumn<Dialogs::Answer>("answer");
        for (const auto &[moveName, move] :
             {std::pair{"another row", Move::AnotherRow}, std::pair{"close", Move::CloseWindow}}) {
            QTest::addRow("%s, try again", moveName) << move << Dialogs::Answer::Yes;
            QTest::addRow("%s, discard", moveName) << move << Dialogs::Answer::No;
            QTest::addRow("%s, stay", moveName) << move << Dialogs::Answer::Cancel;
        }
    }
    void movingOnAsksFirst() {
        QFETCH(Move, move);
        QFETCH(Dialogs::Answer, answer);
        Holder lock("BEGIN IMMEDIATE");
        testsupport::DialogCatcher dialogs;
        dialogs.answers = {answer};
        dialogs.onQuestion = [&](const Dialogs::Question &) {
            if (answer == Dialogs::Answer::Yes)
                lock.release();
        };
        type(d->tfVertrag, QStringLiteral("Flat"));
        if (move == Move::AnotherRow)
            clickRow(3);
        else
            QVERIFY(w->close() != (answer == Dialogs::Answer::Cancel));

        // Leaving the field for the list was refused once already, with its message.
        QCOMPARE(dialogs.messages.size(), move == Move::AnotherRow ? 1 : 0);
        QCOMPARE(dialogs.questions,
                 QStringList{Texts::fillXX(LanguageModule::langChangesNotSavedAsk(),
                                           QStringLiteral("Flat"))});
        const Dialogs::Question &asked = dialogs.askedQuestions.first();
        QCOMPARE(asked.detail, whereAndWhy(Locked));
        QCOMPARE(asked.yesText, LanguageModule::langTryAgain());
        QCOMPARE(asked.noText, LanguageModule::langDiscardChanges());
        QCOMPARE(asked.cancelText, LanguageModule::langCancel());
        lock.release();

        QCOMPARE(stored(2, "vbezeichnung"),
                 answer == Dialogs::Answer::Yes ? QStringLiteral("Flat") : QStringLiteral("Rent"));
        if (answer != Dialogs::Answer::Cancel) {
            if (move == Move::AnotherRow) {
                QCOMPARE(d->tfVertrag->text(), QStringLiteral("Water"));
                QCOMPARE(Module1::VertragID, qint64(3));
            } else {
                QTRY_VERIFY(!Window2::existing());
            }
            return;
        }
        // Staying: the form, the list and the window stay with the edit, and it is still there
        // to be stored.
        QVERIFY(Window2::existing());
        QCOMPARE(d->tfVertrag->text(), QStringLiteral("Flat"));
        QCOMPARE(Module1::CurrentContract->vID, qint64(2));
        QCOMPARE(Module1::VertragID, qint64(2));
        QCOMPARE(w->ContMenu1()->LBVertrag()->RowTag(w->selectedRow()), qint64(2));
        QVERIFY(w->ContentsChanged());
        QVERIFY(w->commitEdit());
        QCOMPARE(stored(2, "vbezeichnung"), QStringLiteral("Flat"));
    }

    // A read refused by an exclusive lock names the file and the cause, and the form shows the
    // chosen contract by itself once the other program lets go.
    void refusedReadRecoversByItself() {
        std::optional<Holder> lock;
        lock.emplace("BEGIN EXCLUSIVE");
        testsupport::DialogCatcher dialogs;
        dialogs.onMessage = [&](const QString &) { lock->release(); };
        clickRow(3);
        QCOMPARE(dialogs.messages,
                 QStringList{LanguageModule::langDBError() + u'\n' + whereAndWhy(Locked)});
        QVERIFY(!d->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(d->tfVertrag->text(), QStringLiteral("Water"), 20000);
        QVERIFY(d->isEnabled());
        QCOMPARE(Module1::VertragID, qint64(3));
        QCOMPARE(dialogs.messages.size(), 1);
    }
};

PACTILO_TEST_CLASS(RefusedSaveTest)
#include "RefusedSaveTest.moc"
