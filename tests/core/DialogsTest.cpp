/*
 * Drives the functions of Dialogs with handlers in place of real windows and checks two things:
 * when the task set by setBeforeNextDialog() runs, and in which folder a file dialog starts. The
 * first class installs its own handlers and records the order of events; the second reads the
 * requests that a DialogCatcher has collected. Handlers, the pending task and the remembered
 * folders belong to Dialogs and not to a test object, so tests have to clear them or avoid what an
 * earlier one has set.
 */
#include <QDir>
#include <QtTest/QtTest>

#include "core/Dialogs.h"
#include "support/TestSupport.h"

// Lets the enum travel through QTest::addColumn() and QFETCH, which carry their values by meta
// type.
Q_DECLARE_METATYPE(Dialogs::SaveKind)

// The task set to run before the next dialog: once, before the dialog of any kind is shown, and
// not at all once cleared.
class DialogsTest : public QObject {
    Q_OBJECT

    QStringList m_events;

    // Each handler notes the same word, so one expected list fits all kinds of dialog. Except for
    // the question, the answers are those of a cancelled dialog: empty text, empty list, invalid
    // colour. The file handler serves both chooseFile() and chooseFiles().
    void installHandlers() {
        Dialogs::setMessageHandler([this](const QString &) { m_events << "dialog"; });
        Dialogs::setQuestionHandler([this](const Dialogs::Question &) {
            m_events << "dialog";
            return Dialogs::Answer::Yes;
        });
        Dialogs::setFolderChooser([this](const Dialogs::FolderRequest &) {
            m_events << "dialog";
            return QString();
        });
        Dialogs::setFileChooser([this](const Dialogs::FileRequest &) {
            m_events << "dialog";
            return QStringList();
        });
        Dialogs::setColorChooser([this](const QColor &, const QString &) {
            m_events << "dialog";
            return QColor();
        });
    }

private Q_SLOTS:
    // The same object serves all tests and rows, so events of the previous one would still be in
    // the list.
    void init() {
        m_events.clear();
        installHandlers();
    }
    // The handlers capture this object and must not stay behind when it is gone. A task that no
    // dialog has used up would otherwise run in a later test.
    void cleanup() {
        Dialogs::setBeforeNextDialog({});
        Dialogs::setMessageHandler({});
        Dialogs::setQuestionHandler({});
        Dialogs::setFolderChooser({});
        Dialogs::setFileChooser({});
        Dialogs::setColorChooser({});
    }

    void taskRunsOnceBeforeTheNextDialog_data() {
        QTest::addColumn<QString>("kind");
        // "colour" has no branch of its own in the test: it takes the final else, as would any
        // kind added here without a branch.
        for (const char *kind : {"message", "question", "folder", "file", "files", "colour"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void taskRunsOnceBeforeTheNextDialog() {
        QFETCH(QString, kind);
        const auto dialog = [&kind] {
            if (kind == QLatin1String("message"))
                Dialogs::showMessage(QStringLiteral("text"));
            else if (kind == QLatin1String("question"))
                Dialogs::ask(QStringLiteral("text"));
            else if (kind == QLatin1String("folder"))
                Dialogs::chooseFolder({});
            else if (kind == QLatin1String("file"))
                Dialogs::chooseFile({});
            else if (kind == QLatin1String("files"))
                Dialogs::chooseFiles({});
            else
                Dialogs::chooseColor(Qt::red, QString());
        };
        // The task is set once and two dialogs follow. A task that stayed set would give task,
        // dialog, task, dialog, and one run too late would give dialog first.
        Dialogs::setBeforeNextDialog([this] { m_events << "task"; });
        dialog();
        dialog();
        QCOMPARE(m_events, (QStringList{"task", "dialog", "dialog"}));
    }

    void clearedTaskNeverRuns() {
        Dialogs::setBeforeNextDialog([this] { m_events << "task"; });
        // An empty function takes the place of the waiting task, so the message below is the only
        // event.
        Dialogs::setBeforeNextDialog({});
        Dialogs::showMessage(QStringLiteral("text"));
        QCOMPARE(m_events, QStringList{"dialog"});
    }

    // Without handlers the dialogs answer by themselves; the task still runs first.
    void taskRunsWithoutHandlers() {
        // init() has installed the handlers again, so they are removed here by hand.
        cleanup();
        bool ran = false;
        Dialogs::setBeforeNextDialog([&ran] { ran = true; });
        // The installed handler would have answered Yes, so No also shows that Dialogs replied by
        // itself.
        QCOMPARE(Dialogs::ask(QStringLiteral("text")), Dialogs::Answer::No);
        QVERIFY(ran);
    }
};

// Save dialogs start in the user's folders, each kind where its last file went in this run.
class SaveFoldersTest : public QObject {
    Q_OBJECT

    QString m_documents, m_pictures;

    // The desktop's folders as its user-dirs file names them, away from the home's defaults.
    void nameUserFolders(bool made) {
        const QString home = testsupport::homeDir();
        m_documents = home + QStringLiteral("/Dokumente");
        m_pictures = home + QStringLiteral("/Bilder");
        // The names differ from the usual Documents and Pictures, so a start folder that matches
        // can only come from reading this file.
        testsupport::writeFile(home + QStringLiteral("/.config/user-dirs.dirs"),
                               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        // The file names both folders either way; with made false they are missing from the disk,
        // which is the case missingUserFoldersGiveTheHome() needs.
        for (const QString &folder : {m_documents, m_pictures}) {
            if (made)
                QDir().mkpath(folder);
            else
                QDir(folder).removeRecursively();
        }
    }

    // The start holds a bare file name, and Dialogs is expected to put the folder of the kind in
    // front of it.
    static Dialogs::FileRequest save(Dialogs::SaveKind kind, const QString &name) {
        Dialogs::FileRequest request;
        request.kind = Dialogs::FileRequest::Kind::Save;
        request.start = name;
        request.saves = kind;
        return request;
    }

private Q_SLOTS:
    // Makes the folders anew for each test, since one test deletes them.
    void init() { nameUserFolders(true); }

    void firstSaveOfAKindStartsInItsUserFolder_data() {
        QTest::addColumn<Dialogs::SaveKind>("kind");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("PDF") << Dialogs::SaveKind::Pdf << false;
        QTest::newRow("HTML") << Dialogs::SaveKind::Html << false;
        QTest::newRow("XLSX") << Dialogs::SaveKind::Xlsx << false;
        QTest::newRow("CSV") << Dialogs::SaveKind::Csv << false;
        QTest::newRow("chart") << Dialogs::SaveKind::Chart << true;
    }
    void firstSaveOfAKindStartsInItsUserFolder() {
        QFETCH(Dialogs::SaveKind, kind);
        QFETCH(bool, pictures);
        testsupport::DialogCatcher dialogs;
        // No answer is set, so the dialog counts as cancelled and the kind keeps no folder from
        // this row.
        Dialogs::chooseFile(save(kind, QStringLiteral("proposed name")));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].start,
                 (pictures ? m_pictures : m_documents) + QStringLiteral("/proposed name"));
    }

    // Kinds keep folders of their own; a cancel keeps the folder, a folder gone gives the
    // default again.
    void eachKindStartsWhereItsLastFileWent() {
        const QString reports = testsupport::freshDir(QStringLiteral("reports"));
        const QString sheets = testsupport::freshDir(QStringLiteral("sheets"));
        testsupport::DialogCatcher dialogs;
        // Returns the start that the dialog was given. The folder of the answer is known only
        // afterwards, so it shows in the next call for the same kind.
        const auto startOf = [&dialogs](Dialogs::SaveKind kind, const QString &name) {
            Dialogs::chooseFile(save(kind, name));
            return dialogs.fileRequests.last().start;
        };
        using K = Dialogs::SaveKind;
        // One answer serves one dialog. The first PDF save starts in the documents folder and ends
        // in reports, the second starts in reports and is cancelled. HTML and charts still get
        // their defaults.
        dialogs.fileAnswers = {reports + QStringLiteral("/march.pdf")};
        QCOMPARE(startOf(K::Pdf, QStringLiteral("test.pdf")), m_documents + "/test.pdf");
        QCOMPARE(startOf(K::Pdf, QStringLiteral("test.pdf")), reports + "/test.pdf");
        QCOMPARE(startOf(K::Html, QStringLiteral("test.html")), m_documents + "/test.html");
        QCOMPARE(startOf(K::Chart, QStringLiteral("Rent")), m_pictures + "/Rent");
        dialogs.fileAnswers = {sheets + QStringLiteral("/a.xlsx")};
        // Called only to use up the answer; the two calls after it show that the folder sheets
        // survives a cancel.
        startOf(K::Xlsx, QStringLiteral("x.xlsx"));
        QCOMPARE(startOf(K::Xlsx, QStringLiteral("x.xlsx")), sheets + "/x.xlsx");  // cancelled
        QCOMPARE(startOf(K::Xlsx, QStringLiteral("x.xlsx")), sheets + "/x.xlsx");
        QCOMPARE(startOf(K::Pdf, QStringLiteral("test.pdf")), reports + "/test.pdf");
        // The remembered folder is now gone from the disk, so the next XLSX save falls back to the
        // documents folder.
        QVERIFY(QDir(sheets).removeRecursively());
        QCOMPARE(startOf(K::Xlsx, QStringLiteral("x.xlsx")), m_documents + "/x.xlsx");
    }

    // Without the user's folders the home folder takes their place.
    void missingUserFoldersGiveTheHome() {
        nameUserFolders(false);
        testsupport::DialogCatcher dialogs;
        // CSV and chart are kinds for which no test above has answered with a file, so no
        // remembered folder can stand in for the default.
        Dialogs::chooseFile(save(Dialogs::SaveKind::Csv, QStringLiteral("Pactilo.csv")));
        Dialogs::chooseFile(save(Dialogs::SaveKind::Chart, QStringLiteral("Rent")));
        QCOMPARE(dialogs.fileRequests[0].start, testsupport::homeDir() + "/Pactilo.csv");
        QCOMPARE(dialogs.fileRequests[1].start, testsupport::homeDir() + "/Rent");
    }

    // Open dialogs and saves of no kind start where their caller says and leave the kinds alone.
    void otherRequestsKeepTheirStart() {
        const QString elsewhere = testsupport::freshDir(QStringLiteral("elsewhere"));
        testsupport::DialogCatcher dialogs;
        // Neither the kind of request nor the kind of save is set, so this one goes with the
        // defaults of FileRequest.
        Dialogs::FileRequest open;
        open.start = elsewhere;
        dialogs.fileAnswers = {elsewhere + QStringLiteral("/in.csv")};
        Dialogs::chooseFile(open);
        // With SaveKind::None the bare name is passed on as it is, without a folder in front.
        Dialogs::FileRequest plain = save(Dialogs::SaveKind::None, QStringLiteral("plain.txt"));
        dialogs.fileAnswers = {elsewhere + QStringLiteral("/plain.txt")};
        Dialogs::chooseFile(plain);
        // Two files have just been chosen in elsewhere, one of them a .csv, yet the first CSV save
        // still starts in the documents folder: only the kind given in the request counts, not the
        // file's ending.
        Dialogs::chooseFile(save(Dialogs::SaveKind::Csv, QStringLiteral("Pactilo.csv")));
        QCOMPARE(dialogs.fileRequests[0].start, elsewhere);
        QCOMPARE(dialogs.fileRequests[1].start, QStringLiteral("plain.txt"));
        QCOMPARE(dialogs.fileRequests[2].start, m_documents + "/Pactilo.csv");
    }
};

PACTILO_TEST_CLASS(DialogsTest)
PACTILO_TEST_CLASS(SaveFoldersTest)
#include "DialogsTest.moc"
