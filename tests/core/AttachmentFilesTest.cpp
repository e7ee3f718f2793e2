/*
 * Tests how attachment files of a contract are listed, measured, saved, renamed and deleted, and
 * how the amounts and size summaries shown with them are written. The file tests work on a real
 * folder tree: they lay out small files under a contract's folder or a fresh source folder, call
 * one operation, then check both the reported outcome and what is left on disk. Their shared state
 * is the data folder, which is emptied before each run, so contract ids have meaning within one
 * test only. The number tests touch no files and compare text for given locales.
 */
#include <unistd.h>
#include <QtTest/QtTest>

#include "core/AttachmentFiles.h"
#include "core/ContractEditing.h"
#include "core/Formatting.h"
#include "core/NumberFormatters.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/FileNames.h"
#include "support/TestSupport.h"

using namespace AttachmentFiles;

namespace {

QString folderOf(qint64 id) {
    return ContractEditing::contractFolderPath(id);
}

// A file that can't be opened yields the word "missing" instead of empty bytes, so a lost file
// can't pass for an empty one. No test file here holds that word as its content.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

// The file has to exist before its mode can change, so it is written first. The owner's execute
// bit is added to the bits already there, which keeps the file readable.
void makeExecutable(const QString &path, const QByteArray &data) {
    testsupport::writeFile(path, data);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

}  // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. QCOMPARE and QVERIFY leave the function at the first failure, so the tests
// that change permissions put them back before they compare.
class AttachmentFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Removing the data folder
    // lets a test expect exact listings and byte totals, and lets the rows of renames() reuse
    // contract 8 without meeting files from the previous row.
    void init() {
        Module1::AttachmentFolder.clear();
        QDir(Module1::DataFolderPath()).removeRecursively();
    }

    // With ## decimals appear only as needed: 1.5 stays "1.5" and 3.0 loses its separator too.
    // With 00 two places are always written, so 3.0 gives "3.00". Either way a value below one
    // keeps its leading 0, although the mask has only # before the point. The mask is written with
    // comma and point, while the output takes the locale's own signs.
    void masks_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("quarter, optional") << 0.25 << "###,###.##"
                                           << "en_US"
                                           << "0.25";
        QTest::newRow("whole, optional") << 3.0 << "###,###.##" << "en_US" << "3";
        QTest::newRow("one place, optional") << 1.5 << "###,###.##" << "en_US" << "1.5";
        QTest::newRow("grouped, optional") << 1234567.891 << "###,###.##" << "en_US"
                                           << "1,234,567.89";
        QTest::newRow("German, optional") << 1234.5 << "###,###.##" << "de_DE" << "1.234,5";
        // Rounding comes before the optional places are dropped: 0.001 becomes 0.00 and then "0",
        // with no sign of a decimal point left. In the next row 0.999 becomes 1.00 and then "1".
        QTest::newRow("nothing, optional") << 0.001 << "###,###.##" << "en_US" << "0";
        QTest::newRow("rounded up, optional") << 0.999 << "###,###.##" << "en_US" << "1";
        QTest::newRow("quarter, forced") << 0.25 << "###,###.00"
                                         << "en_US"
                                         << "0.25";
        QTest::newRow("whole, forced") << 3.0 << "###,###.00" << "en_US" << "3.00";
        QTest::newRow("zero, forced") << 0.0 << "###,###.00"
                                      << "en_US"
                                      << "0.00";
        QTest::newRow("grouped, forced") << 1234.5 << "###,###.00" << "de_DE" << "1.234,50";
        QTest::newRow("negative, forced") << -12.5 << "###,###.00" << "en_US" << "-12.50";
        QTest::newRow("negative below one") << -0.5 << "###,###.00"
                                            << "de_DE"
                                            << "-0,50";
    }
    void masks() {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(Module1::FormatMask(value, mask, QLocale(locale)), text);
        // The same through a formatter kept for many numbers, with a suffix.
        const Module1::MaskFormatter formatter(mask, QLocale(locale));
        QCOMPARE(formatter.format(value, u" €"), text + QStringLiteral(" €"));
        // The call without a suffix follows one with a suffix, which shows that the formatter
        // keeps nothing from one number to the next.
        QCOMPARE(formatter.format(value), text);
    }

    // The exported files keep writing an amount below one without its 0.
    void amountsAsExported_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("exported");
        QTest::newRow("zero") << "0.00 €"
                              << "en_US"
                              << ".00 €";
        QTest::newRow("German half") << "0,50 €"
                                     << "de_DE"
                                     << ",50 €";
        QTest::newRow("negative") << "-0.50 $"
                                  << "en_US"
                                  << "-.50 $";
        QTest::newRow("whole part") << "10.00 €"
                                    << "en_US"
                                    << "10.00 €";
        QTest::newRow("grouped") << "1,000.00 €"
                                 << "en_US"
                                 << "1,000.00 €";
        QTest::newRow("nothing shown") << "0"
                                       << "en_US"
                                       << "0";
    }
    void amountsAsExported() {
        QFETCH(QString, shown);
        QFETCH(QString, locale);
        QFETCH(QString, exported);
        QCOMPARE(Module1::AmountAsExported(shown, QLocale(locale)), exported);
    }

    // The overload without a mask must give the same text as the forced two-decimal mask. The
    // values cover zero, amounts near a rounding edge such as 0.004 and 999.995, grouping and a
    // negative number. Only agreement is checked here; the exact texts are in masks_data().
    void twoDecimalMaskIsTheOldOne() {
        for (double v : {0.0, 0.004, 0.5, 12.345, 999.995, 1234567.0, -3.1})
            QCOMPARE(Module1::FormatMask(v, QLocale(QStringLiteral("de_DE"))),
                     Module1::FormatMask(v, u"###,###.00", QLocale(QStringLiteral("de_DE"))));
    }

    // A megabyte is 1048576 bytes: 1310720 / 1048576 = 1.25, and 1000000 bytes give 0.95 rather
    // than 1. Without rows the text has neither count nor size, even when the folder holds 100
    // bytes, and it keeps its leading blank. One row takes the singular, and a missing folder
    // drops the size part.
    void summaries_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("bytes");  // -1: no folder
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0 << qint64(100) << " Attachments";
        QTest::newRow("one, no folder") << 1 << qint64(-1) << "1 Attachment";
        QTest::newRow("three, 1.25 MB") << 3 << qint64(1310720) << "3 Attachments: 1.25 MB";
        QTest::newRow("quarter MB") << 2 << qint64(262144) << "2 Attachments: 0.25 MB";
        QTest::newRow("binary megabytes") << 1 << qint64(1000000) << "1 Attachment: 0.95 MB";
        QTest::newRow("large") << 12 << qint64(2048LL * 1048576) << "12 Attachments: 2,048 MB";
    }
    void summaries() {
        QFETCH(int, rows);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // summary() is given no locale, so the expected point and the grouping in "2,048" rest on
        // the application-wide default. It is set for this call and returned to the C locale
        // afterwards.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(summary(rows, bytes < 0 ? std::nullopt : std::optional<qint64>(bytes)), text);
        QLocale::setDefault(QLocale::c());
    }

    // Listing and measuring follow different rules. A file with .DS_Store in its name or in a
    // folder above it, in any letter case, is left out of the list but still counts towards the
    // bytes, while other hidden files are listed.
    void walkListsFilesDepthFirstAndCountsAllBytes() {
        const QString folder = folderOf(7);
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "12345");
        testsupport::writeFile(folder + QStringLiteral("/scans/b.pdf"), "123");
        testsupport::writeFile(folder + QStringLiteral("/scans/.hidden"), "1");
        testsupport::writeFile(folder + QStringLiteral("/.DS_Store"), "1234567890");
        testsupport::writeFile(folder + QStringLiteral("/notes.ds_store.txt"), "12");
        testsupport::writeFile(folder + QStringLiteral("/x.DS_Store/c.txt"), "1");
        testsupport::writeFile(folder + QStringLiteral("/z.txt"), "");
        // A link to a folder outside is neither walked nor measured.
        const QString outside = testsupport::freshDir(QStringLiteral("outside"));
        testsupport::writeFile(outside + QStringLiteral("/big.bin"), QByteArray(5000, 'x'));
        // If the link were followed, big.bin would show up among the names and the total would
        // grow by 5000 bytes.
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/link")));

        const Listing listing = walk(folder);
        QStringList names;
        for (const Entry &e : listing.files) {
            names << e.name;
            QVERIFY(QFileInfo(e.path).isAbsolute());
            QCOMPARE(QFileInfo(e.path).fileName(), e.name);
        }
        // The scans folder is entered at its place between a.pdf and z.txt, so its files come
        // before z.txt. The order is part of what is checked.
        QCOMPARE(names, (QStringList{"a.pdf", ".hidden", "b.pdf", "z.txt"}));
        // The terms are a.pdf, b.pdf, .hidden and the three unlisted files, 22 bytes in all; the
        // empty z.txt adds nothing.
        QCOMPARE(listing.bytes, qint64(5 + 3 + 1 + 10 + 2 + 1));
        QCOMPARE(folderBytes(folder), listing.bytes);
    }

    void foldersAreMadeOnlyWhenAsked() {
        // Contract id 0 stands for no contract and yields no folder, even when creation is asked
        // for. The data folder itself is there after the call, although init() had removed it.
        QVERIFY(!contractFolder(0, true));
        QVERIFY(QFileInfo(Module1::DataFolderPath()).isDir());
        // Without the create flag the caller still gets the path the folder would have, so a
        // result here doesn't mean the folder exists.
        const std::optional<QString> looked = contractFolder(5, false);
        QVERIFY(looked);
        QVERIFY(!QFileInfo::exists(*looked));
        QVERIFY(QFileInfo(*contractFolder(5, true)).isDir());
        QCOMPARE(QFileInfo(*looked).fileName(), QStringLiteral("5"));
    }

    // A name must be a single path component: empty names, "." and "..", and anything with a slash
    // are refused. A leading dot alone is fine, as are blanks and ampersands.
    void safeNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a.pdf" << true;
        QTest::newRow("ampersand and blanks") << "Car & Co 2.pdf" << true;
        QTest::newRow("hidden") << ".notes" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "../x" << false;
        QTest::newRow("inner slash") << "a/b" << false;
        // A QString knows its length and can hold a NUL in the middle, but a C path call would
        // stop there and see just "a". The name is joined from pieces because a plain literal
        // would end at the NUL.
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    }
    void safeNames() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeName(name), safe);
    }

    void saveCopiesOnceAndReportsTheOutcome() {
        const QString source = testsupport::freshDir(QStringLiteral("src"));
        testsupport::writeFile(source + QStringLiteral("/a.pdf"), "new");
        // The same source is used with id 0 and then with id 3, so the contract id alone makes the
        // difference between the two outcomes.
        QCOMPARE(saveNewAttachment(source + QStringLiteral("/a.pdf"), 0).outcome,
                 SaveOutcome::NoContract);
        const Saved saved = saveNewAttachment(source + QStringLiteral("/a.pdf"), 3);
        QCOMPARE(saved.outcome, SaveOutcome::Saved);
        QCOMPARE(saved.copyPath, folderOf(3) + QStringLiteral("/a.pdf"));
        QCOMPARE(readAll(saved.copyPath), QByteArray("new"));
        // The source changes before the second save, so the later read can tell a kept copy from
        // an overwritten one: it must still be "new".
        testsupport::writeFile(source + QStringLiteral("/a.pdf"), "newer");
        QCOMPARE(saveNewAttachment(source + QStringLiteral("/a.pdf"), 3).outcome,
                 SaveOutcome::NameTaken);
        QCOMPARE(readAll(saved.copyPath), QByteArray("new"));
        // No gone.pdf exists in the contract folder either, so the name is free and the outcome
        // comes from the missing source.
        QCOMPARE(saveNewAttachment(source + QStringLiteral("/gone.pdf"), 3).outcome,
                 SaveOutcome::Failed);
    }

    void aFailedFolderCopyLeavesNothing() {
        // Permission bits don't hold root back, so the locked file would be copied and the
        // expected failure couldn't happen.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        const QString source = testsupport::freshDir(QStringLiteral("docs"));
        testsupport::writeFile(source + QStringLiteral("/a.txt"), "a");
        testsupport::writeFile(source + QStringLiteral("/locked.txt"), "b");
        // The file becomes write-only after its content is in place. The copy of the folder then
        // meets one readable and one unreadable file, and whatever was copied by that point must
        // be gone again along with the docs folder.
        QFile::setPermissions(source + QStringLiteral("/locked.txt"), QFileDevice::WriteOwner);
        const Saved saved = saveNewAttachment(source, 4);
        QFile::setPermissions(source + QStringLiteral("/locked.txt"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(saved.outcome, SaveOutcome::Failed);
        QVERIFY(!QFileInfo::exists(folderOf(4) + QStringLiteral("/docs")));
    }

    void aReadOnlyContractFolderRefusesTheCopy() {
        if (::geteuid() == 0)
            QSKIP("root writes everywhere");
        const QString source = testsupport::freshDir(QStringLiteral("ro"));
        testsupport::writeFile(source + QStringLiteral("/a.pdf"), "a");
        const QString folder = *contractFolder(6, true);
        // Adding an entry to a directory needs its write bit. Read and execute stay, so the folder
        // can still be looked into and the failure comes from the copy itself.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const Saved saved = saveNewAttachment(source + QStringLiteral("/a.pdf"), 6);
        // The write bit comes back before the checks. A failed check would otherwise leave a
        // folder whose entries the next init() couldn't remove.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QCOMPARE(saved.outcome, SaveOutcome::Failed);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/a.pdf")));
    }

    void folderCopiesFollowNoLinkAndNeverEnterThemselves() {
        const QString root = testsupport::freshDir(QStringLiteral("self"));
        testsupport::writeFile(root + QStringLiteral("/docs/old/b.txt"), "b");
        testsupport::writeFile(root + QStringLiteral("/docs/a.txt"), "a");
        const QString outside = testsupport::freshDir(QStringLiteral("elsewhere"));
        testsupport::writeFile(outside + QStringLiteral("/secret.txt"), "s");
        QVERIFY(QFile::link(outside, root + QStringLiteral("/docs/link")));
        // The second argument is the folder to copy into, and the source keeps its own name there,
        // so docs arrives as dst/docs. The link inside is skipped without making the copy fail.
        QVERIFY(ContractEditing::copyFileOrFolder(root + QStringLiteral("/docs"),
                                                  root + QStringLiteral("/dst")));
        QCOMPARE(readAll(root + QStringLiteral("/dst/docs/old/b.txt")), QByteArray("b"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/dst/docs/link")));
        // Copying docs into docs/old would put the copy inside the tree being read, which could
        // then go on finding its own output. Both this and copying docs into itself are refused,
        // and no docs folder may be left behind in old.
        QVERIFY(!ContractEditing::copyFileOrFolder(root + QStringLiteral("/docs"),
                                                   root + QStringLiteral("/docs/old")));
        QVERIFY(!ContractEditing::copyFileOrFolder(root + QStringLiteral("/docs"),
                                                   root + QStringLiteral("/docs")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/docs/old/docs")));
    }

    // Names that are not UTF-8 are copied by their own bytes, alone and inside a folder, and
    // such a name already there is taken.
    void namesThatAreNotUtf8AreSavedByTheirBytes_data() {
        QTest::addColumn<QByteArray>("added");
        QTest::addColumn<QByteArrayList>("copied");
        QTest::newRow("file") << QByteArray("docs\xFE/bad\xFF.txt")
                              << QByteArrayList{"bad\xFF.txt"};
        QTest::newRow("folder") << QByteArray("docs\xFE")
                                << QByteArrayList{"docs\xFE/bad\xFF.txt", "docs\xFE/plain.txt",
                                                  "docs\xFE/sub\xFD/c\xFC.txt"};
    }
    void namesThatAreNotUtf8AreSavedByTheirBytes() {
        QFETCH(QByteArray, added);
        QFETCH(QByteArrayList, copied);
        const QString source = testsupport::freshDir(QStringLiteral("raw"));
        // Turns raw name bytes into the QString form that platform::decodeFileName gives them,
        // which the save and the test's file helpers then work with.
        const auto raw = [](const QString &folder, const QByteArray &name) -> QString {
            return folder + QLatin1Char('/') + platform::decodeFileName(name);
        };
        // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole name comes back.
        // "docs\xFE" therefore stays as it is, while "docs\xFE/bad\xFF.txt" gives "bad\xFF.txt".
        const auto lastName = [](const QByteArray &path) {
            return path.mid(path.lastIndexOf('/') + 1);
        };
        // Each file holds its own name.
        for (const QByteArray name :
             {"docs\xFE/bad\xFF.txt", "docs\xFE/plain.txt", "docs\xFE/sub\xFD/c\xFC.txt"})
            testsupport::writeRawNamedFile(raw(source, name), lastName(name));
        const Saved saved = saveNewAttachment(raw(source, added), 12);
        QCOMPARE(saved.outcome, SaveOutcome::Saved);
        QCOMPARE(saved.copyPath, raw(folderOf(12), lastName(added)));
        // Since each source file holds its own last name as content, comparing content with name
        // shows that every copy landed under the right name and no two were mixed up.
        for (const QByteArray &name : copied)
            QCOMPARE(testsupport::rawNamedFileBytes(raw(folderOf(12), name)), lastName(name));
        QCOMPARE(saveNewAttachment(raw(source, added), 12).outcome, SaveOutcome::NameTaken);
    }

    void renames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        QTest::newRow("new name") << "b.pdf" << int(RenameOutcome::Renamed);
        QTest::newRow("unchanged") << "a.pdf" << int(RenameOutcome::Unchanged);
        QTest::newRow("taken") << "taken.pdf" << int(RenameOutcome::Taken);
        // Changing only the letter case is a real rename. On a file system that ignores case,
        // A.pdf would seem to exist already, yet the result must not be Taken.
        QTest::newRow("case only") << "A.pdf" << int(RenameOutcome::Renamed);
        QTest::newRow("empty") << "" << int(RenameOutcome::Unsafe);
        QTest::newRow("up") << ".." << int(RenameOutcome::Unsafe);
        QTest::newRow("path") << "../../escape.pdf" << int(RenameOutcome::Unsafe);
    }
    void renames() {
        QFETCH(QString, name);
        QFETCH(int, outcome);
        const QString folder = folderOf(8);
        testsupport::writeFile(folder + QStringLiteral("/sub/a.pdf"), "mine");
        testsupport::writeFile(folder + QStringLiteral("/sub/taken.pdf"), "other");
        // A file of the same name sits one level up, so a rename that looked up the bare name in
        // the contract folder would hit the wrong file and show in the checks below.
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "top");
        const Renamed renamed = renameAttachment(folder + QStringLiteral("/sub/a.pdf"), name, 8);
        QCOMPARE(int(renamed.outcome), outcome);
        // The row's own file, in its own folder; nothing else changes.
        QCOMPARE(readAll(folder + QStringLiteral("/a.pdf")), QByteArray("top"));
        QCOMPARE(readAll(folder + QStringLiteral("/sub/taken.pdf")), QByteArray("other"));
        if (renamed.outcome == RenameOutcome::Renamed) {
            // The new name is placed in the file's own subfolder, not at the top of the contract
            // folder.
            QCOMPARE(renamed.newPath, folder + QStringLiteral("/sub/") + name);
            QCOMPARE(readAll(renamed.newPath), QByteArray("mine"));
        } else {
            QCOMPARE(readAll(folder + QStringLiteral("/sub/a.pdf")), QByteArray("mine"));
        }
    }

    void deletesStayInsideTheContractFolder() {
        const QString folder = folderOf(9);
        testsupport::writeFile(folder + QStringLiteral("/sub/a.pdf"), "sub");
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "top");
        const QString other = folderOf(10) + QStringLiteral("/x.pdf");
        testsupport::writeFile(other, "x");
        QCOMPARE(deleteAttachment(folder + QStringLiteral("/sub/a.pdf"), 9), DeleteOutcome::Deleted);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/a.pdf")));
        // The second delete reports Missing and doesn't fall back to the a.pdf at the top level.
        QCOMPARE(deleteAttachment(folder + QStringLiteral("/sub/a.pdf"), 9), DeleteOutcome::Missing);
        QCOMPARE(deleteAttachment(other, 9), DeleteOutcome::Outside);
        // As text this path begins with the folder of contract 9, but the ".." leads into that of
        // contract 10. Comparing prefixes alone would let it through.
        QCOMPARE(deleteAttachment(folder + QStringLiteral("/../10/x.pdf"), 9),
                 DeleteOutcome::Outside);
        QVERIFY(QFileInfo::exists(other));
        // A link inside the folder goes, never what it points at.
        QVERIFY(QFile::link(other, folder + QStringLiteral("/link.pdf")));
        // What counts is where the link itself lies. Its target belongs to contract 10, so
        // resolving the link first would give Outside.
        QCOMPARE(deleteAttachment(folder + QStringLiteral("/link.pdf"), 9), DeleteOutcome::Deleted);
        QVERIFY(QFileInfo::exists(other));
    }

    // A desktop entry counts as an application without any execute bit. Other files need both the
    // bit and a matching start, ELF or #!, so a PDF marked executable isn't one, nor is an ELF
    // file without the bit.
    void applications_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("application");
        QTest::newRow("desktop entry") << "app.desktop" << QByteArray("[Desktop Entry]") << false
                                       << true;
        // The literal is split after \x7f because E is a hex digit and would be read as part of
        // the escape. The length 6 counts the 7F byte, the three letters and the two bytes after
        // them.
        QTest::newRow("ELF") << "tool" << QByteArray("\x7f" "ELF\x02\x01", 6) << true << true;
        QTest::newRow("script") << "run.sh" << QByteArray("#!/bin/sh\n") << true << true;
        QTest::newRow("x bit alone") << "scan.pdf" << QByteArray("%PDF-1.4") << true << false;
        QTest::newRow("ELF without x bit") << "core" << QByteArray("\x7f" "ELF", 4) << false
                                           << false;
        QTest::newRow("plain") << "a.txt" << QByteArray("text") << false << false;
    }
    void applications() {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(bool, executable);
        QFETCH(bool, application);
        const QString path = testsupport::freshDir(QStringLiteral("apps")) + QLatin1Char('/') + name;
        if (executable)
            makeExecutable(path, data);
        else
            testsupport::writeFile(path, data);
        QCOMPARE(isApplication(path), application);
        QVERIFY(!isFolder(path));
    }

    // isFolder() looks through a link to what it points at, unlike walk(), which doesn't enter a
    // linked folder.
    void linksToFoldersAreFolders() {
        const QString root = testsupport::freshDir(QStringLiteral("fl"));
        QDir(root).mkdir(QStringLiteral("real"));
        QVERIFY(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/link")));
        QVERIFY(isFolder(root + QStringLiteral("/link")));
    }
};

// The class with Q_OBJECT is defined in a source file, so moc's output is included below, where
// the full class definition is already known.
PACTILO_TEST_CLASS(AttachmentFilesTest)
#include "AttachmentFilesTest.moc"
