/*
 * Checks the registry of file types: what start-up registers, the dialog filters made from type
 * names, the type found for a file name, and which dropped files are accepted as a logo. Type
 * names travel as lists joined by semicolons, as the All functions return them, and the registry
 * turns them into filters or matches. The types exist only after the three init calls in buildAll,
 * so FileTypesTest and FileTypesGermanTest make them in initTestCase. FileTypesBeforeStartUpTest
 * needs a process of its own, because it looks at the state before them.
 */
#include <QBuffer>
#include <QImage>
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "core/Logo.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// The order matters: registeredOnceInStartUpOrder expects the 3 import types first, then the 8
// picture types, then the 11 of FileTypesGM.
void buildAll() {
    FileTypesImport::init();
    PictureFileTypes::init();
    FileTypesGM::init();
}

// Encodes a small picture in memory, so the drop tests need no sample files. A format Qt cannot
// write would give no bytes, and the row using it would fail.
QByteArray pictureBytes(const char *format) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The patterns of a dialog filter: "PNG image (*.png)" gives "*.png".
QString patternsOf(const QString &filter) {
    // The last bracket opens the patterns; a description before it may contain brackets of its
    // own. A filter without any bracket, such as the empty one for an unknown name, comes back as
    // it is.
    const qsizetype open = filter.lastIndexOf(u'(');
    return open < 0 ? filter : filter.mid(open + 1).chopped(1);
}

}  // namespace

class FileTypesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        buildAll();
        buildAll();  // a second start-up call changes nothing
    }

    // A name may appear more than once, because the sets build their own types: image/jpeg is
    // there from the picture set and again from FileTypesGM. What must not appear twice is a set,
    // although buildAll has run two times.
    void registeredOnceInStartUpOrder() {
        QStringList names;
        for (const FileType *type : FileTypeRegistry::RegisteredTypes())
            names << type->Name;
        QCOMPARE(names,
                 (QStringList{"application/text", "text/plain",         "text/tab-separated-values",
                              "image/jpeg",       "image/png",          "image/gif",
                              "image/jp2",        "image/jpeg2000",     "image/pict",
                              "image/tiff",       "image/x-bmp",        "special/any",
                              "application/zip",  "application/bundle", "special/any",
                              "text/plain",       "application/pdf",    "image/jpeg",
                              "image/png",        "image/gif",          "svg",
                              "image/x-bmp"}));
        // The same object on each call, but another one than the type of the same name in the
        // other set. Comparing pointers therefore tells the sets apart where names cannot.
        QCOMPARE(FileTypesGM::Jpeg(), FileTypesGM::Jpeg());
        QVERIFY(FileTypesGM::Jpeg() != PictureFileTypes::Jpeg());
        QCOMPARE(FileTypesGM::SpecialAny()->toString(), QStringLiteral("special/any"));
        // Asking for types must not register new ones.
        QCOMPARE(FileTypeRegistry::RegisteredTypes().size(), names.size());
    }

    void theTypesCarryTheirData() {
        // The list ends with a semicolon, so code that splits it has to cope with an empty last
        // part.
        QCOMPARE(PictureFileTypes::All(),
                 QStringLiteral("image/jpeg;image/png;image/gif;image/jp2;image/jpeg2000;"
                                "image/pict;image/tiff;image/x-bmp;"));
        QCOMPARE(FileTypesImport::All(),
                 QStringLiteral("application/text;text/plain;text/tab-separated-values;"));
        // The raw text below mixes ".jpg" with a bare "jfif". The list gives all of them without a
        // point, in the same order.
        QCOMPARE(FileTypesGM::Jpeg()->extensionList(), (QStringList{"jpg", "jpeg", "jfif", "jpe"}));
        QCOMPARE(FileTypesGM::Jpeg()->Extensions, QStringLiteral(".jpg;.jpeg;jfif;.jpe"));
        // The trailing blank belongs to the code, as Mac type codes are four characters long.
        QCOMPARE(PictureFileTypes::ImageJp2()->MacType, QStringLiteral("jp2 "));
        QCOMPARE(PictureFileTypes::ImageJp2()->UTI, QString());
        QCOMPARE(PictureFileTypes::ImageJpeg2000()->UTI, QStringLiteral("public.jpeg-2000"));
        QCOMPARE(FileTypesGM::SVG()->MacCreator, QString());
        QCOMPARE(FileTypesGM::Pdf()->ConformsTo,
                 QStringLiteral("public.data, public.composite-content"));
        // Any and SpecialAny share the name "special/any" but are two types: only the first is
        // imported, and the second carries an extension.
        QVERIFY(FileTypesGM::Any()->Imported);
        QVERIFY(!FileTypesGM::SpecialAny()->Imported);
        QCOMPARE(FileTypesGM::SpecialAny()->Extensions, QStringLiteral(".csv"));
    }

    void dialogFilters_data() {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("patterns");
        QTest::newRow("zip") << "application/zip"
                             << "*.zip";
        // One of the two types of this name lists .csv, yet the filter must not narrow to it: any
        // file stays any file.
        QTest::newRow("any file, without extensions") << "special/any"
                                                      << "*";
        QTest::newRow("bare svg") << "svg"
                                  << "*.svg";
        // Both sets have an image/jpeg; their extensions are merged, each shown once, and the bare
        // "jfif" gets its "*." like the others.
        QTest::newRow("jpeg of both sets, jfif normalised") << "image/jpeg"
                                                            << "*.jfif *.jpe *.jpeg *.jpg";
        QTest::newRow("bmp") << "image/x-bmp"
                             << "*.bmp *.dib";
        // Two types with the same extension give one pattern, and the semicolon at the end adds
        // nothing.
        QTest::newRow("shared jp2 once") << "image/jp2;image/jpeg2000;"
                                         << "*.jp2";
        QTest::newRow("import set")
            << FileTypesImport::All()
            << "*.1st *.nfo *.readme *.asc *.ascii *.bas *.c *.class *.cp *.cpp *.h *.hp *.hpp "
               "*.i3 *.java *.m2 *.m3 *.mak *.text *.txt *.csv *.tsv";
        // A name that is not registered gives an empty filter.
        QTest::newRow("unknown name") << "image/webp"
                                      << "";
    }
    void dialogFilters() {
        QFETCH(QString, names);
        QFETCH(QString, patterns);
        QCOMPARE(patternsOf(FileTypeRegistry::NameFilter(names)), patterns);
    }

    // A dialog names its types as the desktop describes them, a type without a description by
    // its extensions, never by its internal name.
    void dialogFiltersNameTheirTypes_data() {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("start");
        QTest::newRow("any file") << "special/any"
                                  << "All Files (*)";
        QTest::newRow("import set, no description of application/text")
            << FileTypesImport::All() << "*.1st *.nfo *.readme, ";
        // Any text starts with an empty one, so for this row only the check of the labels counts.
        QTest::newRow("bare svg") << "svg"
                                  << "";
    }
    void dialogFiltersNameTheirTypes() {
        QFETCH(QString, names);
        QFETCH(QString, start);
        const QString filter = FileTypeRegistry::NameFilter(names);
        QVERIFY2(filter.startsWith(start), qPrintable(filter));
        // Takes what stands before the patterns and splits it at the commas. A slash would betray
        // an internal name such as "application/text"; an empty label would mean a type without
        // any description.
        for (const QString &label :
             filter.left(filter.lastIndexOf(QStringLiteral(" ("))).split(QStringLiteral(", ")))
            QVERIFY2(!label.contains(u'/') && !label.isEmpty(), qPrintable(filter));
    }

    void fileTypes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("type");
        const QString import = FileTypesImport::All();
        // Only the name is looked at: none of these files is created.
        QTest::newRow("csv") << "/data/Export.csv" << import << "text/tab-separated-values";
        // Capitals in the extension make no difference.
        QTest::newRow("capital extension") << "list.TSV" << import << "text/tab-separated-values";
        QTest::newRow("txt in two lists") << "a.txt" << import << "text/plain";
        QTest::newRow("nfo") << "info.nfo" << import << "application/text";
        QTest::newRow("undotted readme") << "setup.readme" << import << "application/text";
        QTest::newRow("workbook") << "book.xlsx" << import << "";
        // The name as a whole is no extension: "README" does not match the readme extension that
        // "setup.readme" does. The result is empty when no type fits.
        QTest::newRow("no extension") << "README" << import << "";
        QTest::newRow("jfif picture") << "logo.jfif" << PictureFileTypes::All() << "image/jpeg";
        QTest::newRow("jp2 picture") << "scan.jp2" << PictureFileTypes::All() << "image/jp2";
        // The any-file type also takes a name without an extension, and is returned under its own
        // name.
        QTest::newRow("any file") << "notes"
                                  << "special/any"
                                  << "special/any";
        QTest::newRow("csv is not a picture") << "a.csv" << PictureFileTypes::All() << "";
    }
    void fileTypes() {
        QFETCH(QString, file);
        QFETCH(QString, names);
        QFETCH(QString, type);
        QCOMPARE(FileTypeRegistry::TypeOfFile(file, names), type);
    }

    void logoDrops_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("pictureType");
        QTest::addColumn<bool>("readable");
        // The length has to be given, because the bytes begin with zeros and would otherwise end
        // at the first one. The literal is split before "ftyp" because f is a hex digit and would
        // be read as part of \x14.
        const QByteArray jp2Signature(
            "\x00\x00\x00\x0cjP  \r\n\x87\n\x00\x00\x00\x14"
            "ftypjp2 ",
            20);
        QTest::newRow("png") << "logo.png" << pictureBytes("PNG") << true << true;
        QTest::newRow("bmp") << "logo.bmp" << pictureBytes("BMP") << true << true;
        QTest::newRow("jpeg as jfif") << "logo.jfif" << pictureBytes("JPEG") << true << true;
        // The content is enough: a PNG under a name of no picture type is still taken.
        QTest::newRow("png with a wrong name") << "logo.dat" << pictureBytes("PNG") << true << true;
        // Here the two answers part: the name makes it a picture type, but the content cannot be
        // read. The next two rows do the same with a file that holds little more than its first
        // bytes.
        QTest::newRow("pict") << "old.pict" << QByteArray(600, '\x11') << true << false;
        QTest::newRow("jpeg 2000")
            << "scan.jp2" << jp2Signature + QByteArray(64, 'x') << true << false;
        QTest::newRow("damaged png")
            << "broken.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) << true << false;
        QTest::newRow("text") << "notes.txt" << QByteArray("just text\n") << false << false;
    }
    void logoDrops() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pictureType);
        QFETCH(bool, readable);
        const QString path = testsupport::freshDir(QStringLiteral("drops")) + u'/' + file;
        testsupport::writeFile(path, bytes);
        QCOMPARE(PictureFileTypes::IsPictureFile(path), pictureType);
        QString refusal;
        const QImage picture = PictureFileTypes::ReadDroppedPicture(path, &refusal);
        QCOMPARE(!picture.isNull(), readable);
        // The refusal is the same for a damaged picture and for a text file. It ends with the file
        // name alone, not with the path.
        QCOMPARE(refusal, readable
                              ? QString()
                              : LanguageModule::langNotAPicture() + QStringLiteral(":\n\n") + file);
    }

    // A dropped name that is no regular file is no picture, and one larger than the bound is
    // too large, both unread; nothing waits for a FIFO.
    void specialFilesAreRefusedUnread_data() { testsupport::addSpecialFileRows(); }
    // Puts something other than an ordinary logo under a picture's name, one kind per row, and
    // expects the refusal to give the matching reason.
    void specialFilesAreRefusedUnread() {
        const QString path = testsupport::freshDir(QStringLiteral("drops")) + "/logo.png";
        PACTILO_SPECIAL_FILE(special, path, pictureBytes("PNG"), PrintingModule::LogoFileLimit);
        // Only the oversized file is a regular one, so it still counts as a picture by type and is
        // refused for its size. The other kinds are not pictures at all and get the other message.
        const bool large = special.kind == testsupport::SpecialFile::SparseLarger;
        QCOMPARE(PictureFileTypes::IsPictureFile(path), large);
        QString refusal;
        QVERIFY(PictureFileTypes::ReadDroppedPicture(path, &refusal).isNull());
        QCOMPARE(refusal, (large ? LanguageModule::langPictureTooLarge()
                                 : LanguageModule::langNotAPicture()) +
                              QStringLiteral(":\n\nlogo.png"));
    }
};

// Its own process: nothing is built before start-up builds it.
class FileTypesBeforeStartUpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before start-up the accessors give null and a known name gives no filter, so code that runs
    // that early has to check. After buildAll the same accessor returns its type.
    void emptyUntilBuilt() {
        QVERIFY(!FileTypesGM::Any());
        QVERIFY(!PictureFileTypes::Png());
        QVERIFY(FileTypeRegistry::RegisteredTypes().isEmpty());
        QCOMPARE(FileTypeRegistry::NameFilter(QStringLiteral("image/png")), QString());
        // The list of names does not depend on the registry: its 8 names, each followed by a
        // semicolon, are there before any type is built.
        QCOMPARE(PictureFileTypes::All().count(u';'), 8);
        buildAll();
        QVERIFY(FileTypesGM::Any());
        QCOMPARE(FileTypesGM::Any()->Name, QStringLiteral("special/any"));
    }
};

// Its ctest entry runs with a German desktop language.
class FileTypesGermanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // If this fails, QtTest runs none of the tests below, so a wrong environment shows up here
        // and not as a wrong translation.
        QCOMPARE(Texts::userLanguage(), QStringLiteral("de"));
        buildAll();
    }

    // The dialogs' own words are German too.
    void dialogFiltersInGerman() {
        QCOMPARE(FileTypeRegistry::NameFilter(FileTypesGM::SpecialAny()->toString()),
                 QStringLiteral("Alle Dateien (*)"));
        const QString import = FileTypeRegistry::NameFilter(FileTypesImport::All());
        // This label is made of the extensions, not of words, so it reads the same as in the
        // English test. The internal name must not take its place in German either.
        QVERIFY2(import.startsWith(QStringLiteral("*.1st *.nfo *.readme, ")), qPrintable(import));
        QVERIFY2(!import.contains(QStringLiteral("application/text")), qPrintable(import));
    }
};

PACTILO_TEST_CLASS(FileTypesTest)
PACTILO_TEST_CLASS(FileTypesGermanTest)
PACTILO_TEST_CLASS(FileTypesBeforeStartUpTest)
#include "FileTypesTest.moc"
