/*
 * Drives the export dialog with synthetic clicks and drag events and checks its field lists, its
 * status line and the CSV file it writes. The first group of tests fills the dialog from an
 * in-memory model of five columns. The second rebuilds the contracts database for each test, lets
 * VertragsDetailsToListBox or ExportAll read it into the dialog, and looks at the rows through
 * exportedRows. Both share module-wide state (the database connection, the separators, ItemID,
 * LBExport), so init and cleanup put parts of it back. Windows have to be closed before the view
 * or database behind them is released.
 */
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "core/Paths.h"
#include "importexport/wExport.h"
#include "mainwindow/Window2.h"
#include "mainwindow/Window2Menu.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// Viewport coordinates, as the mouse and drag events below are sent to the viewport. The row must
// exist, since an invalid index has only an empty rectangle.
QPoint rowCentre(ExportFieldList *list, int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
}

// Below the last row (or anywhere in an empty list).
QPoint belowRows(ExportFieldList *list) {
    // Misses the rows only while they leave space at the bottom: five rows of 25 pixels take up
    // 125, so the viewport has to be at least 128 pixels high.
    return {10, list->viewport()->height() - 3};
}

// The list's fields as "text:tag" entries.
QStringList fieldsOf(ExportFieldList *list) {
    // Position and tag are checked together: the tag stays the number of the source column
    // wherever the field is moved, so the fifth column reads "E:4" in any row of either list.
    QStringList fields;
    for (int row = 0; row < list->count(); ++row)
        fields << list->text(row) + ":" + QString::number(list->tag(row));
    return fields;
}

// Press and release hit the same point with no move between them, so the row is selected without
// Qt starting a drag of its own, which would wait for a real pointer.
void press(ExportFieldList *list, int row) {
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

// The events a drag makes on arriving at the target, over it and when dropped there.
void deliverDrop(ExportFieldList *target, QMimeData *data, const QPoint &at) {
    // The order matters: Qt passes moves and the drop on to the widget that accepted the enter
    // event. sendEvent returns after the event was handled, so the caller can check the lists at
    // once. The events only borrow the data, which stays with the caller.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target->viewport(), &drop);
}

}  // namespace

// The two field lists: filling, dragging between and within them, moving and removing all.
class ExportFieldListsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QStandardItemModel> m_model;
    // Declared after the model so that it is destroyed first; a view does not own the model it
    // shows.
    std::unique_ptr<QTableView> m_list;

    // The five headings are what the dialog offers as fields. The view is kept in a member because
    // the dialog goes back to it later, as when all fields are removed, so it has to live as long
    // as the dialog does.
    wExport *openOnFiveColumns() {
        m_model = std::make_unique<QStandardItemModel>(1, 5);
        m_model->setHorizontalHeaderLabels({"A", "B", "Category", "D", "E"});
        m_list = std::make_unique<QTableView>();
        m_list->setModel(m_model.get());
        return wExport::openWith(m_list.get(), {});
    }
    // Any key other than "a" gives the export list; the steps use "e" for it.
    ExportFieldList *listNamed(wExport *dialog, const QString &key) {
        return key == "a" ? dialog->lbAvailableFields() : dialog->lbExportFields();
    }

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Pressing a row stores its tag here, and the value outlives the dialog. Without the reset a
    // test could pass on the number left by the one before.
    void init() { ModuleCSV::ItemID = 0; }
    // The dialog works on m_list, so the windows go first. The model may stay until the next test
    // replaces it, as no view uses it by then.
    void cleanup() {
        testsupport::closeAllWindows();
        m_list.reset();
    }

    void theColumnsBecomeFields() {
        wExport *dialog = openOnFiveColumns();
        QCOMPARE(fieldsOf(dialog->lbAvailableFields()),
                 QStringList({"A:0", "B:1", "Category:2", "D:3", "E:4"}));
        QCOMPARE(dialog->lbExportFields()->count(), 0);
        // The drag picture is 25 pixels high as well, and belowRows counts on rows this low.
        QCOMPARE(dialog->lbAvailableFields()->rowHeight(0), 25);
        QCOMPARE(dialog->lbAvailableFields()->SelectedLineColor, QColor(0x0080FF));
    }

    // Steps: "a2>e" drags row 2 of the available list onto the export list below its rows,
    // "e0>e3" drags export row 0 onto export row 3, "t>a" drops text from elsewhere, "m" moves
    // all fields.
    void dragsMoveFields_data() {
        // Row numbers in a step refer to the lists as the earlier steps left them. The status
        // expected is the last one written: a press writes "RowTag=", a drop from the other list
        // "Droped:".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("exported");
        QTest::addColumn<QString>("status");
        QTest::newRow("across") << QStringList{"a2>e"} << QStringList{"A:0", "B:1", "D:3", "E:4"}
                                << QStringList{"Category:2"} << "Droped: <Category> with ID 2";
        // Dropped on row 0, yet Category comes after E: a field returning to the available list is
        // appended, wherever the pointer was.
        QTest::newRow("back again, appended at the end")
            << QStringList{"a2>e", "e0>a0"} << QStringList{"A:0", "B:1", "D:3", "E:4", "Category:2"}
            << QStringList{} << "Droped: <Category> with ID 2";
        // The target row counts after the field is taken out. Without A the list is B, Category,
        // D, E, and inserting at 3 puts A between D and E. The status still shows the press,
        // because reordering writes no drop message.
        QTest::newRow("reordered within the export list")
            << QStringList{"m", "e0>e3"} << QStringList{}
            << QStringList{"B:1", "Category:2", "D:3", "A:0", "E:4"} << "RowTag=0";
        QTest::newRow("moved up within the export list")
            << QStringList{"m", "e4>e1"} << QStringList{}
            << QStringList{"A:0", "E:4", "B:1", "Category:2", "D:3"} << "RowTag=4";
        QTest::newRow("within the available list nothing moves")
            << QStringList{"a1>a3"} << QStringList{"A:0", "B:1", "Category:2", "D:3", "E:4"}
            << QStringList{} << "RowTag=1";
        // The two foreign drops change neither the lists nor the status, which still names B from
        // the first step.
        QTest::newRow("text from elsewhere is not a field")
            << QStringList{"a1>e", "t>e", "t>a"} << QStringList{"A:0", "Category:2", "D:3", "E:4"}
            << QStringList{"B:1"} << "Droped: <B> with ID 1";
        // Once B has gone, row 2 of the available list is D, not Category. The remaining A,
        // Category and E then follow in their order, and moving them leaves the status of the last
        // drop.
        QTest::newRow("move all behind those dragged")
            << QStringList{"a1>e", "a2>e", "m"} << QStringList{}
            << QStringList{"B:1", "D:3", "A:0", "Category:2", "E:4"} << "Droped: <D> with ID 3";
    }
    void dragsMoveFields() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, available);
        QFETCH(QStringList, exported);
        QFETCH(QString, status);
        wExport *dialog = openOnFiveColumns();
        for (const QString &step : steps) {
            if (step == "m") {
                QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
                continue;
            }
            // For "e0>e3" the part behind '>' is "e3": its first letter picks the list and the
            // rest is the row. For "a2>e" no row is left, so the drop goes below the rows.
            ExportFieldList *target = listNamed(dialog, step.section('>', 1).left(1));
            const QString to = step.section('>', 1).mid(1);
            const QPoint at = to.isEmpty() ? belowRows(target) : rowCentre(target, to.toInt());
            // Needs no source row and no press: the data carries plain text only, as another
            // program would supply it.
            if (step.startsWith('t')) {
                auto data = std::make_unique<QMimeData>();
                data->setText("Foreign");
                deliverDrop(target, data.get(), at);
                continue;
            }
            ExportFieldList *source = listNamed(dialog, step.left(1));
            const int row = step.mid(1).section('>', 0, 0).toInt();
            // Selects the row as a user's drag would, and writes the "RowTag=" status expected
            // where the drop moves nothing or only reorders.
            press(source, row);
            std::unique_ptr<QMimeData> data(dialog->DragRow(source, row));
            // Compared before the drop, because afterwards the row may have left the source list.
            QCOMPARE(data->text(), source->text(row));
            deliverDrop(target, data.get(), at);
        }
        QCOMPARE(fieldsOf(dialog->lbAvailableFields()), available);
        QCOMPARE(fieldsOf(dialog->lbExportFields()), exported);
        QCOMPARE(dialog->InfoLine()->text(), status);
    }

    // D has left for the export list and the first heading is changed in the model before the
    // button is clicked. D must come back in its column's place, not at the end, and "First" shows
    // that the headings are read again from the view instead of being restored from what the
    // dialog first took.
    void removeAllOffersEveryColumnAgain() {
        wExport *dialog = openOnFiveColumns();
        press(dialog->lbAvailableFields(), 3);
        std::unique_ptr<QMimeData> data(dialog->DragRow(dialog->lbAvailableFields(), 3));
        deliverDrop(dialog->lbExportFields(), data.get(), belowRows(dialog->lbExportFields()));
        m_model->setHorizontalHeaderItem(0, new QStandardItem("First"));
        QTest::mouseClick(dialog->pbRemoveFields(), Qt::LeftButton);
        QCOMPARE(fieldsOf(dialog->lbAvailableFields()),
                 QStringList({"First:0", "B:1", "Category:2", "D:3", "E:4"}));
        QCOMPARE(dialog->lbExportFields()->count(), 0);
    }

    // View and model are locals here, so the dialog is closed before they go out of scope; cleanup
    // would run too late for that. Moving all fields of an empty list must simply do nothing.
    void aListWithoutColumnsOffersNothing() {
        QStandardItemModel empty(0, 0);
        QTableView list;
        list.setModel(&empty);
        wExport *dialog = wExport::openWith(&list, {});
        QCOMPARE(dialog->lbAvailableFields()->count(), 0);
        QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        QCOMPARE(dialog->lbExportFields()->count(), 0);
        dialog->close();
    }

    void theStatusLineFollowsSelectionAndPointer() {
        wExport *dialog = openOnFiveColumns();
        ExportFieldList *available = dialog->lbAvailableFields();
        press(available, 3);
        QCOMPARE(dialog->InfoLine()->text(), QStringLiteral("RowTag=3"));
        QCOMPARE(ModuleCSV::ItemID, qint64(3));
        // Sent to the list itself, unlike the mouse and drag events, which go to its viewport.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(available, &leave);
        QCOMPARE(dialog->InfoLine()->text(), QString());
        press(available, 1);
        available->clearSelection();
        QCOMPARE(dialog->InfoLine()->text(), QString());
        // Dragging over no row empties it as well.
        press(available, 2);
        std::unique_ptr<QMimeData> data(dialog->DragRow(available, 2));
        // The export list is empty, so the point lies over no row. The move is still accepted,
        // because a field may be dropped there, while mNewRow is -1 for "no row" and the status is
        // emptied.
        QDragEnterEvent enter(belowRows(dialog->lbExportFields()), Qt::MoveAction, data.get(),
                              Qt::LeftButton, {});
        QCoreApplication::sendEvent(dialog->lbExportFields()->viewport(), &enter);
        QDragMoveEvent move(belowRows(dialog->lbExportFields()), Qt::MoveAction, data.get(),
                            Qt::LeftButton, {});
        QCoreApplication::sendEvent(dialog->lbExportFields()->viewport(), &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(dialog->mNewRow, -1);
        QCOMPARE(dialog->InfoLine()->text(), QString());
    }

    void theDragPictureIsTheFieldOnARoundedPlate() {
        wExport *dialog = openOnFiveColumns();
        ExportFieldList *available = dialog->lbAvailableFields();
        const QImage picture = dialog->dragPicture(available, 2).toImage();
        const qreal ratio = available->devicePixelRatioF();
        // The image is measured in device pixels: at a ratio of 2 the 25 pixel row becomes 50
        // high. The sample points below scale with it where they depend on the height.
        QCOMPARE(picture.size(), QSize(available->width(), 25) * ratio);
        // A limit instead of zero, since smoothing the corner's edge may leave a little colour in
        // the outermost pixel.
        QVERIFY(qAlpha(picture.pixel(0, 0)) < 64);  // mostly outside the rounded corner
        QCOMPARE(QColor(picture.pixel(3, picture.height() / 2)), QColor(Qt::white));
        // Looks along one line through the heading for a dark pixel and stops at the first. The
        // alpha has to be tested too: a fully transparent pixel reads as black and would pass for
        // text.
        bool dark = false;
        for (int x = 0; x < picture.width() && !dark; ++x)
            dark = qGray(picture.pixel(x, int(14 * ratio))) < 100 &&
                   qAlpha(picture.pixel(x, int(14 * ratio))) > 200;
        QVERIFY(dark);  // the heading is drawn on it
    }
};
PACTILO_TEST_CLASS(ExportFieldListsTest)

namespace {

// A data folder with a fresh database and the contracts of the rows, each a list of
// column=value texts; "NULL" stores no value.
void freshContracts(const QList<QStringList> &contracts) {
    // Let go of the connection before its folder is removed, so the database file is not deleted
    // while this pointer still holds it open.
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    QVERIFY(Module1::StartupDatabase());
    // Both tables are emptied so that they hold just what is inserted here. Category 1 is then the
    // only one, and a contract pointing to 99 finds none.
    QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM vertrag")));
    QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM kategorie")));
    QVERIFY(Module1::db().execute(
        QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (1, 'Home & Garden')")));
    // Contracts are numbered from 1 in the order given, so a test can tell list order from
    // insertion order.
    qint64 id = 1;
    for (const QStringList &contract : contracts) {
        // Columns, marks and values grow in step. {"vbezeichnung=Rent"} becomes "INSERT INTO
        // vertrag (vID,vbezeichnung) VALUES (?,?)" with 1 and "Rent". Names go into the statement
        // as they are; values are bound.
        QStringList columns{"vID"};
        QStringList marks{"?"};
        QVariantList values{id++};
        for (const QString &entry : contract) {
            columns << entry.section('=', 0, 0);
            marks << "?";
            // Everything behind the first '=' belongs to the value, further '=' signs included.
            const QString value = entry.section('=', 1);
            values << (value == "NULL" ? QVariant() : QVariant(value));
        }
        QVERIFY(Module1::db().execute(
            "INSERT INTO vertrag (" + columns.join(',') + ") VALUES (" + marks.join(',') + ")",
            values));
    }
}

// Null while no dialog exists. The rows belong to the dialog's list, so the pointer must not be
// used once the dialog is gone.
ExportRows *exportedRows() {
    wExport *dialog = wExport::existing();
    return dialog ? dialog->LBtoExport()->rows() : nullptr;
}

// Expected dates go through the same formatting as the user's, so the tests hold under any
// regional date format.
QString typedDate(int y, int m, int d) {
    return Texts::shortDate(QDate(y, m, d));
}

}  // namespace

// The list of all contracts with their details behind File > Export.
class ContractExportListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Window2::registerAsMainWindow();
        FileTypesGM::init();
    }
    // These settings are module-wide and outlast a dialog, so each test starts with semicolon, no
    // text qualifier and a headline.
    void init() {
        ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
        ModuleCSV::CSVTextSeperator.clear();
        ModuleCSV::ExportHeadline = true;
    }
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::MyDB.reset();
    }

    void everyContractOnceUnderSixteenHeadings() {
        freshContracts({{"vbezeichnung=Rent"},
                        {"vbezeichnung=Gym", "isinactive=1"},
                        {"vbezeichnung=Car", "kennwort=secret"}});
        Module1::VertragsDetailsToListBox();
        ExportRows *rows = exportedRows();
        QVERIFY(rows);
        QCOMPARE(ModuleCSV::LBExport.data(), wExport::existing()->LBtoExport());
        const QStringList headings = rows->headings();
        // The positions here are the column numbers used in the tests below: 5 is the start date,
        // 10 the fee, 13 the inactive mark. "Termination Date " really ends in a space.
        QCOMPARE(headings, QStringList({"Contract", "Contract number", "Category", "Contracted for",
                                        "Customer number", "Start Date", "Period of validity",
                                        "Period of notice", "Termination Date ",
                                        "Automatic renewal", "Fee", "Deductible", "Payment",
                                        "Mark contract as inactive", "User", "Notice"}));
        QCOMPARE(rows->rowCount(), 3);
        QStringList names;
        for (int row = 0; row < 3; ++row) {
            names << rows->cell(row, 0);
            for (int column = 0; column < 16; ++column)
                QVERIFY(!rows->cell(row, column).contains("secret"));
        }
        // Inserted as Rent, Gym, Car but listed by name. Gym is inactive and still appears, so row
        // 1 is the one marked TRUE.
        QCOMPARE(names, QStringList({"Car", "Gym", "Rent"}));
        QCOMPARE(rows->cell(1, 13), QStringLiteral("TRUE"));
        QCOMPARE(rows->cell(0, 13), QStringLiteral("FALSE"));
        // Filled again while the dialog stays open: each contract still once.
        Module1::VertragsDetailsToListBox();
        QCOMPARE(rows->rowCount(), 3);
    }

    void cellsFollowTheStoredValues_data() {
        QTest::addColumn<QStringList>("contract");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        // Each row stores one or two columns of a single contract and names the cell they end up
        // in. Values that cannot be resolved, such as an unknown category or a text that is no
        // date, give an empty cell, not the raw value.
        QTest::newRow("category by id") << QStringList{"kategorie_id=1"} << 2 << "Home & Garden";
        QTest::newRow("category that does not exist") << QStringList{"kategorie_id=99"} << 2 << "";
        QTest::newRow("begin as SQL date")
            << QStringList{"beginn=2020-03-01"} << 5 << typedDate(2020, 3, 1);
        QTest::newRow("begin in the user's format, as stored")
            << QStringList{"beginn=" + typedDate(2019, 4, 3)} << 5 << typedDate(2019, 4, 3);
        QTest::newRow("begin that is no date") << QStringList{"beginn=soon"} << 5 << "";
        QTest::newRow("begin empty") << QStringList{"beginn="} << 5 << "";
        QTest::newRow("term in months")
            << QStringList{"laufzeit=12", "laufzeit_units=3"} << 6 << "12 Months";
        QTest::newRow("term in quarters")
            << QStringList{"laufzeit=4", "laufzeit_units=4"} << 6 << "4 Quarter";
        // Without a valid unit the count is dropped as well: the cell is empty, not "5".
        QTest::newRow("term unit 0 names nothing")
            << QStringList{"laufzeit=5", "laufzeit_units=0"} << 6 << "";
        QTest::newRow("term unit 7 names nothing")
            << QStringList{"laufzeit=5", "laufzeit_units=7"} << 6 << "";
        // The other way round the unit stays, with the space that would have followed the count.
        QTest::newRow("unit without a count")
            << QStringList{"laufzeit=NULL", "laufzeit_units=1"} << 6 << " Weeks";
        // Term and notice have separate unit lists: 7 names nothing for a term but is valid for a
        // notice period, where 8 is the first tested beyond the end.
        QTest::newRow("notice unit 7") << QStringList{"kuendigungsfrist=3", "kfrist_units=7"} << 7
                                       << "3 Months to the end of contract";
        QTest::newRow("notice unit 8 names nothing")
            << QStringList{"kuendigungsfrist=3", "kfrist_units=8"} << 7 << "";
        QTest::newRow("notice date as SQL date")
            << QStringList{"k_termin=2024-11-30"} << 8 << typedDate(2024, 11, 30);
        QTest::newRow("notice date in the user's format")
            << QStringList{"k_termin=" + typedDate(2024, 2, 5)} << 8 << typedDate(2024, 2, 5);
        // Has the length and shape of an SQL date, but February 2024 ends on the 29th, so checking
        // the shape alone would let it through.
        QTest::newRow("ten characters but no day") << QStringList{"k_termin=2024-02-30"} << 8 << "";
        QTest::newRow("notice date that is no date") << QStringList{"k_termin=later"} << 8 << "";
        QTest::newRow("renews") << QStringList{"auto_verlaengerung=1"} << 9 << "TRUE";
        QTest::newRow("renewal stored as text")
            << QStringList{"auto_verlaengerung=True"} << 9 << "TRUE";
        // Only 1 and the text True are shown to count as yes; another non-zero number does not.
        QTest::newRow("renewal 2") << QStringList{"auto_verlaengerung=2"} << 9 << "FALSE";
        QTest::newRow("renewal missing") << QStringList{"auto_verlaengerung=NULL"} << 9 << "FALSE";
        // Amounts have two decimals and a comma for thousands, and a missing or empty amount is
        // written as zero, unlike a missing date.
        QTest::newRow("fee grouped, two decimals")
            << QStringList{"beitrag=1234.5"} << 10 << "1,234.50";
        QTest::newRow("fee empty") << QStringList{"beitrag="} << 10 << "0.00";
        QTest::newRow("deductible missing")
            << QStringList{"selbstbeteiligung=NULL"} << 11 << "0.00";
        QTest::newRow("payment as chosen") << QStringList{"zahlungsweise=Monat"} << 12 << "Monat";
        QTest::newRow("inactive missing") << QStringList{"isinactive=NULL"} << 13 << "FALSE";
        QTest::newRow("portal user") << QStringList{"benutzer=me@home"} << 14 << "me@home";
        QTest::newRow("note untouched")
            << QStringList{"bemerkung=Grün; \"x\""} << 15 << "Grün; \"x\"";
    }
    void cellsFollowTheStoredValues() {
        QFETCH(QStringList, contract);
        QFETCH(int, column);
        QFETCH(QString, cell);
        // A fixed name for the one contract, so each data row states only the columns it is about.
        contract.prepend("vbezeichnung=Only");
        freshContracts({contract});
        Module1::VertragsDetailsToListBox();
        QCOMPARE(exportedRows()->rowCount(), 1);
        QCOMPARE(exportedRows()->cell(0, column), cell);
    }

    void noContractsGiveOnlyTheHeadings() {
        freshContracts({});
        Module1::VertragsDetailsToListBox();
        QCOMPARE(exportedRows()->columnCount(), 16);
        QCOMPARE(exportedRows()->rowCount(), 0);
    }

    void aFailedConnectionLeavesTheListAlone() {
        freshContracts({{"vbezeichnung=Rent"}});
        Module1::VertragsDetailsToListBox();
        QStandardItemModel otherModel(0, 1);
        QTableView other;
        other.setModel(&otherModel);
        // A marker: had the failed call already pointed LBExport at the dialog's list, the last
        // check would notice.
        ModuleCSV::LBExport = &other;
        // The folder "missing" is not created, so no database file can be opened or made at this
        // path.
        const QString path = testsupport::freshDir("gone") + "/missing/contract.rsd";
        Module1::MyDB = std::make_shared<platform::Database>(path);
        testsupport::DialogCatcher dialogs;
        Module1::VertragsDetailsToListBox();
        QCOMPARE(dialogs.messages,
                 QStringList{LanguageModule::langDBError() + "\n" + Module1::ShellPath(path)});
        QCOMPARE(exportedRows()->rowCount(), 1);
        QCOMPARE(ModuleCSV::LBExport.data(), &other);
    }

    // A contracts table damaged halfway along exports nothing, neither from a dialog opened anew
    // nor from one still open on an earlier read: the damaged file's message, and an earlier
    // export keeps its bytes.
    void aDamagedTableExportsNothing_data() {
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("dialog opened anew") << false;
        QTest::newRow("dialog still open") << true;
    }
    void aDamagedTableExportsNothing() {
        QFETCH(bool, dialogOpen);
        freshContracts({});
        // The recursive query counts from 1 to 2000. With some 60 KB of names the table spans many
        // pages, so reading can begin well and fail only on the way.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO vertrag (vID, vbezeichnung, vnummer, isinactive) SELECT i, "
            "printf('Contract %d with a longer name', i), printf('N-%d', i), 0 FROM n")));
        const QString path = testsupport::freshDir("damaged") + "/all.csv";
        const QByteArray earlier("an earlier export that stays as it is\n");
        testsupport::writeFile(path, earlier);
        Window2 *main = Window2::instance();
        Window2Menu::bind(main);
        // Read while the table is still whole, with all fields moved over, so this dialog has
        // everything it needs to export its 2000 old rows. That is what the click further down
        // must not do.
        if (dialogOpen) {
            Window2Menu::ExportAll(*main);
            QCOMPARE(exportedRows()->rowCount(), 2000);
            QTest::mouseClick(wExport::existing()->pbMoveAllFields(), Qt::LeftButton);
        }
        QVERIFY(testsupport::damageOpenDatabase(QStringLiteral("vertrag")));

        testsupport::DialogCatcher dialogs;
        // An answer is ready in case a save dialog opens. That fileRequests stays empty proves
        // none did, so the export stopped before asking for a path.
        dialogs.fileAnswers << path;
        Window2Menu::ExportAll(*main);
        QCOMPARE(dialogs.messages, QStringList{testsupport::damagedDatabaseMessage()});
        // The click on the open dialog must add no second message; the count at the end covers
        // that.
        if (dialogOpen) {
            QVERIFY(wExport::existing());
            QTest::mouseClick(wExport::existing()->pbExport(), Qt::LeftButton);
        }
        QVERIFY(!wExport::existing() || !wExport::existing()->isVisible());
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(testsupport::fileBytes(path), earlier);
        QCOMPARE(dialogs.messages.size(), 1);
    }

    // The whole road: File > Export, all fields, written through the dialog and read back by
    // Python's csv module.
    void exportedFilesReadBackCellForCell_data() {
        // The entry numbers are positions in the dialog's two combo boxes and have to match the
        // characters beside them, which are what the Python reader is told to use. An empty
        // qualifier stands for entry 2, none.
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("separatorEntry");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<int>("qualifierEntry");
        QTest::newRow("comma, double quote") << "," << 1 << "\"" << 1;
        QTest::newRow("tab, none") << "\t" << 3 << "" << 2;
        QTest::newRow("semicolon, apostrophe") << ";" << 0 << "'" << 0;
        QTest::newRow("bar, double quote") << "|" << 2 << "\"" << 1;
    }
    void exportedFilesReadBackCellForCell() {
        QFETCH(QString, separator);
        QFETCH(int, separatorEntry);
        QFETCH(QString, qualifier);
        QFETCH(int, qualifierEntry);
        // Chosen for what a CSV file can get wrong: umlauts for the encoding, empty and missing
        // values, and the fee shown as "1,234.50", whose comma has to be protected when the comma
        // is also the separator.
        freshContracts(
            {{"vbezeichnung=Power & Light", "kategorie_id=1", "beitrag=1234.5", "beginn=2020-03-01",
              "laufzeit=12", "laufzeit_units=3", "bemerkung=Grüße aus Köln"},
             {"vbezeichnung=Übernachtung", "vnummer=", "beitrag=NULL", "auto_verlaengerung=1"}});
        Window2 *main = Window2::instance();
        Window2Menu::bind(main);
        Window2Menu::ExportAll(*main);
        wExport *dialog = wExport::existing();
        QVERIFY(dialog);
        dialog->PopupMenuFS()->setCurrentIndex(separatorEntry);
        dialog->PopupMenuTF()->setCurrentIndex(qualifierEntry);
        QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        const QString path = testsupport::freshDir("readback") + "/all.csv";
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers << path;
        // Collected before the click, because a successful export closes the dialog and its rows
        // go with it. The headings come first, as the headline is switched on in init.
        const ExportRows *rows = dialog->LBtoExport()->rows();
        QList<QStringList> expected{rows->headings()};
        for (int row = 0; row < rows->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 16; ++column)
                cells << rows->cell(row, column);
            expected << cells;
        }
        QTest::mouseClick(dialog->pbExport(), Qt::LeftButton);
        QVERIFY(!wExport::existing());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file is to have no byte order mark, bare line feeds and a line feed after the last
        // row.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith('\n') && !bytes.contains('\r'));

        const testsupport::ProgramRun python = testsupport::runPythonFile(
            QStringLiteral(PACTILO_SOURCE_DIR) + "/tests/fixtures/read_csv.py",
            {path, separator, qualifier}, 30000);
        QVERIFY2(python.ok, qPrintable(python.error));
        const QJsonArray read = python.json().array();
        // The script's output is a JSON array of rows, each an array of cells, turned into the
        // same nested lists as the expected ones.
        QList<QStringList> got;
        for (const QJsonValue &line : read) {
            QStringList cells;
            for (const QJsonValue &cell : line.toArray())
                cells << cell.toString();
            got << cells;
        }
        QCOMPARE(got, expected);
        // The expected cells came from the dialog itself, so an error made while filling it would
        // be on both sides. These fixed texts catch that. Row 0 is the headline, so the contracts
        // start at 1.
        QCOMPARE(got.at(1).at(0), QStringLiteral("Power & Light"));
        QCOMPARE(got.at(1).at(10), QStringLiteral("1,234.50"));
        QCOMPARE(got.at(2).at(0), QStringLiteral("Übernachtung"));
        QCOMPARE(got.at(2).at(1), QString());
    }
};
PACTILO_TEST_CLASS(ContractExportListTest)

#include "ExportFieldsTest.moc"
