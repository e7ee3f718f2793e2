// The page-options dialog and the logo question, driven through their controls.
#include <QCheckBox>
#include <QDropEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/Paths.h"
#include "core/media/ProjectMedia.h"
#include "reports/ReportSettings.h"
#include "settings/WOptions.h"
#include "settings/wLogoExists.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// Builds the path anew from Module1::PictureFolder at each call, so it is right only after init()
// has set that folder. The file name is the one CustomLogo must hold after a drop that was taken.
QString logoPath() {
    return Module1::PictureFolder + QStringLiteral("/CustomLogo.png");
}

// One flat colour is enough because the tests tell pictures apart by size: in drops() the dropped
// picture is 40 by 30, the dropped file 50 by 20 and the logo already there 10 by 10. A single
// pixel then stands for the whole picture.
QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A path that cannot be opened gives an empty array. In the rows of drops() where no logo exists,
// or where a folder stands in its place, this makes "before" and "after" both empty, so the
// comparison still holds when nothing was written.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next modal question the way the user would; records whether one came.
struct QuestionAnswerer {
    QString how;  // "return", "escape", "close"
    bool asked = false;
    // When it is set, the question is saved there as a picture before it is answered.
    QString shotPath;
    // Has to be called before the drop. The drop is sent synchronously and returns only once the
    // question is answered, so the answer must come from a timer that fires while the question is
    // open. The timers keep a pointer to this object, which therefore has to live until the answer
    // is given.
    void arm() {
        QTimer::singleShot(50, [this] { answer(); });
    }
    // Polls until the question is the active modal window. The cast gives null both when no modal
    // window is open and when another kind of window is in front, and in either case it tries
    // again 20 ms later instead of sending the key to the wrong window.
    void answer() {
        auto *question = qobject_cast<wLogoExists *>(QApplication::activeModalWidget());
        if (!question) {
            QTimer::singleShot(20, [this] { answer(); });
            return;
        }
        asked = true;
        // The picture has to be taken first, since each of the answers below ends the question.
        if (!shotPath.isEmpty())
            question->grab().save(shotPath);
        // Words other than "return" and "escape" end in close(), the way the window's close box
        // would end it.
        if (how == QLatin1String("return"))
            QTest::keyClick(question, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(question, Qt::Key_Escape);
        else
            question->close();
    }
};

// Sends the two events of a drag straight to the target, without a mouse. The enter event must be
// accepted first, because Qt delivers a drop only to a widget that accepted the drag. A failed
// check here leaves this helper but not the calling test. The events do not own the data, so the
// caller still has to free it.
void drop(QWidget *target, QMimeData *data) {
    const QPoint at(64, 64);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

// A picture of one grey, written from its rows so that no size needs the memory of the whole
// picture (tests/fixtures/write_large_picture.py).
bool writeLargePicture(const QString &path, const QString &kind, QSize size, int grey) {
    // The script gets path, kind, width, height and grey in this order, all as text. The result is
    // true only if the script ran without an error, and callers check it before they use the file.
    return testsupport::runPythonFile(
               QStringLiteral(PACTILO_SOURCE_DIR) + "/tests/fixtures/write_large_picture.py",
               {path, kind, QString::number(size.width()), QString::number(size.height()),
                QString::number(grey)},
               120000)
        .ok;
}

// Mode, width, height and the red of the pixel at the centre, as Pillow reads the file.
QString readWithPillow(const QString &path) {
    // Gives one line of four values separated by blanks, such as "RGB 4096 512 30" for a picture
    // of 4096 by 512 with grey 30. The index [0] takes the first band of the pixel, so the script
    // needs a picture with more than one band. The file is thereby checked by a reader other than
    // Qt's.
    return testsupport::readWithPillow(
        path, QStringLiteral("print(im.mode, im.size[0], im.size[1],"
                             " im.getpixel((im.size[0] // 2, im.size[1] // 2))[0])"));
}

}  // namespace

// The tests set the PrintingModule globals and the logo file first, then fetch the dialog through
// WOptions::instance(), work its controls and compare globals, file and controls. The allocation
// limit is read when the object is made, and two tests put it back for the time of a single read,
// to stand in for a program that has not handled a drop yet.
class PageOptionsTest : public QObject {
    Q_OBJECT
    const int m_qtAllocationLimit = QImageReader::allocationLimit();  // before any drop

private Q_SLOTS:
    // Gives each test and each data row an empty picture folder and the built-in logo. The folder
    // is emptied with everything in it and must then be made again, because saving an image does
    // not create the folder it goes to.
    void init() {
        Module1::PictureFolder = Module1::DataFolderPath();
        QDir(Module1::PictureFolder).removeRecursively();
        QVERIFY(QDir().mkpath(Module1::PictureFolder));
        PrintingModule::LogoPicture = Pactilo1024();
        PrintingModule::CustomLogo.clear();
        PrintingModule::UseDefaultLogo = true;
        PrintingModule::PrintLogo = true;
        PrintingModule::PrintFooter = true;
        PrintingModule::PageTitel = QStringLiteral("All contracts");
        PrintingModule::PageSubTitel = QString();
        // This answer is shared by all questions, so a Return in one test would otherwise still
        // count as a yes when the next one starts.
        wLogoExists::OverwriteAnswer = false;
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // PrintLogo is switched off before the dialog is fetched, because the dialog takes its first
    // state from the globals when it is made. From then on each control writes its global at once;
    // there is no step that confirms the changes.
    void opensFromTheGlobalsAndEditsThemAtOnce() {
        PrintingModule::PrintLogo = false;
        WOptions *d = WOptions::instance();
        QCOMPARE(WOptions::instance(), d);
        d->show();
        QCOMPARE(d->windowTitle(), LanguageModule::langWindowTitle());
        QCOMPARE(d->TextFieldPageTitel()->text(), QStringLiteral("All contracts"));
        // The logo area follows "Print logo" from the start.
        QVERIFY(!d->Rectangle1()->isVisible());
        QVERIFY(!d->cbPrintDefaultLogo()->isVisible());
        QVERIFY(!d->lbDrop()->isVisible());
        d->cbPrintLogo()->click();
        QVERIFY(PrintingModule::PrintLogo);
        QVERIFY(d->Rectangle1()->isVisible() && d->cbPrintDefaultLogo()->isVisible());
        // The keys go to the end of the present text, and the global is compared while the field
        // still has the focus. The title must therefore be taken as it is typed and not when the
        // field is left.
        QTest::keyClicks(d->TextFieldPageTitel(), QStringLiteral(" 2026"));
        QCOMPARE(PrintingModule::PageTitel, QStringLiteral("All contracts 2026"));
        d->cbPrintFooter()->click();
        QVERIFY(!PrintingModule::PrintFooter);
        // Escape does not close it; Close does, and the next request makes a new one.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        // In a dialog, Return typed into a line edit presses the default button. With Close as
        // that button, Return in a title field would end the dialog.
        QVERIFY(!d->pbClose()->isDefault() && !d->pbClose()->autoDefault());
        // QPointer turns null when the dialog is deleted. The deletion may come after click() has
        // returned, which is why the check below waits for it.
        QPointer<WOptions> old(d);
        d->TextFieldPageSubTitel()->setText(QStringLiteral("Sub"));
        d->pbClose()->click();
        QTRY_VERIFY(!old);
        QCOMPARE(PrintingModule::PageSubTitel, QStringLiteral("Sub"));
    }

    // CustomLogo holds a bare file name that is looked up in the picture folder. Clearing the box
    // loads that 20 by 10 file into LogoPicture, and ticking it again brings the built-in picture
    // back, so the two can be told apart by size.
    void defaultLogoBox() {
        QImage custom = solid(20, 10, Qt::green);
        // The file and its name in CustomLogo have to be in place before the dialog is made and
        // the box is clicked.
        QVERIFY(custom.save(logoPath()));
        PrintingModule::CustomLogo = QStringLiteral("CustomLogo.png");
        WOptions *d = WOptions::instance();
        QVERIFY(d->cbPrintDefaultLogo()->isChecked());
        d->cbPrintDefaultLogo()->click();
        QVERIFY(!PrintingModule::UseDefaultLogo);
        QCOMPARE(PrintingModule::LogoPicture.size(), QSize(20, 10));
        d->cbPrintDefaultLogo()->click();
        QCOMPARE(PrintingModule::LogoPicture, Pactilo1024());
    }

    void drops_data() {
        QTest::addColumn<QString>("kind");      // picture, file, both, text
        QTest::addColumn<QString>("existing");  // none, logo, folder
        QTest::addColumn<QString>("answer");    // return, escape, close
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QSize>("written");  // invalid: the file is as before
        QTest::addColumn<QString>("message");

        // A QSize made without values is -1 by -1 and so not valid; drops() takes it as the sign
        // that nothing may be written.
        const QSize same;
        QTest::newRow("picture") << "picture"
                                 << "none"
                                 << "" << false << QSize(40, 30) << "";
        QTest::newRow("file") << "file"
                              << "none"
                              << "" << false << QSize(50, 20) << "";
        // The data carries a 40 by 30 picture and a 50 by 20 file at once. The written size of 50
        // by 20 shows which of them was taken.
        QTest::newRow("picture and file: the file wins") << "both"
                                                         << "none"
                                                         << "" << false << QSize(50, 20) << "";
        QTest::newRow("not an image")
            << "text"
            << "none"
            << "" << false << same << "This file is not an image file:\n\nnote.txt";
        QTest::newRow("over a logo, Return overwrites") << "picture"
                                                        << "logo"
                                                        << "return" << true << QSize(40, 30) << "";
        QTest::newRow("over a logo, Escape keeps") << "file"
                                                   << "logo"
                                                   << "escape" << true << same << "";
        QTest::newRow("over a logo, the close box keeps") << "picture"
                                                          << "logo"
                                                          << "close" << true << same << "";
        // The question comes before the dropped file is read: it is asked even for a text file,
        // and after Escape no message about the file follows.
        QTest::newRow("not an image over a logo, kept") << "text"
                                                        << "logo"
                                                        << "escape" << true << same << "";
        QTest::newRow("not an image over a logo, overwrite: the message")
            << "text"
            << "logo"
            << "return" << true << same << "This file is not an image file:\n\nnote.txt";
        // A folder that bears the logo's name makes the question appear, since something exists
        // there, and then makes the save fail. The message has to name that path.
        QTest::newRow("failed save: a folder at the file's name")
            << "picture"
            << "folder"
            << "return" << true << same << "Can not write file";
    }
    // Each row seeds what lies at the logo's path, drops one kind of data, and then expects one of
    // two outcomes: file, picture, box and name all changed together, or all of them as before.
    void drops() {
        QFETCH(QString, kind);
        QFETCH(QString, existing);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(QSize, written);
        QFETCH(QString, message);

        if (existing == QLatin1String("logo"))
            QVERIFY(solid(10, 10, Qt::red).save(logoPath()));
        if (existing == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(logoPath()));
        // Read after the old logo or folder has been put in place and before the drop, so that it
        // is the state a refused drop must leave behind.
        const QByteArray before = bytesOf(logoPath());
        const QString folder = testsupport::freshDir(QStringLiteral("drops"));
        const QString picturePath = folder + "/logo.png";
        QVERIFY(solid(50, 20, Qt::blue).save(picturePath));
        testsupport::writeFile(folder + "/note.txt", "no picture here");

        auto *data = new QMimeData;
        if (kind == QLatin1String("picture") || kind == QLatin1String("both"))
            data->setImageData(solid(40, 30, Qt::yellow));
        if (kind == QLatin1String("file") || kind == QLatin1String("both"))
            data->setUrls({QUrl::fromLocalFile(picturePath)});
        if (kind == QLatin1String("text"))
            data->setUrls({QUrl::fromLocalFile(folder + "/note.txt")});

        WOptions *d = WOptions::instance();
        d->show();
        // Taken once the dialog is open, so that anything the opening does to the picture is not
        // counted as an effect of the drop.
        const QImage logoBefore = PrintingModule::LogoPicture;
        // Has to exist before the drop, because the messages are raised while the drop is being
        // handled.
        testsupport::DialogCatcher catcher;
        QuestionAnswerer answerer{answer, false, {}};
        // Rows without an answer expect no question and leave the answerer unarmed, so its asked
        // mark stays false.
        if (!answer.isEmpty())
            answerer.arm();
        drop(d->cvLogo(), data);
        delete data;

        QCOMPARE(answerer.asked, asked);
        // Only the start of the message is compared, because the one for a failed save goes on
        // with the path. The count of one also rules out a second message.
        if (message.isEmpty())
            QCOMPARE(catcher.messages, QStringList());
        else
            QVERIFY2(catcher.messages.size() == 1 && catcher.messages.at(0).startsWith(message),
                     qPrintable(catcher.messages.join('|')));
        // A drop that was taken also clears the default logo box and its global; otherwise the new
        // logo would be stored but the built-in one printed.
        if (written.isValid()) {
            QCOMPARE(QImage(logoPath()).size(), written);
            QCOMPARE(PrintingModule::LogoPicture.size(), written);
            QVERIFY(!d->cbPrintDefaultLogo()->isChecked());
            QVERIFY(!PrintingModule::UseDefaultLogo);
            QCOMPARE(PrintingModule::CustomLogo, QStringLiteral("CustomLogo.png"));
        } else {
            QCOMPARE(bytesOf(logoPath()), before);
            QCOMPARE(PrintingModule::LogoPicture, logoBefore);
            QVERIFY(d->cbPrintDefaultLogo()->isChecked());
        }
        if (existing == QLatin1String("folder"))
            QVERIFY(catcher.messages.at(0).contains(logoPath()));
    }

    // A picture larger than 4,096 pixels on its longer side is kept scaled down to it, and
    // the reports print it after the next start, whose image reader has Qt's own limit.
    void largePicturesAreKeptScaled_data() {
        // The longer side is brought to 4096 and the other follows in proportion. For 16000 by
        // 2000 the factor is 4096 / 16000 = 0.256, and 2000 * 0.256 gives a height of 512.
        QTest::addColumn<QString>("kind");  // png1, png8, png1-interlaced, jpeg, data
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("grey");
        QTest::addColumn<QSize>("written");  // invalid: refused, the old logo stays
        QTest::addColumn<QString>("message");
        QTest::newRow("12,000 square PNG")
            << "png8" << QSize(12000, 12000) << 90 << QSize(4096, 4096) << "";
        QTest::newRow("20,000 square PNG")
            << "png1" << QSize(20000, 20000) << 255 << QSize(4096, 4096) << "";
        QTest::newRow("wide PNG, aspect kept")
            << "png8" << QSize(16000, 2000) << 30 << QSize(4096, 512) << "";
        // Here the height leads. The width is 3001 * 4096 / 9000 = 1365.8, and the expected 1365
        // shows that the fraction is dropped and not rounded.
        QTest::newRow("tall PNG, aspect kept")
            << "png8" << QSize(3001, 9000) << 200 << QSize(1365, 4096) << "";
        // The limit itself still counts as small enough: 4096 by 64 comes out with its size
        // unchanged.
        QTest::newRow("4,096 wide PNG is kept as it is")
            << "png8" << QSize(4096, 64) << 120 << QSize(4096, 64) << "";
        QTest::newRow("12,000 square JPEG")
            << "jpeg" << QSize(12000, 12000) << 60 << QSize(4096, 4096) << "";
        QTest::newRow("large picture dropped as data")
            << "data" << QSize(5000, 2500) << 150 << QSize(4096, 2048) << "";
        // Interlaced rows cannot be taken one by one, and the whole picture would take 1.6 GB.
        QTest::newRow("20,000 square interlaced PNG: too large")
            << "png1-interlaced" << QSize(20000, 20000) << 255 << QSize()
            << "This picture is too large:\n\nlarge.png";
    }
    // A small red logo is always there first, so each row runs into the question and answers it
    // with Return. The row then ends in one of two ways: a refusal that leaves the old file, or a
    // scaled file that is read back by Pillow and by the reports.
    void largePicturesAreKeptScaled() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(int, grey);
        QFETCH(QSize, written);
        QFETCH(QString, message);

        QVERIFY(solid(10, 10, Qt::red).save(logoPath()));
        const QByteArray before = bytesOf(logoPath());
        auto data = std::make_unique<QMimeData>();
        if (kind == QLatin1String("data")) {
            data->setImageData(solid(size.width(), size.height(), qRgb(grey, grey, grey)));
        } else {
            const QString path = testsupport::freshDir(QStringLiteral("large")) +
                                 (kind == QLatin1String("jpeg") ? "/large.jpg" : "/large.png");
            QVERIFY(writeLargePicture(path, kind, size, grey));
            data->setUrls({QUrl::fromLocalFile(path)});
        }

        WOptions *d = WOptions::instance();
        d->show();
        testsupport::DialogCatcher catcher;
        QuestionAnswerer answerer{QStringLiteral("return"), false, {}};
        answerer.arm();
        drop(d->cvLogo(), data.get());
        // The question is expected even in the row that is refused for its size, so asking comes
        // before the picture is judged.
        QVERIFY(answerer.asked);

        if (!written.isValid()) {
            QCOMPARE(catcher.messages, QStringList{message});
            QCOMPARE(bytesOf(logoPath()), before);
            return;
        }
        QCOMPARE(catcher.messages, QStringList());
        // JPEG keeps its grey only nearly.
        const QStringList read = readWithPillow(logoPath()).split(u' ');
        // The file must have three colour bands and no alpha, whatever kind the dropped picture
        // was.
        QCOMPARE(read.mid(0, 3),
                 (QStringList{QStringLiteral("RGB"), QString::number(written.width()),
                              QString::number(written.height())}));
        // If the read failed, the list is too short, value(3) is empty and counts as 0. The greys
        // in the rows start at 30, so a failed read cannot pass as a near match.
        QVERIFY2(qAbs(read.value(3).toInt() - grey) <= 2, qPrintable(read.join(u' ')));

        // The next start reads the logo for its reports with Qt's own allocation limit.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(m_qtAllocationLimit);
        // Emptied so that the reports cannot use the picture left by the drop and have to read the
        // file.
        PrintingModule::LogoPicture = QImage();
        const QImage printed = reports::ReportSettings::current().logo;
        // Put back before the comparisons, because a failing one leaves the function and would
        // pass the changed limit on to later tests.
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(printed.size(), written);
        QVERIFY(qAbs(qRed(printed.pixel(written.width() / 2, written.height() / 2)) - grey) <= 2);
    }

    // The question shows the logo as it was when the question opened, however often it paints;
    // the next question reads the file anew.
    void questionReadsTheLogoOncePerOpening() {
        QVERIFY(solid(64, 32, Qt::red).save(logoPath()));
        // Each grab() paints the canvas again, so each call is also one more paint that could have
        // read the file anew.
        const auto centre = [](wLogoExists &question) {
            return question.cvLogo()->grab().toImage().pixelColor(64, 64);
        };
        wLogoExists first;
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QCOMPARE(centre(first), QColor(Qt::red));
        QVERIFY(solid(64, 32, Qt::blue).save(logoPath()));
        first.cvLogo()->repaint();
        QCOMPARE(centre(first), QColor(Qt::red));
        QVERIFY(QFile::remove(logoPath()));
        QCOMPARE(centre(first), QColor(Qt::red));
        first.close();

        QVERIFY(solid(64, 32, Qt::blue).save(logoPath()));
        wLogoExists second;
        second.show();
        QCOMPARE(centre(second), QColor(Qt::blue));
    }

    // A logo kept at its full size by an older version passes Qt's own allocation limit when
    // decoded whole; the question shows it scaled.
    void questionShowsALogoSavedLarger() {
        QVERIFY(writeLargePicture(logoPath(), QStringLiteral("png8"), QSize(12000, 6000), 77));
        const int limit = QImageReader::allocationLimit();
        // Qt's own limit is in force for the opening as well as for the grab, so the check holds
        // whichever of the two reads the file.
        QImageReader::setAllocationLimit(m_qtAllocationLimit);
        wLogoExists question;
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        const QColor centre = question.cvLogo()->grab().toImage().pixelColor(64, 64);
        // Restored ahead of the comparison, since a failed QCOMPARE returns from the test at once.
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(centre, QColor(77, 77, 77));
    }

    // Besides taking the pictures, this checks that the question comes and that the dialog's
    // picture can be saved. The red logo is needed to make the drop ask; the answerer takes the
    // question's picture just before it presses Return.
    void screenshots() {
        const QString shots = QStringLiteral("/tmp/about-shots");
        QDir().mkpath(shots);
        QVERIFY(solid(10, 10, Qt::red).save(logoPath()));
        WOptions *d = WOptions::instance();
        d->show();
        auto *data = new QMimeData;
        data->setImageData(Pactilo1024().scaled(300, 200));
        QuestionAnswerer answerer{QStringLiteral("return"), false, shots + "/logo-question.png"};
        answerer.arm();
        drop(d->cvLogo(), data);
        delete data;
        QVERIFY(answerer.asked);
        QVERIFY(d->grab().save(shots + "/page-options.png"));
    }
};

PACTILO_TEST_CLASS(PageOptionsTest)
#include "PageOptionsTest.moc"
