#include "support/TestSupport.h"

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/Database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QtTest/QtTest>

namespace testsupport {

QString homeDir() {
    return qEnvironmentVariable("HOME");
}

QString freshDir(const QString &name) {
    QDir dir(homeDir() + QStringLiteral("/scratch/") + name);
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

void writeFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(data);
}

void closeAllWindows() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && !qobject_cast<QMenu *>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DialogCatcher::DialogCatcher() {
    Dialogs::setMessageHandler([this](const QString &text) { messages << text; });
    Dialogs::setQuestionHandler([this](const Dialogs::Question &question) {
        questions << question.text;
        askedQuestions << question;
        return answers.isEmpty() ? Dialogs::Answer::No : answers.takeFirst();
    });
    Dialogs::setFolderChooser([this](const Dialogs::FolderRequest &request) {
        folderRequests << request;
        return folderAnswer;
    });
    Dialogs::setFileChooser([this](const Dialogs::FileRequest &request) {
        fileRequests << request;
        const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        if (answer.isEmpty())
            return QStringList();
        return request.kind == Dialogs::FileRequest::Kind::OpenSeveral
                   ? answer.split(QLatin1Char('\n'))
                   : QStringList{answer};
    });
}

DialogCatcher::~DialogCatcher() {
    Dialogs::setMessageHandler({});
    Dialogs::setQuestionHandler({});
    Dialogs::setFolderChooser({});
    Dialogs::setFileChooser({});
}

bool freshDatabase(const QStringList &statements) {
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    QDir(Module1::DataFolderPath()).removeRecursively();
    if (!Module1::StartupDatabase())
        return false;
    platform::Database &db = Module1::db();
    for (const QString &sql : statements) {
        if (!db.execute(sql)) {
            qWarning("fixture statement failed: %s", qPrintable(sql));
            return false;
        }
    }
    return true;
}

QVariant storedColumn(qint64 id, const QString &name) {
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    if (!other.connect())
        return QStringLiteral("<no connection>");
    return other.scalar(QStringLiteral("SELECT %1 FROM vertrag WHERE vID = ?").arg(name), {id});
}

bool damageTablePage(const QString &path, const QString &table, bool root) {
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        platform::Database db(path);
        if (!db.connect())
            return false;
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        page = root ? db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                {table})
                          .toLongLong()
                    : db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?1 AND "
                                               "pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET "
                                               "(SELECT count(*) / 2 FROM dbstat WHERE name = ?1 "
                                               "AND pagetype = 'leaf')"),
                                {table})
                          .toLongLong();
    }
    QFile f(path);
    if (page < 2 || pageSize <= 0 || !f.open(QIODevice::ReadWrite) ||
        !f.seek((page - 1) * pageSize))
        return false;
    return f.write(QByteArray("\xde\xad\xbe\xef", 4).repeated(int(pageSize / 4))) == pageSize;
}

}  // namespace testsupport
