/*
 * Compares the application's menu bar with one table, Bar, which lists its items in menu order.
 * walk flattens a live bar into the table's shape to check order and nesting, while addItemRows
 * turns the table into data rows and checkItem tests one row's text, shortcuts and picture.
 * MenuBarTest runs these checks in English and adds tests for item sharing, greying and quitting;
 * MenuBarGermanTest repeats the text check in German. The items belong to the single MainMenuBar
 * instance and are shared by the bars of several windows, so a test that changes an item, a
 * handler or the quit runner has to have that undone before the next test.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include "core/media/ProjectPictures.h"
#include "mainwindow/MainMenuBar.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// Every item of the bar in menu order: the menu or submenu that holds it, its name ("-" for a
// separator), the key of its text ("" for a fixed text), the English text, the keys and the
// picture.
struct Item {
    // Empty for a top-level menu. Otherwise it is the name of a row further up that opens a
    // submenu.
    const char *parent;
    // Unique except for "-", and read as UTF-8 because DruckenAlleVerträge holds an umlaut.
    const char *name;
    // Must equal what Texts::key returns for some text; checkItem fails on a key that textOfKey
    // can't find.
    const char *key;
    // Compared exactly, so the ampersands and the trailing space of "About " count.
    const char *english;
    // Qt's portable notation. Several shortcuts are joined with ", " in the action's order, so
    // "Ctrl+?, F1" expects Ctrl+? first and F1 second; empty expects none.
    const char *shortcut;
    // A name from PACTILO_PROJECT_PICTURES. Empty is a check too: the item must then have no icon
    // at all.
    const char *icon;
};

// The rows run depth first: a submenu's items come directly after the row that opens it, before
// the next item of the outer menu. MnuPixelFormat, for example, is followed by its four formats,
// and then MnuVectorFormat goes on in MnuSaveAsMnu. The order is itself under test, so a new menu
// item needs its row at exactly the place where walk meets it.
const Item Bar[] = {
    {"", "FileMenu", "LanguageModule.langMnuAblage", "&File", "", ""},
    {"FileMenu", "MnuAddVertrag", "LanguageModule.langAddVertrag", "Add contract", "Ctrl+N",
     "VertragAdd16"},
    {"FileMenu", "MnuCopyVertrag", "LanguageModule.langCopyVertrag", "Duplicate contract",
     "Ctrl+D", "VertragCopy16"},
    {"FileMenu", "MnuDeleteVertrag", "LanguageModule.langDeleteVertrag", "Delete contract",
     "Ctrl+Del", "VertragDelete16"},
    {"FileMenu", "FileQuit", "", "&Quit", "Ctrl+Q", ""},
    {"FileMenu", "FileDrucken", "PrintingLanguage.langPrint", "Print", "", "Print16"},
    {"FileDrucken", "DruckenAlleVerträge", "LanguageModule.langMnuAllContractsAsList",
     "All contracts as a list", "", "Print16"},
    {"FileDrucken", "MnuPrnSichbarListe", "LanguageModule.langMnuVisibleContractsAsList",
     "Visible contracts as a list", "", "Print16"},
    {"FileDrucken", "-", "", "", "", ""},
    {"FileDrucken", "DruckenEinVertragproSeiten", "LanguageModule.langMnuAllContractsDetails",
     "All contracts with details (One contract per page)", "", "Print16"},
    {"FileDrucken", "MnuPrnVisibleDetails", "LanguageModule.langMnuVisibleContractsDetails",
     "Visible contracts with details (One contract per page)", "", "Print16"},
    {"FileDrucken", "-", "", "", "", ""},
    {"FileDrucken", "MnuSelectedContract", "LanguageModule.langMnuSelectedContractsDetails",
     "Selected contract with details", "", "Print16"},
    {"FileMenu", "MnuSaveAsMnu", "LanguageModule.langSaveAsGfxMnu", "Save graphics as", "",
     "Chart16"},
    {"MnuSaveAsMnu", "MnuPixelFormat", "LanguageModule.langPixelFormat", "Pixel Format", "",
     "Chart16"},
    {"MnuPixelFormat", "MnuPixelFormatBMP", "", "BMP", "", "Chart16"},
    {"MnuPixelFormat", "MnuPixelFormatGIF", "", "GIF", "", "Chart16"},
    {"MnuPixelFormat", "MnuPixelFormatJPG", "", "JPG", "", "Chart16"},
    {"MnuPixelFormat", "MnuPixelFormatPNG", "", "PNG", "", "Chart16"},
    {"MnuSaveAsMnu", "MnuVectorFormat", "LanguageModule.langVectorFormat", "Vector Format", "",
     "ChartPDF16"},
    {"MnuVectorFormat", "MnuVectorFormatPDF", "", "PDF", "", "ChartPDF16"},
    {"MnuVectorFormat", "MnuVectorFormatSVG", "", "SVG", "", "Chart16"},
    {"FileMenu", "-", "", "", "", ""},
    {"FileMenu", "MnuExport", "LanguageModule.langExport", "Export as CSV file", "Ctrl+Shift+E",
     "ExportCSV16"},
    {"FileMenu", "MnuExportXLSX", "LanguageModule.langExportAsXLSX", "Export as XLSX file",
     "Ctrl+Shift+X", "xlsx16"},
    {"FileMenu", "MnuImportCSV", "LanguageImport.langImportCSV", "Import from CSV file",
     "Ctrl+Shift+I", "ExportCSVrot16"},
    {"FileMenu", "-", "", "", "", ""},
    {"FileMenu", "MnuBackup", "LanguageModule.langBackup", "Backup all data", "", "Backup16"},
    {"FileMenu", "MnuRestore", "LanguageModule.langRestore", "Restore all data", "", "Restore16"},
    {"", "EditMenu", "LanguageModule.langMnuEdit", "&Edit", "", ""},
    {"EditMenu", "EditUndo", "LanguageModule.langMnuUndo", "&Undo", "Ctrl+Z", ""},
    {"EditMenu", "-", "", "", "", ""},
    {"EditMenu", "EditCut", "LanguageModule.langMnuCut", "&Cut", "Ctrl+X", ""},
    {"EditMenu", "EditCopy", "LanguageModule.langMnuCopy", "&Copy", "Ctrl+C", ""},
    {"EditMenu", "EditPaste", "LanguageModule.langMnuPaste", "&Paste", "Ctrl+V", ""},
    {"EditMenu", "EditClear", "LanguageModule.langMnuDelete", "&Delete", "", ""},
    {"EditMenu", "-", "", "", "", ""},
    {"EditMenu", "EditSelectAll", "LanguageModule.langMnuSelectAll", "&Select all", "Ctrl+A", ""},
    {"", "MnuReport", "LanguageModule.langReport", "Report", "", ""},
    {"MnuReport", "MnuWindowOverview", "LanguageModule.langListOfAllContracts",
     "List of all contracts", "", ""},
    {"MnuReport", "MnuReportAll", "LanguageModule.langReportVertraege", "Report contracts", "", ""},
    {"MnuReport", "MnuShowPreisHistorie", "LanguageModule.langShowPreisHistory",
     "Show price history", "", ""},
    {"", "MnuExtras", "", "Extras", "", ""},
    {"MnuExtras", "MnuKategrorien", "LanguageModule.langManageKategorien", "Manage categories", "",
     ""},
    {"MnuExtras", "MnuManageVPartner", "LanguageModule.langMnuManageVPartner",
     "Manage contractors", "", ""},
    {"MnuExtras", "MnuManageEMailNotification", "LanguageModule.langMnuManagerNotification",
     "Manage e-mail notification", "", ""},
    {"", "WindowMenu", "LanguageModule.langMnuWindow", "Window", "", ""},
    {"WindowMenu", "MnuWindow1", "PrintingLanguage.langAppName", "Pactilo", "Ctrl+0", ""},
    {"", "HelpMenu", "LanguageModule.langHelp", "Help", "", ""},
    {"HelpMenu", "MnuHelpBook", "LanguageModule.langMnuHelpBook", "Pactilo Help", "Ctrl+?, F1",
     ""},
    {"HelpMenu", "MnuNewInThisRelease", "LanguageModule.langMnuNewInThisRelease",
     "New in this release", "", ""},
    {"HelpMenu", "MnuShowAccessInformation", "LanguageModule.langShowAccessInformation",
     "Show access information", "", ""},
    {"HelpMenu", "-", "", "", "", ""},
    {"HelpMenu", "MnuOpenHomepage", "LanguageModule.langOpenQuorvikHomepage",
     "Open Velmoro homepage", "", ""},
    {"HelpMenu", "MnuPrivacyPolicy", "LanguageModule.langPrivacyPolicy", "Privacy Policy", "", ""},
    {"HelpMenu", "MnuProductPage", "LanguageModule.langMnuProductPage", "Product information", "",
     ""},
    {"HelpMenu", "MnuRateOnAppStore", "LanguageModule.langMnuRate", "Rate Pactilo", "", ""},
    {"HelpMenu", "MnuMoreApps", "LanguageModule.langMnuMoreApps", "More apps", "",
     ""},
    {"HelpMenu", "MnuShareThis", "LanguageModule.langShareThis", "Share a link to this app on...",
     "", ""},
    {"MnuShareThis", "MnuShareTwitter", "LanguageModule.langShareOnTwitter",
     "Share «Pactilo» on Twitter", "", "twitter16"},
    {"MnuShareThis", "MnuShareFacebook", "LanguageModule.langShareOnFacebook",
     "Share «Pactilo» on Facebook", "", "facebook16"},
    {"MnuShareThis", "-", "", "", "", ""},
    {"MnuShareThis", "MnuFollowOnTwitter", "LanguageModule.langFollowOnTwitter",
     "Follow Velmoro on Twitter", "", "twitter16"},
    {"MnuShareThis", "MnuLikeOnFacebook", "LanguageModule.langLikeOnFacebook",
     "Like Velmoro on Facebook", "", "facebook16"},
    {"HelpMenu", "-", "", "", "", ""},
    {"HelpMenu", "MnuRequestFeature", "LanguageModule.langMnuRequestFeature", "Feature Request",
     "", ""},
    {"HelpMenu", "MnuReportProblem", "LanguageModule.langMnuReportProblem", "Report Problem", "",
     ""},
    // About and Preferences end the Help menu here, with their menu roles.
    {"HelpMenu", "-", "", "", "", ""},
    {"HelpMenu", "MnuAbout", "LanguageModule.langAbout", "About ", "Ctrl+I", ""},
    {"HelpMenu", "-", "", "", "", ""},
    {"HelpMenu", "MnuSettings", "LanguageModule.langSettings", "Preferences", "Ctrl+,", ""},
};

// Looks up a picture function by name and calls it. The table is built once, on the first call:
// the macro turns each project picture into a pair of its name as a string and the address of the
// function of that name, and ignores the other three arguments.
QPixmap pictureNamed(const QString &name) {
    static const QHash<QString, QPixmap (*)()> pictures{
#define PACTILO_PICTURE_ENTRY(name, points, themeIcon, hover) {QStringLiteral(#name), &name},
        PACTILO_PROJECT_PICTURES(PACTILO_PICTURE_ENTRY)
#undef PACTILO_PICTURE_ENTRY
    };
    const auto picture = pictures.value(name);
    // An unknown name yields a null function pointer from the hash. The empty pixmap returned for
    // it lets checkItem report the name instead of crashing.
    return picture ? picture() : QPixmap();
}

// Renders the icon at the picture's logical size, so a picture of 32 by 32 pixels with a device
// pixel ratio of 2 is requested as 16 by 16. The fixed format matters because QImage treats images
// of different formats as unequal; checkItem converts the picture to the same one.
QImage imageOf(const QIcon &icon, const QPixmap &picture) {
    return icon.pixmap(picture.deviceIndependentSize().toSize())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The text of a key in a language ("" for the built-in English), or nothing for a key no
// getter has.
std::optional<QString> textOfKey(const QString &key, const QString &language) {
    // Ids are the numbers from 0 to TextCount - 1, so a plain scan over them finds the one whose
    // key matches.
    for (int i = 0; i < Texts::TextCount; ++i) {
        const auto id = Texts::Id(i);
        if (QString::fromLatin1(Texts::key(id)) == key)
            return language.isEmpty() ? Texts::english(id) : Texts::text(id, language);
    }
    // Kept apart from an empty text, so that a misspelt key in the table fails as such and isn't
    // compared as "".
    return std::nullopt;
}

// The bar of a window, walked in menu order as (parent, name) with "-" for separators; the
// Window menu's entries after its first item are left out.
QList<QPair<QString, QString>> walk(QMenuBar *bar) {
    QList<QPair<QString, QString>> items;
    // A std::function because the lambda calls itself by name. It captures visit and items by
    // reference, which holds since it runs only inside this call of walk.
    std::function<void(const QString &, const QList<QAction *> &)> visit =
        [&](const QString &parent, const QList<QAction *> &actions) {
            for (QAction *action : actions) {
                // Skips everything in the Window menu not named MnuWindow1, separators included,
                // since the table lists just that one entry.
                if (parent == QLatin1String("WindowMenu") &&
                    action->objectName() != QLatin1String("MnuWindow1"))
                    continue;
                // Separators are recorded as "-" whatever their object name is, as in the table.
                items.append({parent, action->isSeparator() ? QStringLiteral("-")
                                                            : action->objectName()});
                // Descends right after adding the item itself, which gives the table's depth-first
                // order: ("FileMenu", "FileDrucken") is followed by ("FileDrucken",
                // "DruckenAlleVerträge").
                if (action->menu())
                    visit(action->objectName(), action->menu()->actions());
            }
        };
    // The null string as parent compares equal to the empty parent of the top-level rows.
    visit(QString(), bar->actions());
    return items;
}

// Serves the _data slots of both test classes. The column names and types must match the QFETCH
// lines in checkItem. The parent has no column, as nesting is checked through walk.
void addItemRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("icon");
    for (const Item &item : Bar) {
        // Separators have no text, key or picture to check, and their shared name would give
        // several rows the same tag.
        if (QByteArray(item.name) == "-")
            continue;
        // The item's name is the row's tag, so a failure names the item. Name and English text can
        // hold characters such as ä or «, hence UTF-8; the other columns are plain ASCII.
        QTest::newRow(item.name) << QString::fromUtf8(item.name) << QString::fromLatin1(item.key)
                                 << QString::fromUtf8(item.english)
                                 << QString::fromLatin1(item.shortcut)
                                 << QString::fromLatin1(item.icon);
    }
}

// Checks one item of a window's bar; language "" is English.
void checkItem(QMenuBar *bar, const QString &language) {
    // QFETCH reads the row of the test that is running, so this works only below a test slot whose
    // data came from addItemRows. A failed check returns from this function alone and not from the
    // slot, so the callers make it their last statement.
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, shortcut);
    QFETCH(QString, icon);
    QAction *action = MainMenuBar::findItem(bar, name);
    // Ends the check here for a missing item, before the pointer is used below.
    QVERIFY(action);
    if (key.isEmpty()) {
        QCOMPARE(action->text(), english);  // a fixed text, the same in every language
    } else {
        const std::optional<QString> text = textOfKey(key, language);
        // Has to come before *text, which is only valid when the key was found.
        QVERIFY2(text, qPrintable(key));
        QCOMPARE(action->text(), *text);
        // In English the item must match both the text getter and the table, so a changed built-in
        // text shows up here. In another language the english column plays no part for an item
        // with a key.
        if (language.isEmpty())
            QCOMPARE(action->text(), english);
    }
    QStringList keys;
    // Portable text reads the same on every platform and in every language, unlike the native
    // form. An action without shortcuts leaves the list empty, which joins to "" as in the table.
    for (const QKeySequence &sequence : action->shortcuts())
        keys << sequence.toString(QKeySequence::PortableText);
    QCOMPARE(keys.join(QStringLiteral(", ")), shortcut);
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        const QPixmap picture = pictureNamed(icon);
        QVERIFY2(!picture.isNull(), qPrintable(icon));
        // Compares pixels, since an icon doesn't tell which picture it was made from.
        QCOMPARE(imageOf(action->icon(), picture),
                 picture.toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

// Gives null both for a name the bar doesn't have and for an item that opens no menu.
QMenu *menuOf(QMenuBar *bar, const char *name) {
    QAction *item = MainMenuBar::findItem(bar, QString::fromLatin1(name));
    return item ? item->menu() : nullptr;
}

}  // namespace

// Each test attaches bars to windows of its own, but the items behind them live on in the one
// MainMenuBar instance from test to test.
class MenuBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every test function and every data row, failed ones included. The
    // quit runner has to go because it refers to a local counter of quitClosesEveryWindowFirst,
    // and the MnuKategrorien handler because it is bound for the whole application, not for one
    // window.
    void cleanup() {
        testsupport::closeAllWindows();
        MainMenuBar::setQuitRunner({});
        MainMenuBar::bindAppHandler(QStringLiteral("MnuKategrorien"), {});
    }

    void everyBarHoldsTheItemsInTableOrder() {
        QList<QPair<QString, QString>> expected;
        for (const Item &item : Bar)
            expected.append({QString::fromUtf8(item.parent), QString::fromUtf8(item.name)});
        // Both windows are attached before either bar is walked, so the test also notices if the
        // second attach took items away from the first bar.
        QMainWindow first, second;
        MainMenuBar::attach(&first);
        MainMenuBar::attach(&second);
        QCOMPARE(walk(first.menuBar()), expected);
        QCOMPARE(walk(second.menuBar()), expected);
        // One name, one item.
        QStringList names = MainMenuBar::instance()->itemNames();
        // removeDuplicates returns how many entries it dropped, so 0 means that no name occurs
        // twice.
        QCOMPARE(names.removeDuplicates(), 0);
        // On macOS Qt uses these roles to move the items into the application menu; without them
        // it would have to guess from the item's text.
        QCOMPARE(MainMenuBar::instance()->item(QStringLiteral("MnuAbout"))->menuRole(),
                 QAction::AboutRole);
        QCOMPARE(MainMenuBar::instance()->item(QStringLiteral("MnuSettings"))->menuRole(),
                 QAction::PreferencesRole);
        QCOMPARE(MainMenuBar::instance()->item(QStringLiteral("FileQuit"))->menuRole(),
                 QAction::QuitRole);
    }

    void itemsCarryTheirTextsKeysAndPictures_data() { addItemRows(); }
    void itemsCarryTheirTextsKeysAndPictures() {
        QMainWindow w;
        MainMenuBar::attach(&w);
        // The empty language selects the built-in English and adds the comparison with the english
        // column.
        checkItem(w.menuBar(), QString());
    }

    void twoBarsShareTheirItems() {
        QMainWindow first, second;
        MainMenuBar::attach(&first);
        MainMenuBar::attach(&second);
        QAction *inFirst = MainMenuBar::findItem(first.menuBar(), QStringLiteral("MnuBackup"));
        QAction *inSecond = MainMenuBar::findItem(second.menuBar(), QStringLiteral("MnuBackup"));
        // Compares pointers: the two bars hold the very same action, not two with equal contents.
        QCOMPARE(inFirst, inSecond);
        const QString before = inFirst->text();
        inFirst->setText(QStringLiteral("Changed"));
        QCOMPARE(inSecond->text(), QStringLiteral("Changed"));
        // Later tests see the same action, so its text has to be put back.
        inFirst->setText(before);

        // A key fires its command once, whichever window is in front and however many bars
        // carry the item.
        int runs = 0;
        // Only the second window gets a handler, so the count shows that the command reached the
        // window in front.
        MainMenuBar::bindWindowHandler(&second, QStringLiteral("MnuKategrorien"), [&runs] {
            ++runs;
            return true;
        });
        QAction *categories = MainMenuBar::instance()->item(QStringLiteral("MnuKategrorien"));
        // The table gives this item no shortcut, so Ctrl+K is lent to it for this test.
        categories->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        first.show();
        second.show();
        second.activateWindow();
        // Qt matches a window's shortcuts only while that window is active, and activation can
        // take a moment after the request.
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QTest::keyClick(&second, Qt::Key_K, Qt::ControlModifier);
        // Taken away before the count is compared, so a wrong count doesn't leave Ctrl+K on the
        // shared item.
        categories->setShortcut(QKeySequence());
        // 0 would mean that the key never reached the handler, 2 that it ran once for each bar.
        QCOMPARE(runs, 1);
    }

    void openMenuGreysWhatNobodyHandles_data() {
        QTest::addColumn<QString>("focus");  // what has the focus: "field", "button", "area"
        // The state expected of EditCopy and EditSelectAll while the Edit menu is open.
        QTest::addColumn<bool>("editing");
        QTest::newRow("text field") << "field" << true;
        QTest::newRow("text area") << "area" << true;
        QTest::newRow("button") << "button" << false;
    }
    // Binds one command to the window and one to the application, leaves others without a handler,
    // and reads the items' enabled state while the menus count as open and again once they are
    // closed.
    void openMenuGreysWhatNobodyHandles() {
        QFETCH(QString, focus);
        QFETCH(bool, editing);
        QMainWindow w;
        MainMenuBar::attach(&w);
        auto *central = new QWidget(&w);
        auto *field = new QLineEdit(central);
        auto *area = new QPlainTextEdit(central);
        auto *button = new QPushButton(central);
        w.setCentralWidget(central);
        MainMenuBar::bindWindowHandler(&w, QStringLiteral("MnuAddVertrag"), [] { return true; });
        MainMenuBar::bindAppHandler(QStringLiteral("MnuKategrorien"), [] { return true; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        (focus == "field" ? static_cast<QWidget *>(field)
         : focus == "area" ? static_cast<QWidget *>(area)
                           : static_cast<QWidget *>(button))
            ->setFocus();

        MainMenuBar &model = *MainMenuBar::instance();
        QMenu *file = menuOf(w.menuBar(), "FileMenu");
        QMenu *edit = menuOf(w.menuBar(), "EditMenu");
        QMenu *extras = menuOf(w.menuBar(), "MnuExtras");
        // Emitting the signal stands in for opening the menu, so no real popup appears that could
        // take over the keyboard.
        for (QMenu *menu : {file, edit, extras})
            Q_EMIT menu->aboutToShow();
        // Reads the shared items from the model, which are the same actions that the window's bar
        // shows.
        const auto enabled = [&model](const char *name) {
            return model.item(QString::fromUtf8(name))->isEnabled();
        };
        QVERIFY(enabled("MnuAddVertrag"));         // the window's own
        QVERIFY(!enabled("MnuCopyVertrag"));       // nobody's
        QVERIFY(enabled("FileQuit"));              // the quit item always
        QVERIFY(enabled("MnuKategrorien"));        // the application's
        QVERIFY(!enabled("MnuManageVPartner"));    // the main window's, which is not in front
        QCOMPARE(enabled("EditCopy"), editing);
        QCOMPARE(enabled("EditSelectAll"), editing);
        // A submenu still opens; the items in it follow when it opens.
        QVERIFY(MainMenuBar::findItem(w.menuBar(), QStringLiteral("FileDrucken"))->isEnabled());

        // Closed again, every key works again.
        for (QMenu *menu : {file, edit, extras})
            Q_EMIT menu->aboutToHide();
        // A disabled action ignores its shortcut, so an item left grey after closing would lose
        // its key: Ctrl+D for MnuCopyVertrag, or Ctrl+C for EditCopy in the "button" row.
        for (const char *name : {"MnuCopyVertrag", "MnuManageVPartner", "EditCopy"})
            QVERIFY2(enabled(name), name);
    }

    void quitClosesEveryWindowFirst_data() {
        QTest::addColumn<bool>("refuses");  // one window keeps itself open
        QTest::newRow("all close") << false;
        QTest::newRow("one refuses") << true;
    }
    // Triggers the quit item with two windows open and checks that the quit runner is called only
    // if both of them closed.
    void quitClosesEveryWindowFirst() {
        QFETCH(bool, refuses);
        // Counts its close events and can turn them down. It overrides just a virtual function and
        // needs no signals or slots, so it can stay local to the test.
        struct Watched : QMainWindow {
            int closes = 0;
            bool refuse = false;
            void closeEvent(QCloseEvent *event) override {
                ++closes;
                // A close event starts out accepted, so only the refusal has to be written;
                // ignoring it keeps the window open.
                if (refuse)
                    event->ignore();
            }
        };
        Watched first, second;
        second.refuse = refuses;
        for (Watched *w : {&first, &second}) {
            MainMenuBar::attach(w);
            w->show();
        }
        int quits = 0;
        // The runner only counts, so the test goes on after FileQuit and can see whether quitting
        // was reached.
        MainMenuBar::setQuitRunner([&quits] { ++quits; });
        MainMenuBar::instance()->item(QStringLiteral("FileQuit"))->trigger();
        // Closing stops at a window that refuses.
        QCOMPARE(second.closes, 1);
        // With a refusal the first window may or may not have been asked before closing stopped,
        // so its count is checked only when both close.
        if (!refuses)
            QCOMPARE(first.closes, 1);
        // One refusal is enough to call off quitting: 0 calls then, otherwise exactly 1.
        QCOMPARE(quits, refuses ? 0 : 1);
        QCOMPARE(second.isVisible(), refuses);
    }
};

// The same bar, built in German: the translated texts, the fixed ones unchanged.
class MenuBarGermanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The language isn't chosen here, so the process must already run in German. If this fails, Qt
    // Test skips the other tests of the class.
    void initTestCase() { QCOMPARE(Texts::userLanguage(), QStringLiteral("de")); }
    void itemsCarryTheirGermanTexts_data() { addItemRows(); }
    // For items with a key the expected text comes from Texts in German; the table's English text
    // counts only for fixed ones such as "BMP".
    void itemsCarryTheirGermanTexts() {
        QMainWindow w;
        MainMenuBar::attach(&w);
        checkItem(w.menuBar(), QStringLiteral("de"));
    }
    // The row test compares the bar with Texts, which would also hold if both gave English. The
    // literal "&Datei" rules that out, and "Extras" shows that an item without a key keeps its
    // text.
    void germanTextsDifferFromEnglish() {
        QMainWindow w;
        MainMenuBar::attach(&w);
        QCOMPARE(MainMenuBar::findItem(w.menuBar(), QStringLiteral("FileMenu"))->text(),
                 QStringLiteral("&Datei"));
        QCOMPARE(MainMenuBar::findItem(w.menuBar(), QStringLiteral("MnuExtras"))->text(),
                 QStringLiteral("Extras"));
    }
};

// The .moc include below holds the meta-object code of the two Q_OBJECT classes. It needs their
// full definitions, so it has to stay after them.
PACTILO_TEST_CLASS(MenuBarTest)
PACTILO_TEST_CLASS(MenuBarGermanTest)
#include "MenuBarTableTest.moc"
