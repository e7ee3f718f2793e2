/*
 * Changes files in a calendar tree and checks which signals the calendar store raises and which
 * log line it writes. init() builds a fresh root for every test and names it in
 * PACTILO_CALENDARS_DIR, so a store has to be made after that. A message handler stays installed
 * for the whole class; it gathers the debug lines that start with "Calendar: " in logged() and
 * passes on the rest. Changes are reported some time after they happen, so a test attaches its
 * QSignalSpy first, then touches the files, then waits.
 */
#include <QSaveFile>
#include <QSignalSpy>
#include <QtTest/QtTest>
#include <memory>

#include "contracts/MyCalCalendarStoreMBS.h"
#include "support/TestSupport.h"

namespace {

QStringList &logged() {
    static QStringList lines;
    return lines;
}

QtMessageHandler &previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// A message handler is a plain function without state of its own, so the lines and the earlier
// handler live in the two functions above. Passing other messages on keeps Qt Test's own reporting
// working. The earlier handler is null until initTestCase() has stored it, hence the check.
void catchDebug(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtDebugMsg && text.startsWith(QLatin1String("Calendar: ")))
        logged() << text;
    else if (previousHandler())
        previousHandler()(type, context, text);
}

// Items differ in UID and SUMMARY alone, so writing UID-B again with another title is an update
// and not a new item. The two-argument arg() fills both places in one pass, so a "%2" inside the
// uid isn't taken for a place marker.
QByteArray item(const QString &uid, const QString &title) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                          "DTSTART:20260301T120000Z\r\nDTEND:20260301T123000Z\r\n"
                          "SUMMARY:%2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, title)
        .toUtf8();
}

// Written beside and renamed over, as the layer and sync tools write.
void writeOver(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

}  // namespace

class CalendarMonitorTest : public QObject {
    Q_OBJECT
    QString m_root;

private Q_SLOTS:
    void initTestCase() { previousHandler() = qInstallMessageHandler(catchDebug); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler()); }
    void init() {
        logged().clear();
        m_root = testsupport::freshDir(QStringLiteral("calendars"));
        // Each folder under the root is one calendar and each .ics file one item. The work folder
        // has two items, so one can go while the calendar keeps the other.
        QDir().mkpath(m_root + "/work");
        QDir().mkpath(m_root + "/home");
        testsupport::writeFile(m_root + "/work/displayname", "Work\n");
        testsupport::writeFile(m_root + "/work/a.ics", item("UID-A", "A"));
        testsupport::writeFile(m_root + "/work/b.ics", item("UID-B", "B"));
        testsupport::writeFile(m_root + "/home/c.ics", item("UID-C", "C"));
        qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(m_root));
    }
    void cleanup() { qunsetenv("PACTILO_CALENDARS_DIR"); }

    void theLogLine_data() {
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("updated");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("line");
        // The groups come as insert, update, delete, and the order inside a group is kept: B
        // before A gives "update B, update A". With three empty lists the line says that all
        // changed.
        QTest::newRow("insert and delete")
            << QStringList{"X"} << QStringList{} << QStringList{"Y"}
            << "Calendar: insert X, delete Y";
        QTest::newRow("two updates in order")
            << QStringList{} << QStringList{"B", "A"} << QStringList{}
            << "Calendar: update B, update A";
        QTest::newRow("groups in order") << QStringList{"1"} << QStringList{"2"}
                                         << QStringList{"3"}
                                         << "Calendar: insert 1, update 2, delete 3";
        QTest::newRow("nothing listed") << QStringList{} << QStringList{} << QStringList{}
                                        << "Calendar: all changed";
    }
    void theLogLine() {
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, updated);
        QFETCH(QStringList, deleted);
        QFETCH(QString, line);
        QCOMPARE(MyCalCalendarStoreMBS::eventsLogLine(inserted, updated, deleted), line);
        // Written as is, without quotes, whatever the flag says.
        MyCalCalendarStoreMBS store;
        store.Event_EventsChanged(true, inserted, updated, deleted);
        QCOMPARE(logged(), QStringList{line});
    }

    void calendarAndTaskChangesWriteNothing() {
        MyCalCalendarStoreMBS store;
        // One call has a filled list and the other has the flag set with nothing listed, two cases
        // that would give a line for events.
        store.Event_CalendarsChanged(false, {"x"}, {}, {});
        store.Event_TasksChanged(true, {}, {}, {});
        QVERIFY(logged().isEmpty());
    }

    void fileChangesGiveOneLineEach_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("line");
        QTest::newRow("renamed over") << "update" << "Calendar: update UID-B";
        QTest::newRow("new item") << "insert" << "Calendar: insert UID-N";
        QTest::newRow("removed item") << "delete" << "Calendar: delete UID-A";
        // Two files in two folders must still end in one signal and one line, inserts before
        // deletes.
        QTest::newRow("items in two calendars") << "two" << "Calendar: insert UID-H, delete UID-A";
    }
    void fileChangesGiveOneLineEach() {
        QFETCH(QString, change);
        QFETCH(QString, line);
        MyCalCalendarStoreMBS store;
        QSignalSpy events(&store, &platform::CalendarStore::eventsChanged);
        if (change == "update") {
            writeOver(m_root + "/work/b.ics", item("UID-B", "B again"));
        } else if (change == "insert") {
            writeOver(m_root + "/work/n.ics", item("UID-N", "N"));
        } else if (change == "delete") {
            QVERIFY(QFile::remove(m_root + "/work/a.ics"));
        } else {
            writeOver(m_root + "/home/h.ics", item("UID-H", "H"));
            QVERIFY(QFile::remove(m_root + "/work/a.ics"));
        }
        QVERIFY(events.wait(testsupport::WorkTimeoutMs));
        QCOMPARE(logged(), QStringList{line});
        QVERIFY(!events.wait(600));  // coalesced: one change, one line
        QCOMPARE(events.size(), 1);
    }

    void temporaryAndBackupFilesRaiseNothing() {
        MyCalCalendarStoreMBS store;
        QSignalSpy events(&store, &platform::CalendarStore::eventsChanged);
        // The first two hold UID-B with another title, so reading them would give the store an
        // update to report; their names must rule them out.
        testsupport::writeFile(m_root + "/work/b.ics~", item("UID-B", "backup"));
        testsupport::writeFile(m_root + "/work/.b.ics.tmp", item("UID-B", "temp"));
        testsupport::writeFile(m_root + "/work/notes.txt", "x");
        QVERIFY(!events.wait(1000));
        QVERIFY(logged().isEmpty());
    }

    void calendarsComingAndGoing() {
        MyCalCalendarStoreMBS store;
        QSignalSpy calendars(&store, &platform::CalendarStore::calendarsChanged);
        QSignalSpy events(&store, &platform::CalendarStore::eventsChanged);
        QDir().mkpath(m_root + "/fresh");
        QVERIFY(calendars.wait(testsupport::WorkTimeoutMs));
        // The arguments are the flag, then the inserted, updated and deleted names, so index 1
        // holds what came and index 3 what went. The new folder has no items, so eventsChanged
        // must stay silent.
        QCOMPARE(calendars.first().at(1).toStringList(), QStringList{"fresh"});
        QCOMPARE(events.size(), 0);
        QVERIFY(QDir(m_root + "/fresh").removeRecursively());
        QVERIFY(calendars.wait(testsupport::WorkTimeoutMs));
        QCOMPARE(calendars.last().at(3).toStringList(), QStringList{"fresh"});
        // A calendar going with its items names them.
        QVERIFY(QDir(m_root + "/home").removeRecursively());
        QVERIFY(events.wait(testsupport::WorkTimeoutMs));
        QCOMPARE(logged(), QStringList{"Calendar: delete UID-C"});
    }

    void aReplacedRootChangesAll() {
        MyCalCalendarStoreMBS store;
        QSignalSpy events(&store, &platform::CalendarStore::eventsChanged);
        // The root itself goes: no diff can say what it held.
        QVERIFY(QDir(m_root).removeRecursively());
        QVERIFY(events.wait(testsupport::WorkTimeoutMs));
        QVERIFY(events.first().at(0).toBool());
        QCOMPARE(logged(), QStringList{"Calendar: all changed"});
    }

    void aHandlerMayDropAndMakeStores() {
        const int before = platform::CalendarStore::changeWatchers();
        MyCalCalendarStoreMBS first;
        auto *second = new MyCalCalendarStoreMBS;
        std::unique_ptr<MyCalCalendarStoreMBS> made;
        int secondSaw = 0;
        connect(second, &platform::CalendarStore::eventsChanged, this, [&] { ++secondSaw; });
        QSignalSpy events(&first, &platform::CalendarStore::eventsChanged);
        // The first store's handler drops the second before its turn and makes a new one.
        connect(&first, &platform::CalendarStore::eventsChanged, this, [&] {
            // This handler runs again when b.ics is removed further down. Without the check it
            // would make another store then and destroy the one that the second spy is attached
            // to.
            if (!second)
                return;
            delete second;
            second = nullptr;
            made = std::make_unique<MyCalCalendarStoreMBS>();
        });
        QVERIFY(QFile::remove(m_root + "/work/a.ics"));
        QVERIFY(events.wait(testsupport::WorkTimeoutMs));
        QCOMPARE(secondSaw, 0);
        // A line from the new store for this same change would show here as a second entry.
        QCOMPARE(logged(), QStringList{"Calendar: delete UID-A"});  // the first store's alone
        QCOMPARE(platform::CalendarStore::changeWatchers(), before + 2);
        // The store made meanwhile hears the next change.
        QSignalSpy later(made.get(), &platform::CalendarStore::eventsChanged);
        QVERIFY(QFile::remove(m_root + "/work/b.ics"));
        QVERIFY(later.wait(testsupport::WorkTimeoutMs));
        QCOMPARE(later.first().at(3).toStringList(), QStringList{"UID-B"});
    }

    void oneWatcherForAllStores() {
        const int before = platform::CalendarStore::changeWatchers();
        {
            // The inner block ends the stores' lives before the last count, which must be back at
            // its starting value.
            MyCalCalendarStoreMBS first;
            MyCalCalendarStoreMBS second;
            platform::CalendarStore plain;
            // Three stores exist but two are counted: a plain CalendarStore doesn't add to the
            // watchers, and below it gets no signal.
            QCOMPARE(platform::CalendarStore::changeWatchers(), before + 2);
            QStringList folders = platform::CalendarStore::watchedFolders();
            folders.sort();
            // The stores share one set of watches, so the root and its two calendars appear once
            // each. Sorting comes first because the order isn't part of the check.
            QCOMPARE(folders, QStringList({m_root, m_root + "/home", m_root + "/work"}));
            QSignalSpy a(&first, &platform::CalendarStore::eventsChanged);
            QSignalSpy b(&second, &platform::CalendarStore::eventsChanged);
            QSignalSpy c(&plain, &platform::CalendarStore::eventsChanged);
            QVERIFY(QFile::remove(m_root + "/work/a.ics"));
            QVERIFY(a.wait(testsupport::WorkTimeoutMs));
            // Waiting for the first store is enough: by then the second must have been told of the
            // change too.
            QCOMPARE(b.size(), 1);
            QCOMPARE(c.size(), 0);
        }
        QCOMPARE(platform::CalendarStore::changeWatchers(), before);
    }
};
PACTILO_TEST_CLASS(CalendarMonitorTest)

#include "CalendarMonitorTest.moc"
