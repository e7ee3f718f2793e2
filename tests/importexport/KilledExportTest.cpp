// A CSV and an XLSX export of many rows, killed with SIGKILL while they write over an earlier
// export: the earlier file stays byte for byte, and nothing partial takes its name. The exporting
// process is this executable started with --write; it runs the program's own export code, held
// at a row when one is named.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstring>

#include "controls/FileTypes.h"
#include "core/Dialogs.h"
#include "core/ModuleCSV.h"
#include "core/WebLinks.h"
#include "importexport/wExport.h"
#include "overview/XlsxExportWorkbook.h"
#include "platform/LongWork.h"
#include "support/FakeMainWindow.h"
#include "support/GeneratedRows.h"
#include "support/ProgramStart.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using testsupport::GeneratedRows;

namespace {

const char *const WriteMode = "--write";
constexpr int ManyRows = 100000;

// The exporting process: the export dialog writes the CSV file, the cost overview's workbook
// the XLSX file, each to the file the save dialog would have named. Held at row `holdAt` (none
// when 0), it writes on no further until it is killed.
int writeExport(const QString &kind, const QString &path, int rows, int holdAt) {
    platform::LongWork::holdAt(holdAt, LanguageExport::langWritingRow());
    testsupport::FakeMainWindow main;
    QStringList messages;
    Dialogs::setMessageHandler([&messages](const QString &text) { messages << text; });
    Dialogs::setFileChooser([&path](const Dialogs::FileRequest &) { return QStringList{path}; });
    Module1::setUrlOpener([](const QUrl &) { return true; });
    GeneratedRows model(rows);
    if (kind == QLatin1String("csv")) {
        FileTypesGM::init();
        ModuleCSV::CSVTextSeperator = QStringLiteral("\"");
        QTableView list;
        list.setModel(&model);
        wExport *dialog = wExport::openWith(&list, {});
        dialog->MoveAllFields();
        dialog->pbExport()->click();
    } else {
        XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
        book.headings = GeneratedRows::headings();
        book.rows = GeneratedRows::rows(rows);
        book.Export();
    }
    for (const QString &message : messages)
        std::fprintf(stderr, "message: %s\n", qPrintable(message));
    return messages.isEmpty() ? 0 : 1;
}

QJsonObject written(int rows) {
    QJsonArray first;
    QJsonArray last;
    for (int c = 0; c < GeneratedRows::headings().size(); ++c) {
        first << GeneratedRows::cell(0, c);
        last << GeneratedRows::cell(rows - 1, c);
    }
    return {{QStringLiteral("rows"), rows + 1},
            {QStringLiteral("first"), first},
            {QStringLiteral("last"), last}};
}

// Waits until the writer holds a file in the folder open with bytes in it, whatever its name:
// the file Qt saves into has none until it is whole. False when the writer ended first.
bool writingBegun(QProcess &writer, const QString &folder) {
    const QByteArray inFolder = QFile::encodeName(folder) + '/';
    const QString open = QStringLiteral("/proc/%1/fd").arg(writer.processId());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        if (writer.waitForFinished(1))
            return false;
        for (const QString &fd :
             QDir(open).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray link = QFile::encodeName(open + QLatin1Char('/') + fd);
            char to[4096];
            const ssize_t length = ::readlink(link.constData(), to, sizeof to);
            struct stat file {};
            if (length > 0 && QByteArray(to, int(length)).startsWith(inFolder) &&
                ::stat(link.constData(), &file) == 0 && file.st_size > 0)
                return true;
        }
    }
    return false;
}

}  // namespace

class KilledExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aKillWhileWritingLeavesTheEarlierFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("CSV") << "csv";
        QTest::newRow("XLSX") << "xlsx";
    }
    void aKillWhileWritingLeavesTheEarlierFile() {
        QFETCH(QString, kind);
        QTemporaryDir home;
        const QProcessEnvironment env =
            programstart::environment(home.path(), QStringLiteral("offscreen"));
        const QString folder = home.path() + QStringLiteral("/exports");
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("export.") + kind;
        const QString path = folder + QLatin1Char('/') + name;
        QString output;
        QVERIFY2(
            programstart::run(env, {WriteMode, kind, path, QStringLiteral("3")}, false, output),
            qPrintable(output));
        QCOMPARE(testsupport::readExportRows(path, kind == QLatin1String("csv")), written(3));

        // The CSV export is held at its middle row, its file half written. The XLSX writer puts
        // its bytes beside the file only while it closes the workbook, which cannot be held: a
        // machine that closes it before it is seen writing tries again with twice the rows.
        QProcess writer;
        QByteArray earlier;
        bool begun = false;
        for (int rows = ManyRows; !begun && rows <= 8 * ManyRows; rows *= 2) {
            if (writer.state() != QProcess::NotRunning)
                break;
            earlier = testsupport::fileBytes(path);
            QStringList arguments{WriteMode, kind, path, QString::number(rows)};
            if (kind == QLatin1String("csv"))
                arguments << QString::number(rows / 2);
            programstart::start(writer, env, arguments, false);
            QVERIFY(writer.waitForStarted());
            begun = writingBegun(writer, folder);
        }
        QVERIFY2(begun, "the export ended before it could be killed");
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        QCOMPARE(testsupport::fileBytes(path), earlier);
        // Whatever the kill left beside it goes by a name of its own.
        for (const QString &entry :
             QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry != name)
                QVERIFY2(entry.startsWith(name + QLatin1Char('.')), qPrintable(entry));
        }

        // The next export over it runs whole, and takes away what the killed one left.
        QVERIFY2(programstart::run(env, {WriteMode, kind, path, QString::number(ManyRows)}, false,
                                   output),
                 qPrintable(output));
        QCOMPARE(testsupport::readExportRows(path, kind == QLatin1String("csv")),
                 written(ManyRows));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{name});
    }
};

int main(int argc, char **argv) {
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], WriteMode) == 0) {
        QApplication app(argc, argv);
        return writeExport(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           std::atoi(argv[4]), argc == 6 ? std::atoi(argv[5]) : 0);
    }
    return programstart::runTests<KilledExportTest>(argc, argv);
}

#include "KilledExportTest.moc"
