/*
 * Drives the CSV import from end to end through its three windows: a file is dropped or chosen in
 * the file window, its columns are assigned to import fields in the assignment window, and the
 * preview window writes the rows to the database. The helpers before the class send the drag, drop
 * and leave events and turn list contents into strings that compare easily. The windows are shared
 * instances, and the separators, the heading switch and the raw table are global state, so each
 * test starts from values set anew and ends with its windows closed. A test has to keep the order
 * of the way itself: the assignment window exists only after "Import CSV" was pressed, the preview
 * only after at least one field was assigned.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest/QtTest>

#include "ImportFixture.h"
#include "contracts/ContMenu.h"
#include "controls/ARListBox.h"
#include "controls/SmallSplitter.h"
#include "controls/SystemBeep.h"
#include "controls/VariableListBox.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "core/Paths.h"
#include "core/media/ProjectPictures.h"
#include "importexport/CsvImportReader.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wCSVPreview.h"
#include "importexport/wImport.h"
#include "mainwindow/Window2.h"
#include "platform/Database.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

using testsupport::DialogCatcher;

// Returns the path of a copy because some tests overwrite the file they were given, and the files
// in the source tree have to stay as they are.
QString fixture(const QString &name) {
    // A copy under the temporary home, so the path is an ordinary absolute one.
    const QString dir = testsupport::homeDir() + QStringLiteral("/csv");
    // QFile::copy makes no directories, so the target directory has to be there first.
    QDir().mkpath(dir);
    const QString copy = dir + QLatin1Char('/') + name;
    // QFile::copy refuses to overwrite an existing file. Without the removal, a copy changed by an
    // earlier test would be handed out again.
    QFile::remove(copy);
    QFile::copy(QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/csv/") + name, copy);
    return copy;
}

// The caller owns the returned data. The drag events only point to it, so it has to live until the
// last of them was sent.
QMimeData *fileDrag(const QStringList &files) {
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    // Order counts: the list keeps the order of the arguments, and the file window takes the first
    // file.
    data->setUrls(urls);
    return data;
}

// The events a drag across the well and a drop raise.
void dragOver(QWidget *target, QMimeData *data) {
    // One entering and one moving make two reports, which is why a single pass of a refused file
    // counts two beeps.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
}
// Qt delivers a drop only to the widget that took the drag's entering.
void drop(QWidget *target, QMimeData *data, QPoint at = {12, 12}) {
    // Sent even when dragOver went before: the drop would not reach the widget if a leave or a
    // refused entering had come last. A test that counts beeps has to count this entering too.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &event);
}
// Ends a drag without a drop, which has to bring the well's ordinary picture back.
void leave(QWidget *target) {
    QDragLeaveEvent event;
    QApplication::sendEvent(target, &event);
}

// The most this process has held in memory since its peak was last reset, in bytes.
qint64 peakMemory() {
    // Linux only. Where the file cannot be opened, or has no VmHWM line, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line gives kilobytes. For example "VmHWM: 51200 kB" leaves "51200 kB" after the cut and
    // the trim, and 51200 * 1024 gives 52428800 bytes. readAll is used since files under /proc
    // report a size of 0.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Compares the pixels. Two pixmaps of the same picture need not share their data, so comparing
// their identity could fail for equal pictures.
bool shows(const QLabel *well, const QPixmap &picture) {
    return well->pixmap().toImage() == picture.toImage();
}

// Gives what the model answers for its columns, whether or not the view hides its heading row.
QStringList headings(const QAbstractItemModel *m) {
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

// An empty cell gives an empty string, so the result has one entry for each row and can be
// compared as a whole.
QStringList column(const QAbstractItemModel *m, int c) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

// Returns the one shared instance, so a second call within a test gives the same window. The tests
// never delete it themselves; cleanup closes it.
wCSVImporter *openFileWindow() {
    wCSVImporter *w = wCSVImporter::instance();
    w->Show();
    return w;
}

// Goes the way of a real drag, over the well and then dropped, so the window's own checks of the
// file run as they do for a user. sendEvent returns only after the handlers have run, hence the
// data can be deleted right after and the file has been read by then.
void takeFile(wCSVImporter *w, const QString &path) {
    QMimeData *data = fileDrag({path});
    dragOver(w->ImageWell1(), data);
    drop(w->ImageWell1(), data);
    delete data;
}

// Presses the cell, then drags its row from the list onto the target's row.
void dragRow(wImport *w, CsvAssignList *from, int row, int column, CsvAssignList *to, int toRow) {
    // The rectangle is in viewport coordinates, and item views take their mouse events on the
    // viewport, so the press and the drop go there and not to the list itself.
    const QRect cell = from->visualRect(from->rows()->index(row, column));
    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(from->viewport(), Qt::LeftButton, {}, cell.center());
    // The data is asked for directly, since running a real QDrag would wait in an event loop of
    // its own until a mouse button is released. The pointer owns the data and outlives the drop.
    std::unique_ptr<QMimeData> data(w->DragRow(from, row));
    // A negative toRow means a drop below the last row, 2 pixels above the bottom edge. It hits
    // empty space only if the viewport is taller than its rows, so the caller has to make the
    // window high enough first.
    const QPoint at = toRow < 0 ? QPoint(5, to->viewport()->height() - 2)
                                : to->visualRect(to->rows()->index(toRow, 0)).center();
    drop(to->viewport(), data.get(), at);
}

// One entry for each import field in order: empty when nothing is assigned, otherwise the column's
// heading and its index in the file, such as "Category#2". The index shows that the right column
// moved and not just a right-looking text.
QStringList fieldCells(wImport *w) {
    QStringList out;
    for (int r = 0; r < w->lbImportFields()->count(); ++r) {
        const QStandardItem *cell = w->lbImportFields()->rows()->item(r, 1);
        // The text alone decides whether a field counts as assigned, because a cell may keep its
        // stored index after its text was emptied.
        out << (cell->text().isEmpty()
                    ? QString()
                    : cell->text() + QLatin1Char('#') + cell->data(Qt::UserRole).toString());
    }
    return out;
}

// Same form as fieldCells, in the order shown. The number is the column's index in the file, which
// differs from its row as soon as columns were taken out or put back.
QStringList availableRows(wImport *w) {
    QStringList out;
    for (int r = 0; r < w->lbAvFieldsImport()->count(); ++r) {
        const QStandardItem *item = w->lbAvFieldsImport()->rows()->item(r);
        out << item->text() + QLatin1Char('#') + item->data(Qt::UserRole).toString();
    }
    return out;
}

}  // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test function, again for each
// row of a data function. No test relies on what another one left in the database.
class CsvImportWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The expected values depend on this locale: "3/15/2021" is read with the month first, and
        // "1,234.50" with a comma for the thousands. On a machine set to another language the
        // tests would otherwise read other values.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Window2::registerAsMainWindow();
        // Replaces the sound by a count, so a test can tell how often the program beeped.
        SystemBeep::setHandler([this] { ++m_beeps; });
    }
    void init() {
        // QVERIFY leaves only init when it fails; Qt Test then skips the test function, so no test
        // runs without its database.
        QVERIFY(importfixture::freshDatabase());
        m_beeps = 0;
        // Deliberately not what the file window opens with, which is ";" and no qualifier. A
        // window that showed its choices without handing them on would leave these values in place
        // and be caught.
        ModuleCSV::CSVFieldSeperator = QStringLiteral(",");
        ModuleCSV::CSVTextSeperator = QStringLiteral("'");
        ModuleCSV::ExportHeadline = true;
        ModuleCSVImport::ImportFile.clear();
    }
    void cleanup() {
        // The windows go first, while the database they work with is still open.
        testsupport::closeAllWindows();
        Module1::MyDB.reset();
    }

    void opensWithItsControlsAndItsOwnChoices() {
        wCSVImporter *w = openFileWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("CSV Importer"));
        QCOMPARE(w->PopupMenuFSImport()->currentText(), QStringLiteral(";"));
        QCOMPARE(w->PopupMenuTFImport()->currentText(), QStringLiteral("None"));
        // What the popups show is what the reading uses.
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral(";"));
        // The popup's "None" is handed on as an empty qualifier, not as the word shown.
        QCOMPARE(ModuleCSV::CSVTextSeperator, QString());
        QVERIFY(!w->tfFS()->isVisible() && !w->LabelFSimport()->isVisible());
        QVERIFY(w->CheckBoxHeadlineImport()->isChecked());
        // Without a file the table has one column and no rows. Other tests rely on this when they
        // expect one entry in the list of columns although nothing was read.
        QCOMPARE(w->LBImport()->model()->columnCount(), 1);
        QCOMPARE(w->LBImport()->model()->rowCount(), 0);
        QVERIFY(shows(w->ImageWell1(), CSVIcon128()));
        QCOMPARE(w->ImageWell1()->toolTip(),
                 QStringLiteral("Drop CSV file here or click to open file"));
        QCOMPARE(w->LBImport()->geometry(), QRect(20, 226, 782, 296));
        QCOMPARE(w->PushButtonImportCSV()->mapTo(w->centralWidget(), QPoint()), QPoint(607, 118));
        // Widening moves only the list and the name field.
        w->resize(w->width() + 100, w->height() + 50);
        // The new size reaches the list only once the events are processed, so the comparison is
        // repeated until it holds. 100 more in width gives 782 + 100 = 882, and 50 more in height
        // gives 296 + 50 = 346.
        QTRY_COMPARE(w->LBImport()->geometry(), QRect(20, 226, 882, 346));
        QCOMPARE(w->tfFilename()->width(), 882);
        // The group's right edge, 182 + 620 = 802, was in line with the list's, 20 + 782 = 802. It
        // has to stay there although the list grows.
        QCOMPARE(w->GroupBox1()->geometry(), QRect(182, 20, 620, 137));
    }

    void dropsAFileAndReadsItWithTheOptions() {
        wCSVImporter *w = openFileWindow();
        QLabel *well = w->ImageWell1();
        const QString png = fixture(QStringLiteral("not-a-table.png"));
        const QString csv = fixture(QStringLiteral("contracts-semicolon-bom.csv"));

        // A picture: the beep at every report over the well, the refused picture, nothing taken.
        QMimeData *picture = fileDrag({png});
        // A refused file must beep without being read, so the file name and the import file are
        // checked to be empty further down.
        dragOver(well, picture);
        QCOMPARE(m_beeps, 2);
        QVERIFY(shows(well, CSVIconWrong128()));
        leave(well);
        QVERIFY(shows(well, CSVIcon128()));
        drop(well, picture);  // entering again beeps too
        delete picture;
        QCOMPARE(m_beeps, 4);
        QVERIFY(shows(well, CSVIconWrong128()));
        QCOMPARE(w->tfFilename()->text(), QString());
        QCOMPARE(ModuleCSVImport::ImportFile, QString());

        // Text only: no beep, no picture change.
        QMimeData text;
        // Text that names no file is none of the well's business, so the refused picture left by
        // the drop before also stays as it is.
        text.setText(QStringLiteral("hello"));
        dragOver(well, &text);
        drop(well, &text);
        QCOMPARE(m_beeps, 4);

        // The first of several files; the highlight while it is over the well.
        QMimeData *files = fileDrag({csv, png});
        // The table stands before the picture in the list. The picture would be refused on its
        // own, but as a later file it plays no part.
        dragOver(well, files);
        QVERIFY(shows(well, CSVIconHighlight128()));
        drop(well, files);
        delete files;
        QCOMPARE(m_beeps, 4);
        QVERIFY(shows(well, CSVIcon128()));
        // The window shows the path in the platform's own form, so the expected path is converted
        // the same way.
        QCOMPARE(w->tfFilename()->text(), QDir::toNativeSeparators(csv));
        const QAbstractItemModel *m = w->LBImport()->model();
        QCOMPARE(m->columnCount(), 16);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(headings(m).first(), QStringLiteral("Name"));
        // No qualifier still reads the double quotes that enclose values.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Haftpflicht \"Plus\""));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Strom; Grün"));
        // A column has to be wide enough to be seen and grabbed, whatever its content.
        QVERIFY(w->LBImport()->columnWidth(0) >= 40);

        // The qualifier re-reads at once.
        w->PopupMenuTFImport()->setCurrentIndex(0);
        QCOMPARE(ModuleCSV::CSVTextSeperator, QStringLiteral("'"));
        // With the single quote as qualifier the double quotes are ordinary characters, so they
        // stay, the doubled ones inside included.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("\"Haftpflicht \"\"Plus\"\"\""));
        // The semicolon within the quoted value now separates, so "Strom; Grün" falls apart and
        // only its first half, with the opening quote, is left in this cell.
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("\"Strom"));
        w->PopupMenuTFImport()->setCurrentIndex(1);
        QCOMPARE(ModuleCSV::CSVTextSeperator, QStringLiteral("\""));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Haftpflicht \"Plus\""));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Strom; Grün"));

        // Own separator: the field shows, each typed character re-reads.
        w->PopupMenuFSImport()->setCurrentIndex(5);
        QVERIFY(w->tfFS()->isVisible() && w->LabelFSimport()->isVisible());
        // Until something is typed the separator is empty, and the file is shown in a single
        // column instead of keeping the 16 of the choice before.
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QString());
        QCOMPARE(m->columnCount(), 1);
        QTest::keyClicks(w->tfFS(), QStringLiteral(";"));
        // The separator itself changes with the key press; only the reading waits. Hence this
        // comparison is immediate and the next one is repeated.
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral(";"));
        QTRY_COMPARE(m->columnCount(), 16);
        w->PopupMenuFSImport()->setCurrentIndex(1);
        QVERIFY(!w->tfFS()->isVisible());
        // The popup's second row is the comma, which does not split the heading line of this file.
        QCOMPARE(m->columnCount(), 1);
        w->PopupMenuFSImport()->setCurrentIndex(0);

        // The heading box hides the heading row only; it reads nothing again.
        testsupport::writeFile(csv, "other\n");
        // The file on disk has just been replaced by a single word. If the box read again, the
        // table would shrink to one column, so the 16 columns below prove that it does not.
        w->CheckBoxHeadlineImport()->setChecked(false);
        QVERIFY(!ModuleCSV::ExportHeadline);
        QVERIFY(w->LBImport()->horizontalHeader()->isHidden());
        QCOMPARE(m->columnCount(), 16);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Haftpflicht \"Plus\""));
    }

    // Every reading goes over the whole file, so typing an own separator reads once the typing
    // pauses; a row of the popup chosen meanwhile reads at once and nothing after it.
    void anOwnSeparatorIsReadOnceTypingPauses() {
        wCSVImporter *w = openFileWindow();
        const QString path = testsupport::homeDir() + QStringLiteral("/csv/own.csv");
        testsupport::writeFile(path, "a<->b<->c\n1<->2,5<->3\n");
        takeFile(w, path);
        w->PopupMenuFSImport()->setCurrentIndex(5);
        const QAbstractItemModel *m = w->LBImport()->model();
        // A reading empties the list, then shows the rows it read.
        int reads = 0;
        // The model is reset twice for a reading, once when emptied and once when filled. Counting
        // only resets that leave rows makes one reading count as one.
        connect(m, &QAbstractItemModel::modelReset, m, [&reads, m] {
            if (m->rowCount() > 0)
                ++reads;
        });

        QElapsedTimer typing;
        typing.start();
        QTest::keyClicks(w->tfFS(), QStringLiteral("<->"));
        // All three characters are in force although nothing has been read yet. Reading at each
        // key would have gone over the file with "<" and "<-" too.
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral("<->"));
        QCOMPARE(reads, 0);
        QTRY_COMPARE_WITH_TIMEOUT(reads, 1, testsupport::WorkTimeoutMs);
        // The clock was started before the first key, so the time covers the typing and the pause.
        // A reading that did not wait would be done much sooner.
        QVERIFY2(typing.elapsed() >= 250, qPrintable(QString::number(typing.elapsed())));
        QCOMPARE(headings(m), (QStringList{"a", "b", "c"}));
        // The comma in "2,5" stays within its cell, which shows that no separator but the typed
        // one was used.
        QCOMPARE(column(m, 1), QStringList{"2,5"});
        // Two more pauses are long enough for a second reading to appear, had the earlier keys
        // each left one waiting.
        QTest::qWait(2 * wCSVImporter::OwnSeparatorPause);
        QCOMPARE(reads, 1);

        // Leaves a reading waiting on purpose, then the popup is changed before the pause is over.
        // The change has to read at once, giving the second reading, and drop the waiting one, so
        // the count stays at 2.
        QTest::keyClicks(w->tfFS(), QStringLiteral("x"));
        w->PopupMenuFSImport()->setCurrentIndex(1);
        QCOMPARE(reads, 2);
        QTest::qWait(2 * wCSVImporter::OwnSeparatorPause);
        QCOMPARE(reads, 2);
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral(","));
        // With the comma the line "1<->2,5<->3" splits in the middle, so its first cell is
        // "1<->2".
        QCOMPARE(column(m, 0), QStringList{"1<->2"});
    }

    // "Import CSV" pressed right after an own separator was typed hands on the columns of that
    // separator, not those of the reading before it.
    void anOwnSeparatorTypedJustBeforeImportIsRead() {
        wCSVImporter *w = openFileWindow();
        const QString path = testsupport::homeDir() + QStringLiteral("/csv/own.csv");
        testsupport::writeFile(path, "a<->b<->c\n1<->2<->3\n");
        takeFile(w, path);
        w->PopupMenuFSImport()->setCurrentIndex(5);
        QTest::keyClicks(w->tfFS(), QStringLiteral("<->"));
        // The typing's own reading is still to come.
        QCOMPARE(w->LBImport()->model()->columnCount(), 1);
        // The press has to finish the waiting reading before it opens the assignment window.
        // Otherwise that window would list one column, the whole heading line, instead of three.
        QTest::mouseClick(w->PushButtonImportCSV(), Qt::LeftButton);
        wImport *assignment = wImport::existing();
        QVERIFY(assignment);
        QCOMPARE(availableRows(assignment), (QStringList{"a#0", "b#1", "c#2"}));
        QCOMPARE(headings(w->LBImport()->model()), (QStringList{"a", "b", "c"}));
        // Puts the second column, "b", on the first import field, so the preview has to show its
        // value "2" in the first column. This follows the new columns through to the rows and not
        // just to their headings.
        dragRow(assignment, assignment->lbAvFieldsImport(), 1, 0, assignment->lbImportFields(), 0);
        assignment->pbCSVImport()->click();
        QCOMPARE(column(wCSVPreview::existing()->LBImport()->model(), 0), QStringList{"2"});
    }

    // Assign-all disabled says why: no file, nothing in it, or not one column per import field.
    void saysWhyAssigningAllIsDisabled_data() {
        QTest::addColumn<QByteArray>("content");  // no file for "-"
        // The number of entries expected in the list of columns. It is 1 for the cases without any
        // content, since the table keeps one column even then; the reason shown must not take that
        // for a real column.
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("why");
        QTest::newRow("no file") << QByteArray("-") << 1
                                 << "No file has been read: there are no columns to assign";
        QTest::newRow("empty file")
            << QByteArray() << 1 << "The file is empty: there are no columns to assign";
        QTest::newRow("blank lines only")
            << QByteArray("\n\n  \n") << 1 << "The file is empty: there are no columns to assign";
        QByteArray wide;
        // Builds "c0;c1;" and so on up to "c9999", with a separator before every name but the
        // first.
        for (int c = 0; c < 10000; ++c)
            wide += (c > 0 ? ";c" : "c") + QByteArray::number(c);
        QTest::newRow("10,000 columns")
            << wide + '\n' + wide + '\n'
            << 10000
            << "Assign all fields 1:1 needs a file of 16 columns, one per import field; this "
               "file has 10000";
        // Just one column more than there are fields, so the check has to be for exactly 16 and
        // not for at least 16.
        QTest::newRow("17 columns") << QByteArray("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q\n") << 17
                                    << "Assign all fields 1:1 needs a file of 16 columns, one "
                                       "per import field; this file has 17";
    }
    void saysWhyAssigningAllIsDisabled() {
        QFETCH(QByteArray, content);
        QFETCH(int, columns);
        QFETCH(QString, why);
        wCSVImporter *file = openFileWindow();
        // For "-" nothing is dropped, and the button is pressed on a window that has read no file.
        // The assignment window opens all the same and explains itself.
        if (content != "-") {
            const QString path = testsupport::homeDir() + QStringLiteral("/csv/assign.csv");
            testsupport::writeFile(path, content);
            takeFile(file, path);
        }
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        QCOMPARE(w->lbAvFieldsImport()->count(), columns);
        QVERIFY(!w->pbMoveAllFieldsImport()->isEnabled());
        QCOMPARE(w->InfoLine()->text(), why);
        QCOMPARE(w->pbMoveAllFieldsImport()->toolTip(), why);
        // The count replaces it in the info line; the button keeps saying it.
        w->pbRemoveFieldsImport()->click();
        // Taking all fields back counts anew and writes the count to the info line, although
        // nothing was assigned before.
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("16 not assigned fields"));
        QCOMPARE(w->pbMoveAllFieldsImport()->toolTip(), why);
    }

    // A big file is held once: read, assigned and previewed, it takes at most four times its
    // size. What the way takes whatever the file's size (the windows, the readers of dates and
    // amounts, the workers' threads) is taken first by a small file of the same columns.
    void aBigFileIsHeldOnce() {
        // Writing 5 to this file sets the process's peak memory back to what it holds now. Opening
        // it here only finds out whether the system allows that; the measuring opens it again.
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (!clearRefs.open(QIODevice::WriteOnly))
            QSKIP("the peak memory of this process cannot be reset here");
        clearRefs.close();
        const auto csvOf = [](qint64 bytesAtLeast, int *rows) {
            QByteArray bytes = CsvImport::ImportFieldNames().join(QLatin1Char(';')).toUtf8() + '\n';
            // Adds rows until the size is reached and leaves their number in rows. Each cell is
            // row * 16 + column in base 36 with "abc" behind it, so row 0 starts with "0abc" and
            // row 1 ends with 31, which is "vabc". No two cells are alike, and the last one can be
            // worked out without keeping the file.
            for (*rows = 0; bytes.size() < bytesAtLeast; ++*rows) {
                QByteArrayList cells;
                for (int c = 0; c < CsvImport::FieldCount; ++c)
                    cells << QByteArray::number(*rows * 16 + c, 36) + "abc";
                bytes += cells.join(';') + '\n';
            }
            return bytes;
        };
        // Read, assigned one to one and previewed; the growth of the peak memory meanwhile.
        const auto grownBy = [&clearRefs](const QString &path, int rows) -> qint64 {
            wCSVImporter *file = openFileWindow();
            // Gives the window time to finish opening, so that its own work is not counted as
            // growth.
            QTest::qWait(50);
            if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
                return -1;
            // QFile buffers what is written. Closing hands the byte to the system, so the reset
            // has happened before the peak is read in the next line.
            clearRefs.close();
            const qint64 before = peakMemory();
            takeFile(file, path);
            QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
            wImport *w = wImport::existing();
            w->pbMoveAllFieldsImport()->click();
            w->pbCSVImport()->click();
            const QAbstractItemModel *m = wCSVPreview::existing()->LBImport()->model();
            // The last cell of the last row is compared, so a file that was cut short cannot pass
            // for one that needs little memory. The result -1 makes the caller's check fail.
            if (m->rowCount() != rows ||
                m->index(rows - 1, 15).data().toString() !=
                    QString::number((rows - 1) * 16 + 15, 36) + QStringLiteral("abc"))
                return -1;
            return peakMemory() - before;
        };

        int rows = 0;
        const QString small = testsupport::homeDir() + QStringLiteral("/csv/small.csv");
        testsupport::writeFile(small, csvOf(20'000, &rows));
        // The growth for the small file is not compared with anything; it only has to succeed. The
        // run takes the one-time costs, which would otherwise be charged to the big file.
        QVERIFY(grownBy(small, rows) >= 0);
        testsupport::closeAllWindows();

        const QString path = testsupport::homeDir() + QStringLiteral("/csv/big.csv");
        qint64 size = 0;
        {
            // The block ends the life of the test's own copy of the file before the measuring
            // starts; only its size is needed later.
            const QByteArray bytes = csvOf(6'000'000, &rows);
            size = bytes.size();
            testsupport::writeFile(path, bytes);
        }
        const qint64 grown = grownBy(path, rows);
        QVERIFY(grown >= 0);
        // A file of 6 MB may let the peak grow by 24 MB at most. Another full copy of the cells on
        // the way between the windows would be likely to show here.
        QVERIFY2(grown <= 4 * size,
                 qPrintable(
                     QStringLiteral("%1 MB for a file of %2 MB").arg(grown / 1e6).arg(size / 1e6)));
    }

    void aPressOpensTheChooser() {
        wCSVImporter *w = openFileWindow();
        const QString tsv = fixture(QStringLiteral("contracts.tsv"));
        DialogCatcher dialogs;
        // The answers are used in order: the first press gets an empty name, as when the chooser
        // is cancelled, and the second gets the file.
        dialogs.fileAnswers = {QString(), tsv};
        QTest::mouseClick(w->ImageWell1(), Qt::LeftButton);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(dialogs.fileRequests.first().nameFilters.join(' ').contains("*.csv"));
        QVERIFY(shows(w->ImageWell1(), CSVIcon128()));
        // Cancelling changes nothing, neither the picture nor the file name, and shows no message.
        QCOMPARE(w->tfFilename()->text(), QString());

        w->PopupMenuFSImport()->setCurrentIndex(3);  // TAB: no file yet, nothing read
        QCOMPARE(w->LBImport()->model()->rowCount(), 0);
        QTest::mouseClick(w->ImageWell1(), Qt::LeftButton);
        QCOMPARE(w->tfFilename()->text(), QDir::toNativeSeparators(tsv));
        // The tab was chosen before there was a file, so the columns split correctly only if the
        // choice was kept for the reading.
        QCOMPARE(column(w->LBImport()->model(), 2), (QStringList{"Monat", "Jahr"}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void anUnreadableFileShowsOneBox() {
        wCSVImporter *w = openFileWindow();
        // A file is read first so that the table has something in it. Only then do the empty table
        // and the single column below show that a failure clears the rows of the file before.
        takeFile(w, fixture(QStringLiteral("contracts.tsv")));
        const QString missing = testsupport::homeDir() + QStringLiteral("/csv/gone.csv");
        DialogCatcher dialogs;
        dialogs.fileAnswers = {missing};
        QTest::mouseClick(w->ImageWell1(), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        // Only the beginning is compared, because the last line is the reason for the failure and
        // its wording is not settled here.
        QVERIFY(dialogs.messages.first().startsWith("File could not be read\n" + missing + "\n"));
        QCOMPARE(w->LBImport()->model()->rowCount(), 0);
        QCOMPARE(w->LBImport()->model()->columnCount(), 1);
        QVERIFY(shows(w->ImageWell1(), CSVIcon128()));
    }

    // A dropped or chosen name that is no regular file within the bound is refused unread with
    // the reason; nothing waits for a FIFO.
    void onlyARegularFileIsRead_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<int>("special");
        // Both ways to a file are tried with every kind, since a check in only one of them would
        // leave the other reading the file.
        for (const bool dropped : {true, false}) {
            for (const testsupport::SpecialFile kind : testsupport::AllSpecialFiles)
                QTest::addRow("%s, %s", dropped ? "dropped" : "chosen",
                              testsupport::specialFileName(kind))
                    << dropped << int(kind);
        }
    }
    void onlyARegularFileIsRead() {
        QFETCH(bool, dropped);
        const QString path =
            testsupport::freshDir(QStringLiteral("special")) + QStringLiteral("/special.csv");
        PACTILO_SPECIAL_FILE(special, path, QByteArray("Name,Number\nPhone,1\n"),
                             CsvImportReader::MaxFileSize);
        wCSVImporter *w = openFileWindow();
        DialogCatcher dialogs;
        if (dropped) {
            takeFile(w, path);
        } else {
            dialogs.fileAnswers = {path};
            QTest::mouseClick(w->ImageWell1(), Qt::LeftButton);
        }
        // The sparse file is a regular one and fails for its size; the other kinds fail for what
        // they are, before their size matters.
        const QString reason = special.kind == testsupport::SpecialFile::SparseLarger
                                   ? QStringLiteral("It is larger than 256 MB")
                                   : QStringLiteral(
                                         "It is not a regular file but a device, a pipe or a "
                                         "socket");
        QCOMPARE(dialogs.messages, QStringList{"File could not be read\n" +
                                               QDir::toNativeSeparators(path) + "\n" + reason});
        QCOMPARE(w->LBImport()->model()->rowCount(), 0);
        // The raw table is what the import takes its rows from, so it has to be empty as well as
        // the table on the screen.
        QCOMPARE(ModuleCSVImport::RawTable, CsvTable{});
    }

    // A file's mark picks its encoding, text that is not UTF-8 reads as Western European and
    // says so, and NUL characters or an unclosed quote refuse the whole file with their line.
    void readsEachEncodingOrRefusesTheFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("trouble");  // the message's last line; "" when read
        QTest::newRow("Windows-1252") << "contracts-windows1252.csv"
                                      << "read as Western European"
                                      << "";
        QTest::newRow("UTF-16 LE mark") << "contracts-utf16le-bom.csv"
                                        << ""
                                        << "";
        QTest::newRow("UTF-16 BE mark") << "contracts-utf16be-bom.csv"
                                        << ""
                                        << "";
        QTest::newRow("UTF-32 LE mark") << "contracts-utf32le-bom.csv"
                                        << ""
                                        << "";
        QTest::newRow("UTF-32 BE mark") << "contracts-utf32be-bom.csv"
                                        << ""
                                        << "";
        // What is left of the last character would be a row of its own.
        QTest::newRow("UTF-16 mark and an odd byte at the end")
            << "contracts-utf16le-bom-odd-byte.csv"
            << ""
            << "A character is cut off in line 4";
        // Letters such as those of "Name" take two bytes in UTF-16, one of them zero. Without a
        // mark nothing announces the encoding, so the zero byte in the first line is what gives
        // the file away.
        QTest::newRow("UTF-16 without a mark") << "contracts-utf16le-nobom.csv"
                                               << ""
                                               << "The file holds a NUL character in line 1";
        QTest::newRow("NUL byte") << "contracts-nul.csv"
                                  << ""
                                  << "The file holds a NUL character in line 3";
        QTest::newRow("unclosed double quote") << "contracts-unclosed-quote.csv"
                                               << ""
                                               << "A quote opened in line 3 is not closed";
    }
    void readsEachEncodingOrRefusesTheFile() {
        QFETCH(QString, file);
        QFETCH(QString, note);
        QFETCH(QString, trouble);
        wCSVImporter *w = openFileWindow();
        const auto *label = w->findChild<QLabel *>(QStringLiteral("LabelFileEncoding"));
        const QString path = fixture(file);
        DialogCatcher dialogs;
        takeFile(w, path);
        // The name is shown for a refused file too, so the user can see which file the message is
        // about.
        QCOMPARE(w->tfFilename()->text(), QDir::toNativeSeparators(path));
        const QAbstractItemModel *m = w->LBImport()->model();
        if (trouble.isEmpty()) {
            QCOMPARE(dialogs.messages, QStringList());
            QCOMPARE(headings(m), (QStringList{"Name", "Ort"}));
            // The euro sign is what tells Windows-1252 from Latin-1, which has no such character,
            // while the umlauts are the same in both.
            QCOMPARE(column(m, 0), (QStringList{"Müller & Söhne", "Straße €"}));
            QCOMPARE(column(m, 1), (QStringList{"Köln", "Zürich"}));
        } else {
            QCOMPARE(dialogs.messages,
                     QStringList{"File could not be read\n" + QDir::toNativeSeparators(path) +
                                 "\n" + trouble});
            // Nothing is left for the import.
            QCOMPARE(m->rowCount(), 0);
            QCOMPARE(ModuleCSVImport::RawTable, CsvTable{});
        }
        // Checked only here, but before the first use of the label, so a missing label fails the
        // test instead of crashing it.
        QVERIFY(label);
        QCOMPARE(label->text(), note);
        // The next file read says nothing of the last one's encoding.
        takeFile(w, fixture(QStringLiteral("contracts.tsv")));
        QCOMPARE(label->text(), QString());
    }

    void assignsColumnsByDragAndDrop() {
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts-semicolon-bom.csv")));
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Import from CSV file"));
        QCOMPARE(w->lbAvFieldsImport()->count(), 16);
        QCOMPARE(w->LBtoImport()->count(), 16);
        // The space at the end belongs to the field's name; the preview's heading is compared with
        // the same space.
        QCOMPARE(w->LBtoImport()->item(13)->text(), QStringLiteral("Termination Date "));
        QCOMPARE(w->LabelAFCount()->text(), QStringLiteral("16 Fields"));
        QCOMPARE(w->LabelIFCount()->text(), QStringLiteral("16 Fields"));
        QVERIFY(w->pbMoveAllFieldsImport()->isEnabled());
        QCOMPARE(w->InfoLine()->text(), QString());
        QCOMPARE(headings(w->lbImportFields()->model()),
                 (QStringList{"Import Fields", "Assigned Field"}));

        // Column 2 onto field 0.
        dragRow(w, w->lbAvFieldsImport(), 2, 0, w->lbImportFields(), 0);
        // Row 2 of the untouched list is column 2 of the file, so the cell carries the number 2
        // although it now stands in row 0.
        QCOMPARE(fieldCells(w).first(), QStringLiteral("Category#2"));
        QCOMPARE(w->lbAvFieldsImport()->count(), 15);
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("15 not assigned fields"));
        QCOMPARE(w->LabelAFCount()->text(), QStringLiteral("16 Fields"));  // counts at filling only

        // Text from elsewhere is taken and changes nothing.
        QMimeData foreign;
        foreign.setText(QStringLiteral("Name"));
        drop(w->lbImportFields()->viewport(), &foreign,
             w->lbImportFields()->visualRect(w->lbImportFields()->rows()->index(1, 0)).center());
        // A drop of plain text must not be taken for a column, even when the text is the heading
        // of one.
        QCOMPARE(fieldCells(w).at(1), QString());
        QCOMPARE(w->lbAvFieldsImport()->count(), 15);

        // A drop below the last field assigns nothing, but counts.
        w->resize(729, 800);
        // 16 * 25 + 10 is 410. The list has to be higher than that, so that the point near its
        // bottom edge lies below the last field; the new layout arrives only with later events, so
        // the height is waited for.
        QTRY_VERIFY(w->lbImportFields()->viewport()->height() > 16 * 25 + 10);
        // Emptied so that the text found afterwards can only come from this drop.
        w->InfoLine()->clear();
        dragRow(w, w->lbAvFieldsImport(), 0, 0, w->lbImportFields(), -1);
        QCOMPARE(w->lbAvFieldsImport()->count(), 15);
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("15 not assigned fields"));

        // Back again: the column returns at the end with its own index.
        dragRow(w, w->lbImportFields(), 0, 1, w->lbAvFieldsImport(), 0);
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("Droped: <Category> with ID 2"));
        // The drop was on row 0, yet the column is appended at the end. It keeps its number 2, by
        // which the import finds it in the file.
        QCOMPARE(availableRows(w).last(), QStringLiteral("Category#2"));
        QCOMPARE(fieldCells(w).first(), QString());
        // ... and assigned to another field, it brings its own data.
        dragRow(w, w->lbAvFieldsImport(), 15, 0, w->lbImportFields(), 4);
        // Row 15 is the last of the 16, where the column has just come back. Its number is still 2
        // after going back and forth.
        QCOMPARE(fieldCells(w).at(4), QStringLiteral("Category#2"));
        // Within one list nothing moves.
        dragRow(w, w->lbAvFieldsImport(), 0, 0, w->lbAvFieldsImport(), 3);
        // The list would have 16 entries if a row dropped on its own list were copied, and 14 if
        // it were lost.
        QCOMPARE(w->lbAvFieldsImport()->count(), 15);

        w->pbRemoveFieldsImport()->click();
        QCOMPARE(w->lbAvFieldsImport()->count(), 16);
        QCOMPARE(fieldCells(w), QStringList(16, QString()));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("16 not assigned fields"));

        w->pbMoveAllFieldsImport()->click();
        QCOMPARE(w->lbAvFieldsImport()->count(), 0);
        // Assigning all joins column and field of the same number, so field 5 has column 5.
        QCOMPARE(fieldCells(w).at(5), QStringLiteral("Contractor#5"));
        // Every field has a column, but "1 year" is no period and "abc" no fee.
        QCOMPARE(w->InfoLine()->text(),
                 QStringLiteral("2 cells cannot be read for their field: the preview marks them, "
                                "and the import leaves them empty"));

        // A second "Import CSV" starts the lists anew.
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        // The window is reused and not made a second time, hence the pointer taken earlier stays
        // valid and only the lists are filled again.
        QCOMPARE(wImport::existing(), w);
        QCOMPARE(w->lbAvFieldsImport()->count(), 16);
        QCOMPARE(w->lbImportFields()->count(), 16);

        // Escape closes nothing.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
    }

    void assignAllOnlyForSixteenColumns() {
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts.tsv")));
        // The drop read the file with the semicolon. Choosing the tab reads it again, so the
        // columns are right before the assignment window counts them.
        file->PopupMenuFSImport()->setCurrentIndex(3);
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        QCOMPARE(w->LabelAFCount()->text(), QStringLiteral("3 Fields"));
        QVERIFY(!w->pbMoveAllFieldsImport()->isEnabled());
        const QString why = QStringLiteral(
            "Assign all fields 1:1 needs a file of 16 columns, one per import field; this file "
            "has 3");
        QCOMPARE(w->InfoLine()->text(), why);
        QCOMPARE(w->pbMoveAllFieldsImport()->toolTip(), why);
        // The splitter narrows the available list down to 0 and keeps the right edge.
        SmallSplitter *bar = w->SmallSplitter1();
        const int right = w->lbImportFields()->geometry().right();
        // Asks for more than the list is wide. Its width has to stop at 0, and the fields' list
        // has to take up the room freed without moving its right edge.
        bar->Move(-400);
        QCOMPARE(w->lbAvFieldsImport()->width(), 0);
        QCOMPARE(w->lbImportFields()->geometry().right(), right);

        // Nothing assigned: the preview is refused.
        DialogCatcher dialogs;
        w->pbCSVImport()->click();
        QCOMPARE(dialogs.messages, QStringList{"No fields for import selected"});
        // The refusal comes before the preview is made, so no empty window is left behind.
        QVERIFY(!wCSVPreview::existing());
    }

    void previewsAndImportsIntoTheMainWindow() {
        // Created before the import, so the checks at the end show that an open main window takes
        // up the new contracts and not just that a new one would read them.
        Window2 *main = Window2::instance();
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts-semicolon-bom.csv")));
        file->PopupMenuTFImport()->setCurrentIndex(1);
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        w->pbMoveAllFieldsImport()->click();
        // Only the name, the category and the inactive flag.
        for (int r = 0; r < 16; ++r)
            if (r != 0 && r != 2 && r != 15 && r != 9)
                w->lbImportFields()->rows()->item(r, 1)->setText(QString());
        // The Return key is meant for the window's default button, which answers only in an active
        // window. Waiting for it avoids a key press that goes nowhere.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_Return);
        wCSVPreview *preview = wCSVPreview::existing();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("Preview CSV Import"));
        const QAbstractItemModel *m = preview->LBImport()->model();
        QCOMPARE(m->columnCount(), 16);
        QCOMPARE(headings(m).at(13), QStringLiteral("Termination Date "));
        QCOMPARE(column(m, 0), (QStringList{"Haftpflicht \"Plus\"", "Strom; Grün", "Gym"}));
        // The cells of these fields were only emptied of their text, while their stored index is
        // still there. The empty column shows that the preview goes by the text.
        QCOMPARE(column(m, 1), QStringList(3, QString()));
        // A second press rebuilds; no row twice.
        w->pbCSVImport()->click();
        // The same model is filled again, so a rebuild that only appended would give 6 rows here.
        QCOMPARE(m->rowCount(), 3);
        // Reading the file again leaves the preview, and what it imports, as it was built.
        file->PopupMenuFSImport()->setCurrentIndex(1);
        // The comma leaves the file window with one column. Had the preview looked its cells up in
        // the table just read, its names would have changed too.
        QCOMPARE(file->LBImport()->model()->columnCount(), 1);
        QCOMPARE(column(m, 0), (QStringList{"Haftpflicht \"Plus\"", "Strom; Grün", "Gym"}));

        DialogCatcher dialogs;
        preview->PushButtonImport()->click();
        QCOMPARE(dialogs.messages, QStringList{"3 Entries imported succesfull"});
        // A successful import closes all three windows, so none of the pointers taken above may be
        // used from here on.
        QVERIFY(!wCSVPreview::existing() && !wImport::existing() && !wCSVImporter::existing());
        QCOMPARE(testsupport::storedColumn(1, "vbezeichnung").toString(),
                 QStringLiteral("Haftpflicht \"Plus\""));
        QCOMPARE(testsupport::storedColumn(1, "kategorie_id").toLongLong(), qlonglong(3));
        QCOMPARE(testsupport::storedColumn(2, "kategorie_id").toLongLong(), qlonglong(3));
        // The fee of field 9 was left assigned as well. The stored amounts have a plain point and
        // no thousands separator, whatever the file had.
        QCOMPARE(testsupport::storedColumn(1, "beitrag").toString(), QStringLiteral("12.5"));
        QCOMPARE(testsupport::storedColumn(2, "beitrag").toString(), QStringLiteral("1234.5"));
        QCOMPARE(testsupport::storedColumn(3, "isinactive").toLongLong(), qlonglong(1));
        // The last contract written becomes the current one, here the third.
        QCOMPARE(Module1::VertragID, qint64(3));

        // The main window shows the new category and the two active contracts.
        QComboBox *filter = main->ContMenu1()->pmKategorie();
        QVERIFY(filter->findText(QStringLiteral("Sport")) >= 0);
        VariableListBox *list = main->ContMenu1()->LBVertrag();
        QStringList names;
        for (int r = 0; r < list->RowCount(); ++r)
            names << list->Cell(r);
        QVERIFY(names.join('|').contains("Haftpflicht"));
        // "Gym" was stored as inactive, so it is in the database but not in this list.
        QVERIFY(!names.join('|').contains("Gym"));
    }

    void aFailedImportIsReportedAndKeepsTheWindows() {
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts-semicolon-bom.csv")));
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport::existing()->pbMoveAllFieldsImport()->click();
        wImport::existing()->pbCSVImport()->click();
        // RAISE(ROLLBACK) ends the whole transaction at the first insert, not just the one
        // statement, so the import cannot go on with the next row. It is set up after the preview
        // was built, so only the writing meets it.
        QVERIFY(Module1::db().execute(
            "CREATE TRIGGER lose AFTER INSERT ON vertrag BEGIN SELECT RAISE(ROLLBACK, 'disk "
            "full by fixture'); END"));
        DialogCatcher dialogs;
        wCSVPreview::existing()->PushButtonImport()->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().contains("disk full by fixture"),
                 qPrintable(dialogs.messages.first()));
        QVERIFY(wCSVPreview::existing() && wImport::existing() && wCSVImporter::existing());
        // An invalid value means there is no such row: nothing was kept of the import. The windows
        // stay open so that the user can try again.
        QCOMPARE(testsupport::storedColumn(1, "vID"), QVariant());
    }

    void aRowFailingAloneIsCountedInTheBox() {
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts.tsv")));
        file->PopupMenuFSImport()->setCurrentIndex(3);
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        dragRow(w, w->lbAvFieldsImport(), 0, 0, w->lbImportFields(), 0);
        w->pbCSVImport()->click();
        // RAISE(ABORT) undoes only the one insert and leaves the transaction open, in contrast to
        // a rollback. The row named "Auto" is lost and the other row of the file is still written.
        QVERIFY(Module1::db().execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON vertrag WHEN NEW.vbezeichnung = 'Auto' "
            "BEGIN SELECT RAISE(ABORT, 'refused by fixture'); END"));
        DialogCatcher dialogs;
        // The Return key has to work as the import button, which needs an active window as before.
        wCSVPreview::existing()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(wCSVPreview::existing()));
        QTest::keyClick(wCSVPreview::existing(), Qt::Key_Return);
        // The count of the refused rows and the database's word on the first go under it.
        QCOMPARE(dialogs.messages, QStringList{"1 Entries imported succesfull"});
        QCOMPARE(dialogs.details,
                 QStringList{"1 Entries could not be imported\nrefused by fixture"});
    }

    void aWesternEuropeanFileIsImportedAsItReads() {
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts-windows1252.csv")));
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        dragRow(w, w->lbAvFieldsImport(), 0, 0, w->lbImportFields(), 0);
        w->pbCSVImport()->click();
        DialogCatcher dialogs;
        wCSVPreview::existing()->PushButtonImport()->click();
        QCOMPARE(dialogs.messages, QStringList{"2 Entries imported succesfull"});
        // Read back from the database, so the characters have to survive the reading, the preview
        // and the storing, and not just look right in the file window.
        QCOMPARE(testsupport::contractNames(), (QStringList{"Müller & Söhne", "Straße €"}));
    }

    // A cell its field cannot read is marked in the preview, named with its line when the rows
    // are imported, and stored as an empty cell is; every other cell of its row is written.
    void unreadableCellsAreMarkedCountedAndLeftEmpty() {
        QByteArrayList lines{CsvImport::ImportFieldNames().join(QLatin1Char(';')).toUtf8(),
                             "Good;;;;;;3/15/2021;1 Years;TRUE;1,234.50;0.00;Monthly;3 Months;"
                             "12/31/2027;anna;FALSE",
                             // The record of line 3 goes on in line 4.
                             "\"Two\nlines\";;;;;;soon;;FALSE;TRUE;5;;;;;0", "",
                             "Third;;;;;;;2 weeks;;;;;;;;maybe"};
        const QString path = testsupport::homeDir() + QStringLiteral("/csv/unreadable.csv");
        testsupport::writeFile(path, lines.join('\n') + '\n');
        wCSVImporter *file = openFileWindow();
        takeFile(file, path);
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        w->pbMoveAllFieldsImport()->click();
        // The three are "soon" as a date, "TRUE" as a fee and "maybe" as a flag. "2 weeks" is a
        // readable period and empty cells do not count.
        QCOMPARE(w->InfoLine()->text(),
                 QStringLiteral("3 cells cannot be read for their field: the preview marks them, "
                                "and the import leaves them empty"));
        // Taken back, the fee's cell counts no more.
        dragRow(w, w->lbImportFields(), 9, 1, w->lbAvFieldsImport(), 0);
        // The drag back has just written its own message to the info line, so the count has to be
        // asked for.
        w->CalcFCountString();
        QCOMPARE(w->InfoLine()->text(),
                 QStringLiteral("1 not assigned field; 2 cells cannot be read for their field: "
                                "the preview marks them, and the import leaves them empty"));
        // The list of columns holds only the fee's column now, so it is in row 0, and goes back to
        // field 9.
        dragRow(w, w->lbAvFieldsImport(), 0, 0, w->lbImportFields(), 9);

        w->pbCSVImport()->click();
        const QAbstractItemModel *m = wCSVPreview::existing()->LBImport()->model();
        // The blank line makes no row, and the name with a line break makes one row and not two.
        QCOMPARE(m->rowCount(), 3);
        QStringList marked;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex cell = m->index(r, c);
                const QString tip = cell.data(Qt::ToolTipRole).toString();
                // Colour and explanation belong together: a cell has both or neither.
                QCOMPARE(cell.data(Qt::BackgroundRole).isValid(), !tip.isEmpty());
                if (!tip.isEmpty())
                    marked << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(tip);
            }
        QCOMPARE(marked,
                 (QStringList{"1,6: This cell cannot be read as Start Date: the import leaves it "
                              "empty",
                              "1,9: This cell cannot be read as Fee: the import leaves it empty",
                              "2,15: This cell cannot be read as Mark contract as inactive: the "
                              "import leaves it empty"}));

        DialogCatcher dialogs;
        wCSVPreview::existing()->PushButtonImport()->click();
        QCOMPARE(dialogs.messages, QStringList{"3 Entries imported succesfull"});
        // The list goes by the lines of the file, where the user has to look, and not by the rows
        // of the preview. It also quotes the text that could not be read.
        QCOMPARE(dialogs.details, QStringList{"3 values could not be read and were left empty:\n"
                                              "Line 3, Start Date: “soon”\n"
                                              "Line 3, Fee: “TRUE”\n"
                                              "Line 6, Mark contract as inactive: “maybe”"});
        platform::Statement st = Module1::db().prepare(QStringLiteral(
            "SELECT vbezeichnung, beginn, laufzeit, laufzeit_units, auto_verlaengerung, beitrag, "
            "selbstbeteiligung, kuendigungsfrist, kfrist_units, k_termin, isinactive FROM vertrag "
            "ORDER BY vID"));
        QStringList stored;
        while (st.step()) {
            QStringList cells;
            // NULL is spelled out, since as text it could not be told from an empty value, and the
            // table has both.
            for (int c = 0; c < st.columnCount(); ++c)
                cells << (st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
            stored << cells.join(QLatin1Char('|'));
        }
        // The fee "TRUE" is stored as 0 and the date "soon" as empty text, just as an empty cell
        // is. The excess of 5 in the same row is kept, so one bad cell does not spoil its
        // neighbours. An empty period gives empty text for the number and NULL for the unit.
        QCOMPARE(stored,
                 (QStringList{"Good|2021-03-15|1|6|1|1234.5|0|3|3|2027-12-31|0",
                              "Two\nlines|||NULL|0|0|5||NULL||0", "Third||2|1|0|0|0||NULL||0"}));
    }

    // The assignment window stays open beside the file window: a file read there anew is
    // counted anew at the next count, also when its columns are the same.
    void aFileReadAnewIsCountedAnew() {
        const QByteArray names = CsvImport::ImportFieldNames().join(QLatin1Char(';')).toUtf8();
        const QByteArray row =
            "Good;;;;;;3/15/2021;1 Years;TRUE;%1;0.00;Monthly;3 Months;"
            "12/31/2027;anna;FALSE";
        const QString path = testsupport::homeDir() + QStringLiteral("/csv/anew.csv");
        // The template is copied for each use because replace changes the array it is called on,
        // and the place for the fee is needed again below.
        testsupport::writeFile(path, names + '\n' + QByteArray(row).replace("%1", "lots") + '\n');
        wCSVImporter *file = openFileWindow();
        takeFile(file, path);
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        w->pbMoveAllFieldsImport()->click();
        const QString oneUnreadable = LanguageImport::langCellsUnreadable().arg(1);
        QCOMPARE(w->InfoLine()->text(), oneUnreadable);

        testsupport::writeFile(path,
                               names + '\n' + QByteArray(row).replace("%1", "1,234.50") + '\n');
        takeFile(file, path);
        // Reading a file again does not itself bring the info line up to date. The assignments
        // were left as they are, so the next count has to look at the new cells and not repeat a
        // result kept for the same columns.
        w->CalcFCountString();
        QCOMPARE(w->InfoLine()->text(), LanguageImport::langAllFieldsAssigned());
        testsupport::writeFile(path, names + '\n' + QByteArray(row).replace("%1", "lots") + '\n');
        // This time the file is not dropped again: changing the qualifier reads it from the disk.
        // The count has to notice that way of reading too.
        file->PopupMenuTFImport()->setCurrentIndex(1);
        w->CalcFCountString();
        QCOMPARE(w->InfoLine()->text(), oneUnreadable);
    }

    void screenshots() {
        // Not a check of behaviour: it runs only when a directory is named, and is skipped in an
        // ordinary run.
        const QString dir = qEnvironmentVariable("PACTILO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set PACTILO_SCREENSHOT_DIR to write the screenshots");
        wCSVImporter *file = openFileWindow();
        takeFile(file, fixture(QStringLiteral("contracts-semicolon-bom.csv")));
        file->PopupMenuTFImport()->setCurrentIndex(1);
        QTest::mouseClick(file->PushButtonImportCSV(), Qt::LeftButton);
        wImport *w = wImport::existing();
        dragRow(w, w->lbAvFieldsImport(), 0, 0, w->lbImportFields(), 0);
        dragRow(w, w->lbAvFieldsImport(), 1, 0, w->lbImportFields(), 2);
        w->pbCSVImport()->click();
        // Gives the windows time to lay out and paint before they are grabbed.
        QTest::qWait(200);
        QVERIFY(file->grab().save(dir + "/file-window.png"));
        QVERIFY(w->grab().save(dir + "/assignment-window.png"));
        QVERIFY(wCSVPreview::existing()->grab().save(dir + "/preview-window.png"));
        QVERIFY(w->dragPicture(w->lbAvFieldsImport(), "Category").save(dir + "/drag.png"));
    }

private:
    // Counted up by the handler set in initTestCase and set to 0 before each test.
    int m_beeps = 0;
};
// The class is declared in a source file, so the code that Qt's moc makes for it has to be
// included below it.
PACTILO_TEST_CLASS(CsvImportWindowsTest)

#include "CsvImportWindowsTest.moc"
