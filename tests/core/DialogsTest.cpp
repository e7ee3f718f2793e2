#include <QtTest/QtTest>

#include "core/Dialogs.h"
#include "support/TestSupport.h"

// The task set to run before the next dialog: once, before the dialog of any kind is shown, and
// not at all once cleared.
class DialogsTest : public QObject {
    Q_OBJECT

    QStringList m_events;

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
    void init() {
        m_events.clear();
        installHandlers();
    }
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
        Dialogs::setBeforeNextDialog([this] { m_events << "task"; });
        dialog();
        dialog();
        QCOMPARE(m_events, (QStringList{"task", "dialog", "dialog"}));
    }

    void clearedTaskNeverRuns() {
        Dialogs::setBeforeNextDialog([this] { m_events << "task"; });
        Dialogs::setBeforeNextDialog({});
        Dialogs::showMessage(QStringLiteral("text"));
        QCOMPARE(m_events, QStringList{"dialog"});
    }

    // Without handlers the dialogs answer by themselves; the task still runs first.
    void taskRunsWithoutHandlers() {
        cleanup();
        bool ran = false;
        Dialogs::setBeforeNextDialog([&ran] { ran = true; });
        QCOMPARE(Dialogs::ask(QStringLiteral("text")), Dialogs::Answer::No);
        QVERIFY(ran);
    }
};

PACTILO_TEST_CLASS(DialogsTest)
#include "DialogsTest.moc"
