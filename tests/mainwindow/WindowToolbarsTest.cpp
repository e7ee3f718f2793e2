/*
 * Checks five toolbars against tables of expected items, then their behaviour under mouse clicks,
 * and finally sorting and searching in the main window. For the tables, makeBar builds the bar of
 * a name and specOf gives what it must hold. The sort and search tests fill a fresh database,
 * drive Window2 through its popup and search field, and read the result back with listedIds. Sort
 * order, search filter and database connection are globals of Module1, so cleanup puts them back
 * after every row. Windows are shown and exposed first, since widths and clicks depend on a
 * finished layout.
 */
#include <QAbstractItemView>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SearchField.h"
#include "controls/SortPopup.h"
#include "controls/VariableListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowToolbar.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// Asks the icon for the picture's size in device-independent points, so both sides match on a
// scaled screen too. The common ARGB32 format matters because images of different formats do not
// compare as equal.
QImage imageOf(const QIcon &icon, const QPixmap &picture) {
    return icon.pixmap(picture.deviceIndependentSize().toSize())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

QPixmap pictureNamed(const QString &name) {
    // The macro turns each entry of the picture list into a pair of its name as text and the
    // address of its function. Inside the macro, name is the macro's parameter, not the argument
    // of this function. The table is built once, and a picture is made only when its function is
    // called.
    static const QHash<QString, QPixmap (*)()> pictures{
#define PACTILO_PICTURE_ENTRY(name, points, themeIcon, hover) {QStringLiteral(#name), &name},
        PACTILO_PROJECT_PICTURES(PACTILO_PICTURE_ENTRY)
#undef PACTILO_PICTURE_ENTRY
    };
    // An unknown name finds a null function pointer and gives a null pixmap, which the caller
    // reports by name.
    const auto picture = pictures.value(name);
    return picture ? picture() : QPixmap();
}

// An item as the tables give it: name, kind, caption, tooltip ("" for none) and picture. Kinds:
// "push", "toggle" (released), "pushed" (a toggle pushed at start), "space", "flexible", "place".
using Spec = QList<QStringList>;

// Shared by tbOverview and tbReload, so a change here alters what is expected of both bars.
const QStringList overviewItems[] = {
    {"tbEinAusgaben", "pushed", "All", "", "EinAusgaben32"},
    {"tbEinnahmen", "toggle", "Revenues", "", "Einnahmen32"},
    {"tbAusgaben", "toggle", "Expenses", "", "Ausgaben32"},
    {"ToolItem4", "space", "Untitled", "", ""},
    {"tbReload", "push", "Reload", "", "Reload32"},
    {"tbPrint", "push", "Print", "", "Print32"},
    {"tbCopy", "push", "Copy all", "Copy all contracts to clipboard", "Paste32"},
    {"tbExport", "push", "Export CSV", "Export as CSV file", "csv32"},
    {"tbXLSX", "push", "Export XLSX", "", "xlsx32"},
};

// The order of the rows is the order of the items in the bar. An unknown name falls through to the
// partner bar, as it does in makeBar, so a new bar needs a branch in both functions.
Spec specOf(const QString &bar) {
    if (bar == "Toolbar1")
        return {{"tbAdd", "push", "Add contract", "", "VertragAdd32"},
                {"tbCopy", "push", "Duplicate contract", "", "VertragCopy32"},
                {"ToolItem1", "space", "Untitled", "", ""},
                {"tbDelete", "push", "Delete contract", "", "VertragDelete32"},
                {"tbFilter", "toggle", "Filter", "", "VertragFilter32"},
                {"ToolItem3", "flexible", "Untitled", "", ""},
                {"tbSort", "place", "Sorting", "", ""},
                {"ToolItem2", "space", "Untitled", "", ""},
                {"tbSearch", "place", "Search Contract", "", ""}};
    if (bar == "tbOverview")
        return Spec(std::begin(overviewItems), std::end(overviewItems));
    if (bar == "tbReload") {
        // The same nine items as the overview plus the charts button at the end, ten in all.
        Spec spec(std::begin(overviewItems), std::end(overviewItems));
        spec << QStringList{"tbCharts", "push", "Charts", "", "Chart32"};
        return spec;
    }
    if (bar == "tbPreise")
        return {{"tbReload", "push", "Reload", "", "Reload32"},
                {"tbCopy", "push", "Copy all", "Copy all contracts to clipboard", "Paste32"},
                {"tbExport", "push", "Export CSV", "Export as CSV file", "csv32"},
                {"tbXLSX", "push", "Export XLSX", "", "xlsx32"}};
    return {{"tbContractorAdd", "push", "Add contractor", "", "PeoplesAdd_w32"},
            {"tbContractorCopy", "push", "Duplicate contractor", "", "PeoplesCopy_w32"},
            {"ToolItem4", "space", "Untitled", "", ""},
            {"tbContractorDelete", "push", "Delete contractor", "", "PeoplesDelete_w32"}};
}

// The host owns the bar, so callers keep the host alive for as long as they use the returned
// pointer.
WindowToolbar *makeBar(const QString &bar, QMainWindow *host) {
    WindowToolbar *made = nullptr;
    if (bar == "Toolbar1")
        made = new Toolbar1(host);
    else if (bar == "tbOverview")
        made = new tbOverview(host);
    else if (bar == "tbReload")
        made = new tbReload(host);
    else if (bar == "tbPreise")
        made = new tbPreise(host);
    else
        made = new ToolbarVPartner(host);
    host->addToolBar(made);
    return made;
}

// Fixture contracts: id, name, number, person, start, notice date, inactive.
struct Row {
    qint64 id;
    const char *name, *number, *person, *begin, *notice;
    bool inactive;
};
// The values are chosen so that wrong orders show. "Alpha" and "alpha" differ only in case, "10",
// "9" and "2" sort differently as text than as numbers, and empty dates have to come first. The
// inactive contract 4 is expected in no list; if it slipped in, it would lead the order by number
// ("1") and by person ("Al").
const Row Contracts[] = {
    {1, "beta", "10", "Zed", "2020-05-01", "2021-01-01", false},
    {2, "Alpha", "9", "anna", "", "2020-01-01", false},
    {3, "alpha", "2", "Bob", "2019-01-01", "", false},
    {4, "Gamma", "1", "Al", "2018-01-01", "2019-01-01", true},
};

// Returns void because a failing QVERIFY expands to a plain return. The connection is dropped
// before the data folder is deleted, so no open database file stands in the way, and
// StartupDatabase then starts from an empty folder.
void fillDatabase() {
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    QVERIFY(Module1::StartupDatabase());
    // Leaves the four fixture rows as the only contracts, whatever the startup put into the table.
    QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM vertrag")));
    for (const Row &c : Contracts)
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, beginn, "
                           "k_termin, isinactive) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {c.id, QString::fromUtf8(c.name), QString::fromUtf8(c.number),
             QString::fromUtf8(c.person), QString::fromUtf8(c.begin), QString::fromUtf8(c.notice),
             c.inactive ? 1 : 0}));
}

// The tag of a list row is the contract's id, so the result shows both which contracts are listed
// and in what order.
QList<qint64> listedIds(Window2 *w) {
    QList<qint64> ids;
    VariableListBox *list = w->ContMenu1()->LBVertrag();
    for (int row = 0; row < list->RowCount(); ++row)
        ids << list->RowTag(row);
    return ids;
}

// Chooses the popup's entry as a user does: opens it and clicks the entry.
void choose(QComboBox *popup, int entry) {
    popup->showPopup();
    QAbstractItemView *view = popup->view();
    // The entry's rectangle is asked for only once the list is on screen, as the click needs its
    // final place.
    QTRY_VERIFY(view->isVisible());
    const QRect cell = view->visualRect(view->model()->index(entry, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    // Waiting for the list to close keeps an open popup from catching the next click of the test.
    QTRY_VERIFY(!view->isVisible());
}

}  // namespace

class WindowToolbarsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Runs after every row. Without the reset order, a row of sortOrders would begin in the order
    // chosen by the one before and fail its check of the starting list. Windows close first, while
    // the database they read is still open.
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        Module1::SearchFilter.clear();
        Module1::MyDB.reset();
    }

    void itemsFollowTheirTables_data() {
        QTest::addColumn<QString>("bar");
        for (const char *bar : {"Toolbar1", "tbOverview", "tbReload", "tbPreise", "ToolbarVPartner"})
            QTest::newRow(bar) << QString::fromLatin1(bar);
    }
    void itemsFollowTheirTables() {
        QFETCH(QString, bar);
        QMainWindow host;
        WindowToolbar *toolbar = makeBar(bar, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const Spec spec = specOf(bar);
        const QList<QAction *> items = toolbar->actions();
        // Compared before the loop, which would otherwise index past the end of a shorter bar.
        QCOMPARE(items.size(), spec.size());
        for (int i = 0; i < spec.size(); ++i) {
            const QStringList &s = spec.at(i);
            QAction *item = items.at(i);
            const QString &kind = s.at(1);
            QCOMPARE(item->objectName(), s.at(0));
            QCOMPARE(item->text(), s.at(2));
            QVERIFY(item->isEnabled());
            if (kind == "space" || kind == "flexible") {
                QWidget *gap = toolbar->widgetForAction(item);
                QVERIFY(gap);
                // Compares two truths: a flexible gap must expand, and a fixed space must not.
                QCOMPARE(gap->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding,
                         kind == "flexible");
                // Only the fixed space has a known width; a flexible gap takes whatever the other
                // items leave over.
                if (kind == "space")
                    QCOMPARE(gap->width(), WindowToolbar::SpaceWidth);
                continue;
            }
            // The sort popup and the search field are widgets placed in the bar, with no picture
            // or pushed state to compare.
            if (kind == "place")
                continue;
            QCOMPARE(testsupport::shownToolTip(toolbar->widgetForAction(item)), s.at(3));
            QCOMPARE(item->isCheckable(), kind == "toggle" || kind == "pushed");
            // A bar just made has only its "pushed" items down; a "toggle" starts released.
            QCOMPARE(item->isChecked(), kind == "pushed");
            const QPixmap picture = pictureNamed(s.at(4));
            // A misspelt picture name in the table fails here with that name, instead of as a
            // puzzling image difference below.
            QVERIFY2(!picture.isNull(), qPrintable(s.at(4)));
            QCOMPARE(imageOf(item->icon(), picture),
                     picture.toImage().convertToFormat(QImage::Format_ARGB32));
        }
        QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(toolbar->iconSize(), QSize(32, 32));
        // Together with the three settings around it: the user can neither drag the bar away nor
        // hide it through a context menu.
        QVERIFY(!toolbar->isMovable());
        QCOMPARE(toolbar->contextMenuPolicy(), Qt::PreventContextMenu);
        QVERIFY(!toolbar->toggleViewAction()->isVisible());
    }

    // The type buttons of the overviews: one pushed at most, the clicked one after a click; the
    // host hears of every click with the new state already in place.
    // A bar a little narrower than its items with their spaces shows every item whole: the
    // spaces give way, nothing goes into the bar's overflow menu.
    void spacesGiveWayToTheItems() {
        QMainWindow host;
        auto *toolbar = new ToolbarVPartner(&host);
        host.addToolBar(toolbar);
        host.setCentralWidget(new QWidget);
        // The 100 spare points guarantee that the space has its full width before the window is
        // narrowed.
        host.resize(toolbar->sizeHint().width() + 100, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QWidget *space = toolbar->widgetForAction(toolbar->ToolItem4);
        QTRY_COMPARE(space->width(), WindowToolbar::SpaceWidth);
        // Half a space too narrow: everything still fits if the bar's single space gives up half
        // its width.
        host.resize(toolbar->sizeHint().width() - WindowToolbar::SpaceWidth / 2, 200);
        QTRY_VERIFY(space->width() < WindowToolbar::SpaceWidth);
        for (QAction *item : toolbar->actions())
            QVERIFY2(toolbar->widgetForAction(item)->isVisible(), qPrintable(item->objectName()));
        // Qt's own name for the button that opens a toolbar's overflow menu. It may be absent or
        // just hidden; both mean that nothing overflowed.
        auto *more = toolbar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!more || !more->isVisible());
    }

    void typeButtonsFormOneExclusiveGroup() {
        QMainWindow host;
        auto *toolbar = new tbReload(&host);
        host.addToolBar(toolbar);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QStringList heard;
        // Notes the clicked item and adds "+all" if the first type button is down at that moment,
        // which shows whether the signal came before or after the change of state.
        connect(toolbar, &tbReload::Action, &host, [&heard](tbReload *bar, QAction *item) {
            heard << item->objectName() + (bar->tbEinAusgaben->isChecked() ? "+all" : "");
        });
        const auto click = [toolbar](QAction *item) {
            QTest::mouseClick(toolbar->widgetForAction(item), Qt::LeftButton);
        };
        // The bar starts with tbEinAusgaben pushed. This click must release it before the signal
        // goes out, so the entry reads "tbEinnahmen" without "+all".
        click(toolbar->tbEinnahmen);
        QVERIFY(toolbar->tbEinnahmen->isChecked());
        QVERIFY(!toolbar->tbEinAusgaben->isChecked());
        click(toolbar->tbAusgaben);
        QVERIFY(!toolbar->tbEinnahmen->isChecked());
        // Pushed from code, as the window does after "Reload".
        toolbar->tbEinAusgaben->setChecked(true);
        QVERIFY(!toolbar->tbAusgaben->isChecked());
        click(toolbar->tbReloadItem);
        // The member is called tbReloadItem, since the class itself is tbReload, but its object
        // name is that of the table.
        QCOMPARE(toolbar->tbReloadItem->objectName(), QStringLiteral("tbReload"));
        // A click on the gap between the buttons must not be heard.
        QTest::mouseClick(toolbar->widgetForAction(toolbar->ToolItem4), Qt::LeftButton);
        // Three entries for four clicks and one setChecked: the gap stays silent, and so does a
        // button pushed from code. The last entry has "+all" because that push came before the
        // reload click.
        QCOMPARE(heard, (QStringList{"tbEinnahmen", "tbAusgaben", "tbReload+all"}));
    }

    // A second click releases the button again. In an exclusive group, like that of the type
    // buttons, it would stay down.
    void filterToggleFlipsAlone() {
        QMainWindow host;
        auto *toolbar = new Toolbar1(&host);
        host.addToolBar(toolbar);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QWidget *button = toolbar->widgetForAction(toolbar->tbFilter);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(toolbar->tbFilter->isChecked());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!toolbar->tbFilter->isChecked());
    }

    // The sort popup of the main window, chosen as a user does.
    void sortOrders_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QList<qint64>>("ids");
        // The order in which fillDatabase inserted the contracts, which is also that of their ids.
        QTest::newRow("select sorting: the database's order") << 0 << QList<qint64>{1, 2, 3};
        QTest::newRow("name, capitals first") << 1 << QList<qint64>{2, 3, 1};
        // As text "10" comes before "2" and "2" before "9", hence 1, 3, 2; as numbers it would be
        // 3, 2, 1.
        QTest::newRow("number as text") << 2 << QList<qint64>{1, 3, 2};
        // Capitals sort before small letters, so "Bob" and "Zed" come before "anna".
        QTest::newRow("person, capitals first") << 3 << QList<qint64>{3, 1, 2};
        QTest::newRow("start, empty first") << 4 << QList<qint64>{2, 3, 1};
        // Contract 3 has no notice date and leads, followed by 2020 and 2021.
        QTest::newRow("notice date") << 5 << QList<qint64>{3, 2, 1};
    }
    void sortOrders() {
        QFETCH(int, entry);
        QFETCH(QList<qint64>, ids);
        fillDatabase();
        Window2 *w = Window2::instance();
        myNSPopUpButtonMBSSort *popup = w->myPopUpSort();
        QVERIFY(popup);
        QCOMPARE(popup->currentText(), QStringLiteral("Select Sorting..."));
        QCOMPARE(listedIds(w), (QList<qint64>{2, 3, 1}));  // the start: by name
        // A selected contract that the reload drops... none is dropped here, but the selection
        // is lost and the details pane follows.
        w->ContMenu1()->SelectVertrag(1);
        QCOMPARE(Module1::VertragID, qint64(1));
        // Set up after the selection, so it counts only the resets caused by the choice in the
        // popup.
        QSignalSpy resets(w->ContMenu1()->LBVertrag()->model(), &QAbstractItemModel::modelReset);
        choose(popup, entry);
        QCOMPARE(popup->currentIndex(), entry);
        QCOMPARE(listedIds(w), ids);
        // Exactly one reset: the choice reloads the list once, not twice.
        QCOMPARE(resets.count(), 1);
        // Contract 1 is still in the list, yet no row is selected afterwards.
        QCOMPARE(w->ContMenu1()->selectedRow(), -1);
        QVERIFY(!w->ContDetails1()->isEnabled());
    }

    void searchKeepsTheChosenOrderAndALongerListKeepsIt() {
        fillDatabase();
        Window2 *w = Window2::instance();
        myNSPopUpButtonMBSSort *popup = w->myPopUpSort();
        choose(popup, 2);  // by number
        // Found by its type, as the search field is a child somewhere below the window.
        auto *field = w->findChild<NSToolbarSearchField *>();
        QVERIFY(field);
        field->setText(QStringLiteral("a"));
        // Setting the text alone does not count on a search; the field's action is called to start
        // it.
        field->Event_Action();
        // Contract 1 is left out although "beta" contains an "a", so a match anywhere in the name
        // is not what is expected here.
        QCOMPARE(listedIds(w), (QList<qint64>{3, 2}));  // "2" before "9"
        // An entry past the table keeps the order and still shows the whole list.
        popup->addEntry(QStringLiteral("Seventh"));
        // The entries 0 to 5 are those of sortOrders, so the added one has index 6 and gets the
        // tag 6, one past the last known order.
        popup->setTag(popup->count() - 1, 6);
        choose(popup, 6);
        // Still the order of entry 2, chosen at the start: neither the search nor the unknown
        // entry has replaced it.
        QCOMPARE(Module1::SQLOrderString, QStringLiteral(" ORDER BY vertrag.vnummer ASC"));
        QCOMPARE(listedIds(w), (QList<qint64>{1, 3, 2}));
        // The field keeps its text and the search its condition.
        QCOMPARE(field->text(), QStringLiteral("a"));
        QVERIFY(!Module1::SearchFilter.sql.isEmpty());
    }
};

PACTILO_TEST_CLASS(WindowToolbarsTest)
#include "WindowToolbarsTest.moc"
