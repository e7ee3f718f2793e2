/*
 * Checks CSV export at two levels: the bytes that CsvExportFile writes to a device, and the
 * wExport dialog driven through simulated clicks and keys up to the file on disk. The first level
 * feeds small item models, column lists and separators to headLine and write and compares the
 * output exactly. The second opens the dialog on a table view, lets a DialogCatcher answer the
 * file chooser and collect messages, then looks at the file, the status lines and whether the
 * dialog is still there. The choices live in statics of ModuleCSV and Module1 which outlast a
 * dialog, so they are reset before each dialog test and must be set before the dialog is opened.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "core/Paths.h"
#include "importexport/CsvExportFile.h"
#include "importexport/wExport.h"
#include "mainwindow/Window2.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using testsupport::FailingTarget;

namespace {

// A list like those the windows hand over: Name, Fee, Start and a check-box column Paid.
std::unique_ptr<QStandardItemModel> exampleModel(
    const QList<QStringList> &rows = {{"Flat", "650.00", "2017-05-01", "1"},
                                      {"Car insurance", "480.00", "2018-01-01", "0"}}) {
    // The headings do not depend on the rows, so an empty list still gives a model with four named
    // columns. The "no rows" cases need this to get a heading line.
    auto model = std::make_unique<QStandardItemModel>(0, 4);
    model->setHorizontalHeaderLabels({"Name", "Fee", "Start", "Paid"});
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        // QStringList::value gives an empty string past the end, so a row may be shorter than the
        // model: {"a;b"} fills Name and leaves Fee and Start empty.
        for (int c = 0; c < 3; ++c)
            items << new QStandardItem(row.value(c));
        // The Paid item gets a check state but no text, so TRUE or FALSE in an exported file can
        // only come from the state. "1" is checked, "p" partially checked, and anything else, a
        // missing fourth value included, unchecked.
        auto *paid = new QStandardItem;
        paid->setCheckable(true);
        paid->setCheckState(row.value(3) == "1"   ? Qt::Checked
                            : row.value(3) == "p" ? Qt::PartiallyChecked
                                                  : Qt::Unchecked);
        items << paid;
        // The model takes ownership of the items, which is why they are created with a plain new
        // and not deleted here.
        model->appendRow(items);
    }
    return model;
}

// Takes a given number of bytes, then fails every write.
class FailingDevice : public QIODevice {
public:
    // QIODevice refuses writes on a device that is not open, so it is opened here; otherwise
    // writeData would not be reached.
    explicit FailingDevice(qint64 budget) : m_budget(budget) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    // QIODevice declares this pure virtual, so it has to exist even though the device is opened
    // for writing only.
    qint64 readData(char *, qint64) override { return -1; }
    // The budget counts the bytes of all writes together. A write that would pass it is refused
    // whole, not cut short, so "written" holds only complete writes. With a budget of 13 and 10
    // bytes stored, 3 more are taken but 4 are refused.
    qint64 writeData(const char *data, qint64 size) override {
        if (written.size() + size > m_budget)
            return -1;
        written.append(data, size);
        return size;
    }

private:
    qint64 m_budget;
};

// These are statics that a dialog changes as the user chooses, so without a reset one test's
// separator or heading choice would show up in the next. The values match the "first opening" row
// below: semicolon, no qualifier, heading on.
void resetChoices() {
    ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
    ModuleCSV::CSVTextSeperator.clear();
    ModuleCSV::ExportHeadline = true;
    ModuleCSV::OutputHeadLine.clear();
    ModuleCSV::ItemID = 0;
    Module1::ExportFileName.clear();
}

// A file that cannot be opened gives the marker "<missing>", so that it cannot be mistaken for an
// empty one in a comparison.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// The file the export writes, byte for byte.
class CsvExportFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "columns" holds model column numbers in the order they are to be written, so {1, 0} puts Fee
    // before Name, in the heading as well as in the rows.
    void writesTheChosenColumns_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<bool>("headline");
        QTest::addColumn<QByteArray>("expected");
        const QList<QStringList> example{{"Flat", "650.00", "2017-05-01", "1"},
                                         {"Car insurance", "480.00", "2018-01-01", "0"}};
        QTest::newRow("fields in their own order, apostrophes, heading")
            << example << QList<int>{1, 0} << ";"
            << "'" << true
            << QByteArray("'Fee';'Name'\n'650.00';'Flat'\n'480.00';'Car insurance'\n");
        QTest::newRow("separator of two characters")
            << example << QList<int>{1, 0} << "::"
            << "'" << true
            << QByteArray("'Fee'::'Name'\n'650.00'::'Flat'\n'480.00'::'Car insurance'\n");
        QTest::newRow("tab, no qualifier, no heading")
            << example << QList<int>{1, 0} << "\t"
            << "" << false << QByteArray("650.00\tFlat\n480.00\tCar insurance\n");
        // The translated word for "None" is a qualifier value of its own, besides the empty
        // string. It must be taken as no qualifier and not be written around the values.
        QTest::newRow("the None text writes values bare")
            << example << QList<int>{0} << "," << LanguageImport::langNone() << true
            << QByteArray("Name\nFlat\nCar insurance\n");
        // A partially checked box ("p") counts as not checked and gives FALSE. The heading and the
        // TRUE and FALSE texts are enclosed like any other value.
        QTest::newRow("check boxes give TRUE and FALSE inside the qualifier")
            << QList<QStringList>{{"A", "", "", "1"}, {"B", "", "", "0"}, {"C", "", "", "p"}}
            << QList<int>{3, 0} << ","
            << "\"" << true
            << QByteArray("\"Paid\",\"Name\"\n\"TRUE\",\"A\"\n\"FALSE\",\"B\"\n\"FALSE\",\"C\"\n");
        // With a qualifier set, a separator or line break inside a value needs no treatment beyond
        // the enclosing; only the qualifier itself is doubled, so "Grün" in double quotes becomes
        // ""Grün"".
        QTest::newRow("a qualifier inside a value is doubled, UTF-8")
            << QList<QStringList>{{"Gas; \"Grün\" & 'Co'", "a\nb"}} << QList<int>{0, 1} << ";"
            << "\"" << false << QByteArray("\"Gas; \"\"Grün\"\" & 'Co'\";\"a\nb\"\n");
        QTest::newRow("an apostrophe qualifier doubles apostrophes only")
            << QList<QStringList>{{"O'Brien", "5\" screen", "x;y"}} << QList<int>{0, 1, 2} << ";"
            << "'" << false << QByteArray("'O''Brien';'5\" screen';'x;y'\n");
        // Without a qualifier, double quotes are put only around values that would otherwise be
        // misread. "O'Brien, plain" stays bare because the separator is a semicolon and an
        // apostrophe means nothing here. The empty last cell leaves nothing after its separator.
        QTest::newRow("no qualifier: separator, double quote, CR or LF enclose the value")
            << QList<QStringList>{{"a;b", "say \"hi\"", "O'Brien, plain"}, {"x\ny", "cr\rz", ""}}
            << QList<int>{0, 1, 2} << ";"
            << "" << false
            << QByteArray("\"a;b\";\"say \"\"hi\"\"\";O'Brien, plain\n\"x\ny\";\"cr\rz\";\n");
        QTest::newRow("the None text encloses the same way")
            << QList<QStringList>{{"a,b", "a;b"}} << QList<int>{0, 1} << ","
            << LanguageImport::langNone() << false << QByteArray("\"a,b\",a;b\n");
        // The whole separator is looked for, not its characters: "a::b" contains "::" and is
        // enclosed, "a:b" does not and stays bare.
        QTest::newRow("a separator of several characters encloses only when whole")
            << QList<QStringList>{{"a::b", "a:b"}} << QList<int>{0, 1} << "::"
            << "" << false << QByteArray("\"a::b\"::a:b\n");
        // "Note:" does not contain "::", but written bare before the separator and ":x" it would
        // give Note::::x, which a reader splits into "Note", "" and "x". Enclosing the first value
        // keeps the boundary clear; ":x" may stay bare.
        QTest::newRow("a value ending where the separator begins is enclosed")
            << QList<QStringList>{{"Note:", ":x"}} << QList<int>{0, 1} << "::"
            << "" << false << QByteArray("\"Note:\":::x\n");
        // With a qualifier, an empty value is still enclosed, unlike the empty cell without one,
        // which writes nothing.
        QTest::newRow("an empty cell gives two qualifiers")
            << QList<QStringList>{{"", "1"}} << QList<int>{0, 1} << ";"
            << "'" << false << QByteArray("'';'1'\n");
        // Each row ends its line even when it has no text, so two rows give two line feeds and the
        // row count can still be read from the file.
        QTest::newRow("an empty only field gives an empty line")
            << QList<QStringList>{{""}, {""}} << QList<int>{0} << ";"
            << "" << false << QByteArray("\n\n");
        QTest::newRow("no rows: only the heading")
            << QList<QStringList>{} << QList<int>{0, 2} << ";"
            << "" << true << QByteArray("Name;Start\n");
        QTest::newRow("no rows, no heading: empty file")
            << QList<QStringList>{} << QList<int>{0} << ";"
            << "" << false << QByteArray();
    }
    void writesTheChosenColumns() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, columns);
        QFETCH(QString, separator);
        QFETCH(QString, qualifier);
        QFETCH(bool, headline);
        QFETCH(QByteArray, expected);
        const auto model = exampleModel(rows);
        // The heading is built apart from the rows and handed to write ready made. It is passed
        // even when "headline" is false, so the rows without a heading also show that write leaves
        // it out. headLine gets the settled qualifier while write gets the raw choice, and the
        // None row expects both to come out bare.
        const QString heading = CsvExportFile::headLine(*model, columns, separator,
                                                        CsvExportFile::settledQualifier(qualifier));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(
            CsvExportFile::write(*model, columns, {separator, qualifier, headline}, heading, out));
        QCOMPARE(out.data(), expected);
    }

    void aFailingWriteStopsAndReports() {
        const auto model = exampleModel();
        // Room for the heading and one data line, not for the second.
        FailingDevice device(QByteArray("Name\nFlat\n").size() + 3);
        // "Name\n" and "Flat\n" take 10 of the 13 bytes, so the next value, "Car insurance", does
        // not fit in the 3 that are left. write must return false, and the device keeps just the
        // two complete lines.
        QVERIFY(!CsvExportFile::write(*model, {0}, {";", "", true}, "Name", device));
        QCOMPARE(device.written, QByteArray("Name\nFlat\n"));
    }
};
PACTILO_TEST_CLASS(CsvExportFileTest)

// The export dialog: its choices, its refusals and its file.
class ExportDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QStandardItemModel> m_model;
    // A view does not own its model. This member stands after m_model so that it is destroyed
    // before the model it shows.
    std::unique_ptr<QTableView> m_list;

    // The model and the list are kept in members because the dialog goes on working with the list
    // after this returns. An empty baseName makes the dialog propose the product name for the
    // file.
    wExport *openOnExample(const QString &baseName = {}) {
        m_model = exampleModel();
        m_list = std::make_unique<QTableView>();
        m_list->setModel(m_model.get());
        return wExport::openWith(m_list.get(), baseName);
    }

private Q_SLOTS:
    // QtTest calls this once before all tests of the class, while init and cleanup run around each
    // test and each of its data rows.
    void initTestCase() {
        Window2::registerAsMainWindow();
        FileTypesGM::init();
    }
    void init() {
        resetChoices();
        Window2::instance();  // made before a test catches the boxes
    }
    // The windows are closed while the list still exists. Resetting the list first would close an
    // open dialog by the other way, the one that aListThatGoesAwayClosesTheDialog tests.
    void cleanup() {
        testsupport::closeAllWindows();
        m_list.reset();
        Module1::MyDB.reset();
    }

    // The entries are positions in the two pop-up menus. Separators: 0 semicolon, 1 comma, 2 bar,
    // 3 tab, 4 blank, 5 own. Qualifiers: 0 apostrophe, 1 double quote, 2 none.
    void showsTheChoicesOfTheRunWhenMade_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<bool>("headline");
        QTest::addColumn<int>("separatorEntry");
        QTest::addColumn<int>("qualifierEntry");
        QTest::addColumn<QString>("ownText");  // "-" when the own field is hidden
        QTest::newRow("first opening") << ";"
                                       << "" << true << 0 << 2 << "-";
        QTest::newRow("comma, apostrophe") << ","
                                           << "'" << true << 1 << 0 << "-";
        QTest::newRow("bar, double quote") << "|"
                                           << "\"" << false << 2 << 1 << "-";
        QTest::newRow("tab") << "\t"
                             << "" << true << 3 << 2 << "-";
        // Both the empty string and the None text select entry 2, and opening the dialog must not
        // turn one into the other, as the test compares the static again afterwards.
        QTest::newRow("space, None text")
            << " " << LanguageImport::langNone() << true << 4 << 2 << "-";
        QTest::newRow("own separator") << "::"
                                       << "" << true << 5 << 2 << "::";
        // An empty separator matches no fixed entry, so it is shown as "Own" with an empty visible
        // field. That is why a hidden field is marked "-" here and not by an empty text.
        QTest::newRow("empty separator") << ""
                                         << "" << true << 5 << 2 << "";
    }
    void showsTheChoicesOfTheRunWhenMade() {
        QFETCH(QString, separator);
        QFETCH(QString, qualifier);
        QFETCH(bool, headline);
        QFETCH(int, separatorEntry);
        QFETCH(int, qualifierEntry);
        QFETCH(QString, ownText);
        // The dialog takes its first state from these statics, so they are set before it is
        // opened.
        ModuleCSV::CSVFieldSeperator = separator;
        ModuleCSV::CSVTextSeperator = qualifier;
        ModuleCSV::ExportHeadline = headline;
        wExport *dialog = openOnExample();
        QCOMPARE(dialog->PopupMenuFS()->currentIndex(), separatorEntry);
        QCOMPARE(dialog->PopupMenuTF()->currentIndex(), qualifierEntry);
        QCOMPARE(dialog->CheckBoxHeadline()->isChecked(), headline);
        // isVisible is true only when the parents are shown as well, so the rows with an own
        // separator also show that openWith has put the dialog on screen.
        QCOMPARE(dialog->tfFS()->isVisible(), ownText != "-");
        QCOMPARE(dialog->LabelFS()->isVisible(), ownText != "-");
        if (ownText != "-")
            QCOMPARE(dialog->tfFS()->text(), ownText);
        // Showing them changes none of them.
        QCOMPARE(ModuleCSV::CSVFieldSeperator, separator);
        QCOMPARE(ModuleCSV::CSVTextSeperator, qualifier);
        QCOMPARE(dialog->InfoLine()->text(), QString());
    }

    void choicesGoIntoTheRunAtOnce_data() {
        QTest::addColumn<int>("separatorEntry");
        QTest::addColumn<QString>("typed");  // into the own field while "Own" is chosen
        QTest::addColumn<int>("qualifierEntry");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<bool>("ownShown");
        QTest::newRow("comma, apostrophe") << 1 << "" << 0 << ","
                                           << "'" << false;
        QTest::newRow("bar, double quote") << 2 << "" << 1 << "|"
                                           << "\"" << false;
        QTest::newRow("TAB is the tab character") << 3 << "" << 2 << "\t"
                                                  << "" << false;
        QTest::newRow("Space is one blank") << 4 << "" << 2 << " "
                                            << "" << false;
        // Choosing "Own" without typing makes the separator empty at once and does not keep the
        // semicolon from before. The export button later refuses such an empty separator.
        QTest::newRow("own, empty") << 5 << "" << 2 << ""
                                    << "" << true;
        QTest::newRow("own, two characters") << 5 << "ab" << 2 << "ab"
                                             << "" << true;
    }
    void choicesGoIntoTheRunAtOnce() {
        QFETCH(int, separatorEntry);
        QFETCH(QString, typed);
        QFETCH(int, qualifierEntry);
        QFETCH(QString, separator);
        QFETCH(QString, qualifier);
        QFETCH(bool, ownShown);
        ModuleCSV::CSVTextSeperator = QStringLiteral("'");  // so that "None" is a change
        wExport *dialog = openOnExample();
        dialog->PopupMenuFS()->setCurrentIndex(separatorEntry);
        // Key clicks go through the field's normal input, so the static has to follow the typing.
        // Setting the text directly could pass by a handler that reacts only to edits by the user.
        if (!typed.isEmpty())
            QTest::keyClicks(dialog->tfFS(), typed);
        dialog->PopupMenuTF()->setCurrentIndex(qualifierEntry);
        // Nothing has been exported or closed yet, so the statics must already hold the choices
        // while the dialog is still open.
        QCOMPARE(ModuleCSV::CSVFieldSeperator, separator);
        QCOMPARE(ModuleCSV::CSVTextSeperator, qualifier);
        QCOMPARE(dialog->tfFS()->isVisible(), ownShown);
        QCOMPARE(dialog->LabelFS()->isVisible(), ownShown);
    }

    void theOwnSeparatorComesBackWithOwn() {
        wExport *dialog = openOnExample();
        dialog->PopupMenuFS()->setCurrentIndex(5);
        QTest::keyClicks(dialog->tfFS(), "#");
        // This overwrites the static with a comma, so the "#" expected below can only come from
        // what the dialog itself has kept.
        dialog->PopupMenuFS()->setCurrentIndex(1);
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral(","));
        dialog->PopupMenuFS()->setCurrentIndex(5);
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral("#"));
    }

    void theHeadingChoiceLastsTheRun() {
        wExport *dialog = openOnExample();
        // The heading is on after resetChoices, so one click turns it off. Cancel does not take
        // the choice back, and the next dialog, a new one since none exists any more, has to start
        // with the box unchecked.
        QTest::mouseClick(dialog->CheckBoxHeadline(), Qt::LeftButton);
        QVERIFY(!ModuleCSV::ExportHeadline);
        QTest::mouseClick(dialog->pbCancel(), Qt::LeftButton);
        QVERIFY(!wExport::existing());
        dialog = openOnExample();
        QVERIFY(!dialog->CheckBoxHeadline()->isChecked());
    }

    // "requests" counts the file choosers opened. The two refusals come before any chooser, hence
    // 0 and a message; a cancelled chooser counts as 1 and gives no message.
    void refusedOrFailedExportsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("withFields");
        QTest::addColumn<QString>("answer");  // the chosen file; "" cancels
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        QTest::newRow("no fields chosen")
            << ";" << false << "x.csv" << 0 << LanguageExport::langNoFieldsSelected();
        QTest::newRow("empty own separator")
            << "" << true << "x.csv" << 0 << LanguageImport::langNoFieldSeperator();
        QTest::newRow("chooser cancelled") << ";" << true << "" << 1 << "";
    }
    void refusedOrFailedExportsKeepTheDialogOpen() {
        QFETCH(QString, separator);
        QFETCH(bool, withFields);
        QFETCH(QString, answer);
        QFETCH(int, requests);
        QFETCH(QString, message);
        ModuleCSV::CSVFieldSeperator = separator;
        wExport *dialog = openOnExample();
        if (withFields)
            QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        testsupport::DialogCatcher dialogs;
        const QString home = testsupport::freshDir("refused");
        // Without a queued answer the chooser counts as cancelled.
        if (!answer.isEmpty())
            dialogs.fileAnswers << home + "/" + answer;
        Window2 *main = Window2::instance();
        // A success is reported on the main window's line. It is emptied first so that any text
        // found there later comes from this export.
        main->InfoLine()->clear();
        QTest::mouseClick(dialog->pbExport(), Qt::LeftButton);
        // hasFocus is false in a window that is not active, which depends on the platform, so the
        // focus is checked only when the dialog is the active window.
        if (separator.isEmpty() && dialog->isActiveWindow())
            QVERIFY(dialog->tfFS()->hasFocus());
        QCOMPARE(dialogs.fileRequests.size(), requests);
        QCOMPARE(dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(wExport::existing(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(main->InfoLine()->text(), QString());  // no success reported
        QVERIFY(!QFileInfo::exists(home + "/x.csv"));
        // The chosen fields survive the refusal, so the user can correct the one thing and export
        // again: all 4 are still there, or none if none had been moved.
        QCOMPARE(dialog->lbExportFields()->count(), withFields ? 4 : 0);
    }

    // The file is written beside the chosen one and takes its name only once it is whole.
    void aFailedWriteLeavesTheFileItWouldReplace_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("disk full over an earlier file") << int(FailingTarget::Fault::DiskFull);
        QTest::newRow("folder not there") << int(FailingTarget::Fault::MissingFolder);
        QTest::newRow("the name of a folder") << int(FailingTarget::Fault::NameOfAFolder);
    }
    void aFailedWriteLeavesTheFileItWouldReplace() {
        QFETCH(int, fault);
        const FailingTarget target(FailingTarget::Fault(fault), "out.csv");
        // More than the buffer of one write, so that the disk fills in the middle.
        QList<QStringList> rows;
        // The lines are 34 to 37 bytes long, so 2000 of them come to about 73 KB.
        for (int i = 0; i < 2000; ++i)
            rows << QStringList{QString("Contract %1").arg(i), "650.00", "2017-05-01", "1"};
        m_model = exampleModel(rows);
        m_list = std::make_unique<QTableView>();
        m_list->setModel(m_model.get());
        wExport *dialog = wExport::openWith(m_list.get(), {});
        QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers << target.path;
        Window2 *main = Window2::instance();
        main->InfoLine()->clear();
        // The click is made inside target.save, so the whole export, chooser and message included,
        // runs within that call.
        target.save([dialog] { QTest::mouseClick(dialog->pbExport(), Qt::LeftButton); });

        // Whatever was at the target before must be unchanged, and the user is told exactly once.
        QCOMPARE(target.contents(), target.before);
        QCOMPARE(dialogs.messages.size(), 1);
        const QString message = dialogs.messages.first();
        // The message has the error text, the path in the platform's notation and then the reason,
        // each on its own line. The reason is compared only for the full disk.
        QVERIFY2(message.startsWith(LanguageExport::langExportFileError() + "\n" +
                                    QDir::toNativeSeparators(target.path) + "\n"),
                 qPrintable(message));
        if (target.fault == FailingTarget::Fault::DiskFull)
            QVERIFY2(message.endsWith(FailingTarget::diskFullReason()), qPrintable(message));
        QCOMPARE(wExport::existing(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(main->InfoLine()->text(), QString());
    }

    // "prices" has no suffix and must be used as it stands: the checks below look for exactly that
    // name and for an empty default suffix in the request.
    void exportWritesConfirmsAndCloses_data() {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the product name") << ""
                                          << "Pactilo.csv"
                                          << "out.csv";
        QTest::newRow("the opener's name") << "Price history Export"
                                           << "Price history Export.csv"
                                           << "prices";
    }
    void exportWritesConfirmsAndCloses() {
        QFETCH(QString, baseName);
        QFETCH(QString, proposed);
        QFETCH(QString, chosen);
        const QString folder = testsupport::freshDir("written");
        const QString path = folder + "/" + chosen;
        testsupport::writeFile(path, "old content that is longer than the export\n");
        // Read and write for the owner and read for the group, set explicitly so that the
        // replacement can be compared with it. The comparison masks out the "User" bits, which Qt
        // reports in addition for the current user.
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));
        ModuleCSV::CSVTextSeperator = QStringLiteral("'");
        wExport *dialog = openOnExample(baseName);
        QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers << path;
        QTest::keyClick(dialog, Qt::Key_Return);  // Export is the default button

        QCOMPARE(dialogs.fileRequests.size(), 1);
        const Dialogs::FileRequest request = dialogs.fileRequests.first();
        QCOMPARE(request.kind, Dialogs::FileRequest::Kind::Save);
        QCOMPARE(QFileInfo(request.start).fileName(), proposed);
        QCOMPARE(request.nameFilters,
                 QStringList{FileTypeRegistry::NameFilter(FileTypesGM::SpecialAny()->toString())});
        QCOMPARE(request.defaultSuffix, QString());
        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(fileBytes(path),
                 QByteArray("'Name';'Fee';'Start';'Paid'\n'Flat';'650.00';'2017-05-01';'TRUE'\n"
                            "'Car insurance';'480.00';'2018-01-01';'FALSE'\n"));
        // The replaced file keeps its permissions, and nothing is left beside it.
        QCOMPARE(QFileInfo(path).permissions() & QFile::Permissions(0x7077), mode);
        // Hidden entries are listed too, so a temporary file left over from the writing would show
        // up here.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{chosen});
        // The line is read from the main window, as the dialog is gone by now, and names the file
        // without its folder.
        QCOMPARE(Window2::instance()->InfoLine()->text(),
                 QString("Data was seved to export file <" + chosen + ">"));
        QVERIFY(!wExport::existing());
        QCOMPARE(Module1::ExportFileName, baseName);  // read, never changed
    }

    // The first export starts in Documents, the next where the last one went.
    void exportsStartWhereTheLastOneWent() {
        const QString documents = testsupport::documentsDir();
        const QString folder = testsupport::freshDir("exports");
        testsupport::DialogCatcher dialogs;
        // The answers are used up in order, one for each export.
        dialogs.fileAnswers = {folder + "/first.csv", folder + "/second.csv"};
        for (int i = 0; i < 2; ++i) {
            wExport *dialog = openOnExample();
            QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Return);
            // Each round ends with the dialog closed, so the second one opens a new dialog and the
            // last folder has to be remembered outside it.
            QVERIFY(!wExport::existing());
        }
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(dialogs.fileRequests[0].start, documents + "/Pactilo.csv");
        // Only the folder is carried over: the proposed name is the product name again, not
        // "first.csv".
        QCOMPARE(dialogs.fileRequests[1].start, folder + "/Pactilo.csv");
        QVERIFY(QFile::exists(folder + "/second.csv"));
    }

    void escapeClosesNothingCancelWritesNothing() {
        wExport *dialog = openOnExample();
        // Escape must leave the dialog open with its choices; only Cancel closes it, and the comma
        // chosen in between stays in force after that.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(wExport::existing(), dialog);
        QVERIFY(dialog->isVisible());
        dialog->PopupMenuFS()->setCurrentIndex(1);
        testsupport::DialogCatcher dialogs;
        QTest::mouseClick(dialog->pbCancel(), Qt::LeftButton);
        QVERIFY(!wExport::existing());
        QVERIFY(dialogs.fileRequests.isEmpty());
        QCOMPARE(ModuleCSV::CSVFieldSeperator, QStringLiteral(","));
    }

    void resizingMovesOnlyTheStatusLine() {
        wExport *dialog = openOnExample();
        const QList<QWidget *> controls{dialog->lbAvailableFields(), dialog->lbExportFields(),
                                        dialog->pbMoveAllFields(), dialog->pbExport(),
                                        dialog->findChild<QWidget *>("GroupBox1")};
        QList<QRect> before;
        for (QWidget *w : controls)
            before << w->geometry();
        // The expected place follows from the growth: 100 wider gives 480 + 100 = 580, 50 taller
        // gives 468 + 50 = 518, while the left edge and the height stay.
        const QRect info = dialog->InfoLine()->geometry();
        QCOMPARE(info, QRect(11, 468, 480, 20));
        dialog->resize(dialog->width() + 100, dialog->height() + 50);
        QCoreApplication::processEvents();
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls.at(i)->geometry(), before.at(i));
        QCOMPARE(dialog->InfoLine()->geometry(), QRect(11, 518, 580, 20));
    }

    // A desktop font a point larger than the default must not cut a text, the own field's included.
    void everyTextShowsWhole_data() {
        QTest::addColumn<int>("larger");
        QTest::newRow("default font") << 0;
        QTest::newRow("one point larger") << 1;
    }
    void everyTextShowsWhole() {
        QFETCH(int, larger);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSize(font.pointSize() + larger);
        QApplication::setFont(font);
        // "#" is none of the fixed separators, so the dialog opens with "Own" chosen and its label
        // shown. A hidden label would be skipped by the loop below.
        ModuleCSV::CSVFieldSeperator = QStringLiteral("#");
        wExport *dialog = openOnExample();
        dialog->show();
        QVERIFY(dialog->LabelFS()->isVisible());
        QStringList cut;
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w) ||
                                     qobject_cast<QPushButton *>(w)))
                continue;
            // A widget narrower than its size hint cannot show its whole text. The names are
            // collected so that a failure lists all cut widgets at once.
            if (w->sizeHint().width() > w->width())
                cut << w->objectName();
        }
        // The font belongs to the whole application and is put back before the verdict, because a
        // failing QVERIFY2 leaves the function at once.
        QApplication::setFont(before);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    void aListThatGoesAwayClosesTheDialog() {
        wExport *dialog = openOnExample();
        QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        // A QPointer turns null when its object is deleted, so the dialog can be asked about below
        // whether it was deleted or just closed.
        QPointer<wExport> watched(dialog);
        testsupport::DialogCatcher dialogs;
        m_list.reset();
        // Objects given to deleteLater are deleted only when their event is handled. No event loop
        // runs here, so those events are sent by hand, for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wExport::existing());
        QVERIFY(watched.isNull() || !watched->isVisible());
        QVERIFY(dialogs.fileRequests.isEmpty());
    }

    void openingAgainOffersOnlyTheNewList() {
        wExport *dialog = openOnExample();
        QTest::mouseClick(dialog->pbMoveAllFields(), Qt::LeftButton);
        QStandardItemModel other(0, 2);
        other.setHorizontalHeaderLabels({"Date", "Price"});
        QTableView otherList;
        otherList.setModel(&other);
        // With a dialog already open, openWith returns the same one and gives it the new list. The
        // four fields chosen from the old list must be gone, since their columns mean nothing in
        // the new one.
        QCOMPARE(wExport::openWith(&otherList, "Price history Export"), dialog);
        QCOMPARE(dialog->lbExportFields()->count(), 0);
        QCOMPARE(dialog->lbAvailableFields()->count(), 2);
        QCOMPARE(dialog->lbAvailableFields()->text(1), QStringLiteral("Price"));
        QCOMPARE(ModuleCSV::LBExport.data(), &otherList);
        // Filling again appends.
        dialog->GetFieldsFromListbox(&otherList, dialog->lbAvailableFields());
        QCOMPARE(dialog->lbAvailableFields()->count(), 4);
        // Closed here because otherList and its model are locals: they go at the end of this
        // function, before cleanup would close the dialog.
        dialog->close();
    }
};
PACTILO_TEST_CLASS(ExportDialogTest)

#include "CsvExportTest.moc"
