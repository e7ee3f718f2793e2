#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtTest/QtTest>

#include "platform/SaveFile.h"
#include "support/TestSupport.h"

namespace {

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The writer's part: a file written by name, as libxlsxwriter writes it.
void writeByName(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class SaveFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A save writes under the target's name with ".pactilo-" and six letters. What a save that
    // died left of the same target goes with the next save; a save still at work, another
    // target's, a link and anything else named alike stay.
    void theNextSaveRemovesWhatADeadSaveLeft() {
        const QString folder = testsupport::freshDir(QStringLiteral("named"));
        const QString target = folder + QStringLiteral("/book.xlsx");
        testsupport::writeFile(target, "the earlier book");
        const QStringList left{QStringLiteral("book.xlsx.pactilo-Ab12Cd"),
                               QStringLiteral("book.xlsx.pactilo-zzzzzz")};
        for (const QString &name : left)
            testsupport::writeFile(folder + QLatin1Char('/') + name, "half a book");
        const QStringList kept{QStringLiteral("book.xlsx.Ab12Cd"),
                               QStringLiteral("book.xlsx.pactilo-toolong"),
                               QStringLiteral("other.xlsx.pactilo-Ab12Cd"),
                               QStringLiteral("book.xlsx.pactilo-linked")};
        for (const QString &name : kept.mid(0, 3))
            testsupport::writeFile(folder + QLatin1Char('/') + name, "someone else's");
        QVERIFY(QFile::link(target, folder + QStringLiteral("/book.xlsx.pactilo-linked")));

        platform::NamedSaveFile living(target);
        QVERIFY(living.open());
        const QString livingName = QFileInfo(living.temporaryName()).fileName();
        QVERIFY2(livingName.startsWith(QStringLiteral("book.xlsx.pactilo-")) &&
                     livingName.size() == QStringLiteral("book.xlsx.pactilo-").size() + 6,
                 qPrintable(livingName));
        QStringList expected = kept;
        expected << QStringLiteral("book.xlsx") << livingName;
        expected.sort();
        QCOMPARE(entries(folder), expected);

        // A second save of the same target while the first is at work.
        {
            platform::NamedSaveFile second(target);
            QVERIFY(second.open());
            QVERIFY(entries(folder).contains(livingName));
            writeByName(second.temporaryName(), "the second book");
            QVERIFY(second.commit());
        }
        QCOMPARE(testsupport::fileBytes(target), QByteArray("the second book"));
        QCOMPARE(entries(folder), expected);
        writeByName(living.temporaryName(), "the first book");
        QVERIFY(living.commit());
        QCOMPARE(testsupport::fileBytes(target), QByteArray("the first book"));
        expected.removeOne(livingName);
        QCOMPARE(entries(folder), expected);
    }
};

PACTILO_TEST_CLASS(SaveFileTest)
#include "SaveFileTest.moc"
