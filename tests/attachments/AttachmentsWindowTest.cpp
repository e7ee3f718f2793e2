/*
 * Drives the attachments window, its callout and the preview window through their own methods and
 * key events, then checks three things: what the user is shown, what lies on disk and what was
 * handed to the desktop. A test puts files into a contract's folder, opens the window for that
 * contract id, acts, and compares rows, the window's info line and the main window's status line.
 * Dialogs, beeps, URL opening and the main window are replaced by recorders, so what the program
 * would have asked or started can be read afterwards. Contract id, handlers, locale and data
 * folder are shared by the whole process, which is why init() and cleanup() set and reset them
 * around each test of the larger class. The second class checks PDF preview when the view module
 * cannot be found.
 */
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>

#include "attachments/AttachedWindow.h"
#include "attachments/PdfViewModule.h"
#include "attachments/PreviewWindow.h"
#include "attachments/WindowAttachments.h"
#include "controls/Appearance.h"
#include "controls/InfoStrip.h"
#include "controls/SegmentedButtons.h"
#include "controls/SystemBeep.h"
#include "core/ContractEditing.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/WebLinks.h"
#include "platform/FileNames.h"
#include "platform/preview/MyPreviewPanel.h"
#include "support/FakeMainWindow.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

using testsupport::DialogCatcher;
using testsupport::FakeMainWindow;

// Expected paths come from the program's own path function, so the tests hold whatever layout the
// data folder has.
QString folderOf(qint64 id) {
    return ContractEditing::contractFolderPath(id);
}

// Builds the data of a file drop. Strings that begin with http become web URLs, the others local
// file URLs, so a single drop can mix both. The caller owns the result and must keep it alive
// during the drop, which gets the bare pointer.
std::unique_ptr<QMimeData> fileDrop(const QStringList &paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.startsWith(QLatin1String("http")) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// A PDF of the given number of pages, written by Qt.
void writePdf(const QString &path, int pages) {
    // QPdfWriter opens its file but makes no folders, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    // Declared after the writer, so it is destroyed first: the painter ends, then the writer
    // finishes the file. The PDF is therefore complete when the function returns.
    QPainter g(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer starts on a page of its own, so a break is due just before the later ones: 3
        // pages need 2 calls of newPage().
        if (page > 0)
            writer.newPage();
        // Large type gives the page enough dark pixels for showsDarkPixels() to find once it is
        // scaled into the viewer.
        g.setFont(QFont(QStringLiteral("Sans"), 40));
        g.drawText(QRect(0, 0, writer.width(), writer.height() / 2), Qt::AlignCenter,
                   QStringLiteral("Page %1").arg(page + 1));
    }
}

// The PDF viewer the module made for the preview, when it shows: a Qt Pdf view, read through its
// properties (the program links no Qt Pdf, nor do its tests).
QWidget *shownPdfView(QWidget *preview) {
    // The class is compared by its name as a string because no Qt Pdf type is known here. A hidden
    // viewer, or one whose window is not shown yet, counts as none, so callers must have shown the
    // preview before asking.
    auto *view = preview->findChild<QWidget *>(QStringLiteral("PdfView"));
    return view && view->inherits("QPdfView") && view->isVisible() ? view : nullptr;
}

// Gives -1 when the viewer has no document, which keeps that case apart from a document with 0
// pages.
int pageCountOf(QWidget *view) {
    const auto *document = view->property("document").value<QObject *>();
    return document ? document->property("pageCount").toInt() : -1;
}

// Text drawn on a page: dark pixels where the viewer shows its pages on a light ground.
bool showsDarkPixels(QWidget *view) {
    // This is the object name Qt gives the viewport of a scroll area. Grabbing the viewport leaves
    // out scroll bars and frame, whose dark pixels could pass for text.
    auto *pages = view->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
    if (!pages)
        return false;
    // Grabbing renders the widget as it is at this moment. Callers have to repeat the call until
    // the pages have arrived; the search ends at the first pixel with a grey value below 64 of
    // 255.
    const QImage shot = pages->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 64)
                return true;
    return false;
}

// A panel with a fixed file list lets a test drive PreviewWindow without an attachments window
// behind it.
std::shared_ptr<MyPreviewPanel> panelOf(const QStringList &files) {
    auto panel = std::make_shared<MyPreviewPanel>();
    panel->files = files;
    return panel;
}

// Messages of one kind, kept while the catcher lives.
class WarningCatcher {
public:
    // Installing returns the handler in force before, which the destructor puts back. Catchers
    // must therefore end in the reverse order of their making, as scoped objects do.
    WarningCatcher() { previous = qInstallMessageHandler(&WarningCatcher::keep); }
    ~WarningCatcher() { qInstallMessageHandler(previous); }
    // Qt takes a plain function as handler, without an object, so the list is static as well. It
    // outlives the catcher and is not emptied by the next one in the same process.
    static QStringList &warnings() {
        static QStringList kept;
        return kept;
    }

private:
    // Messages of the other kinds are dropped rather than passed on to the previous handler, so
    // they don't appear while a catcher lives.
    static void keep(QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            warnings() << text;
    }
    QtMessageHandler previous = nullptr;
};

// Does nothing unless the environment names a folder for pictures, so tests may call it freely in
// a normal run.
void saveShot(QWidget *w, const QString &name) {
    const QString dir = qEnvironmentVariable("PACTILO_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

// Each test function, and each data row of one, runs between init() and cleanup(). It starts with
// an empty data folder, a new main window and a beep count of 0, so contract ids can be used again
// from test to test.
class AttachmentsWindowTest : public QObject {
    Q_OBJECT

    FakeMainWindow *m_main = nullptr;
    // What the program asked the desktop to open, as local paths. The URLs are kept beside them
    // because a file name that is not UTF-8 can be compared exactly just in its encoded form.
    QStringList m_opened;
    QList<QUrl> m_openedUrls;
    int m_beeps = 0;

    // The contract id has to be set first: the window fills its list for the current contract
    // while it is made, and tests read the rows straight away. Tests that need the window on
    // screen call show() themselves.
    WindowAttachments *open(qint64 id) {
        Module1::VertragID = id;
        WindowAttachments *w = WindowAttachments::instance();
        return w;
    }
    // The texts as shown, in row order. Two rows may show the same text for files in different
    // folders; rowPath() tells them apart.
    static QStringList names(WindowAttachments *w) {
        QStringList rows;
        for (int r = 0; r < w->rows()->rowCount(); ++r)
            rows << w->rows()->item(r)->text();
        return rows;
    }
    // Replaces the selection by the given rows and makes the first one given the current row. An
    // empty list clears the selection and leaves the current row where it was.
    static void selectRows(WindowAttachments *w, const QList<int> &rows) {
        QItemSelectionModel *sel = w->ListboxAnlagen()->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(w->rows()->index(r, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection just built; the default
        // would reduce it to this single row.
        if (!rows.isEmpty())
            sel->setCurrentIndex(w->rows()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    }
    // The newest line sent to the main window. It reads through m_main, so it must not be called
    // once a test has deleted that window.
    QString status() const { return m_main->lastInfoLine(); }

private Q_SLOTS:
    void init() {
        Module1::AttachmentFolder.clear();
        // Files left by an earlier test or data row would otherwise be listed as attachments,
        // since the same ids return.
        QDir(Module1::DataFolderPath()).removeRecursively();
        // Numbers and sizes are formatted by the default locale, so the expected texts need a
        // fixed one.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_main = new FakeMainWindow;
        m_opened.clear();
        m_beeps = 0;
        SystemBeep::setHandler([this] { ++m_beeps; });
        m_openedUrls.clear();
        // Records the URL and returns true, as an opener that worked would; no application starts.
        Module1::setUrlOpener([this](const QUrl &url) {
            m_opened << url.toLocalFile();
            m_openedUrls << url;
            return true;
        });
    }
    void cleanup() {
        // The windows go before the main window they report to, and before the handlers are taken
        // away.
        testsupport::closeAllWindows();
        // A test may have deleted the main window and set the pointer to null, in which case this
        // does nothing.
        delete m_main;
        m_main = nullptr;
        // Both handlers capture this test object, so they must not stay installed after the test.
        Module1::setUrlOpener({});
        SystemBeep::setHandler({});
        Module1::VertragID = 0;
        // Takes back what the screenshots test sets, also when that test stopped halfway.
        setDarkAppearanceOverride(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    void opensWithTheContractsFilesAndItsSummary() {
        // The two sizes add up to exactly one megabyte: 786432 + 262144 = 1048576 bytes, shown
        // below as 1 MB. The .DS_Store beside them must be neither listed nor counted.
        testsupport::writeFile(folderOf(3) + QStringLiteral("/a.pdf"), QByteArray(786432, 'a'));
        testsupport::writeFile(folderOf(3) + QStringLiteral("/scans/b.pdf"), QByteArray(262144, 'b'));
        testsupport::writeFile(folderOf(3) + QStringLiteral("/scans/.DS_Store"), "x");
        WindowAttachments *w = open(3);
        QVERIFY(Module1::WindowAttachmentsOpen);
        QCOMPARE(w->windowTitle(), QStringLiteral("Attachments"));
        // A file in a sub-folder shows by its bare name; its row keeps the full path, which the
        // next check reads.
        QCOMPARE(names(w), (QStringList{"a.pdf", "b.pdf"}));
        QCOMPARE(w->rowPath(1), folderOf(3) + QStringLiteral("/scans/b.pdf"));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("2 Attachments: 1 MB"));
        QCOMPARE(w->rows()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File name"));
        QCOMPARE(w->currentRow(), 0);

        // Another contract without a folder: emptied, nothing made.
        Module1::VertragID = 4;
        // Called by name through the meta-object, so GetAnlagen must stay a slot or an invokable
        // method. It reads the contract id anew on each of these calls, and the window need not be
        // reopened for another contract.
        QVERIFY(QMetaObject::invokeMethod(w, "GetAnlagen"));
        QVERIFY(names(w).isEmpty());
        // With no rows the number is left out but the space after it stays, so the text begins
        // with a blank.
        QCOMPARE(w->InfoLine()->text(), QStringLiteral(" Attachments"));
        QVERIFY(!QFileInfo::exists(folderOf(4)));

        // The data folder gone: the list is emptied all the same.
        Module1::VertragID = 3;
        // Fills the list again first. Without this the list would still be empty from contract 4
        // and the check after the removal would prove nothing.
        w->GetAnlagen();
        QDir(Module1::DataFolderPath()).removeRecursively();
        w->GetAnlagen();
        QVERIFY(names(w).isEmpty());
        QCOMPARE(w->InfoLine()->text(), QStringLiteral(" Attachments"));

        // Closing clears both the open flag and the single instance, so the next open() makes a
        // new window that reads its list afresh.
        w->close();
        QVERIFY(!Module1::WindowAttachmentsOpen);
        QVERIFY(!WindowAttachments::existing());
    }

    // The number in the summary comes from the rows, the size from the folder.
    // CheckListboxAnlagen() does not read the list again, so the row of the vanished file still
    // counts and just the size is dropped.
    void summaryDropsTheSizeWhenTheFolderVanishes() {
        testsupport::writeFile(folderOf(3) + QStringLiteral("/a.pdf"), "a");
        WindowAttachments *w = open(3);
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("1 Attachment: 0 MB"));
        QDir(folderOf(3)).removeRecursively();
        w->CheckListboxAnlagen();
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("1 Attachment"));
    }

    // The cases lie on both sides of the limits where the help text changes: 0 to 1, 27 to 28 and
    // 54 to 55. Point 0 has no help text and leaves the line as it is.
    void segmentHelpTexts_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("0: none") << 0 << "before";
        QTest::newRow("1: add") << 1 << "Add attachment";
        QTest::newRow("27: add") << 27 << "Add attachment";
        QTest::newRow("28: delete") << 28 << "Delete attachment";
        QTest::newRow("54: delete") << 54 << "Delete attachment";
        QTest::newRow("55: rename") << 55 << "Rename selected attachment";
        QTest::newRow("81: rename") << 81 << "Rename selected attachment";
    }
    // The bar as the window makes it: 82 x 18, its last point part of the rename segment.
    void segmentHelpTexts() {
        QFETCH(int, x);
        QFETCH(QString, text);
        WindowAttachments *w = open(0);
        SegmentedButtons *bar = w->SegmentedControlPlusMinus();
        QCOMPARE(bar->size(), QSize(82, 18));
        // Help texts change one point later than segments do. At x = 27 segmentAt() already gives
        // 1, the delete segment, while the help still reads "Add attachment"; at x = 54 it gives 2
        // with the delete text.
        QCOMPARE(bar->segmentAt(x), x < 27 ? 0 : x < 54 ? 1 : 2);
        // The width of 82 covers the points 0 to 81, so 82 is the first one outside.
        QCOMPARE(bar->segmentAt(82), -1);
        // A known text shows whether the mouse move wrote to the line: for x = 0 it must still be
        // there. Leaving the bar then empties the line instead of bringing this text back.
        w->InfoLine()->setText(QStringLiteral("before"));
        w->SegmentedControlPlusMinus_MouseMove(x, 5);
        QCOMPARE(w->InfoLine()->text(), text);
        w->SegmentedControlPlusMinus_MouseExit();
        QCOMPARE(w->InfoLine()->text(), QString());
    }

    void droppedFilesAreCopiedListedAndCounted() {
        const QString src = testsupport::freshDir(QStringLiteral("drop"));
        // The ampersand has to reach the row, the file name and the status line as it is.
        testsupport::writeFile(src + QStringLiteral("/Car & Co.pdf"), "car");
        testsupport::writeFile(src + QStringLiteral("/b.txt"), "b");
        QDir(src).mkdir(QStringLiteral("folder"));
        DialogCatcher catcher;
        WindowAttachments *w = open(5);
        // Four things in one drop: two files are copied, the folder brings a message, and the web
        // address is passed over without one. A refused entry does not stop those after it.
        auto data = fileDrop({src + QStringLiteral("/Car & Co.pdf"), src + QStringLiteral("/folder"),
                              QStringLiteral("https://x.example/y.pdf"), src + QStringLiteral("/b.txt")});
        w->ListboxAnlagen_DropObject(data.get());
        QCOMPARE(catcher.messages, QStringList{"You can't drop a folder"});
        QCOMPARE(names(w), (QStringList{"Car & Co.pdf", "b.txt"}));
        // Rows hold their copies, so no delete can reach the originals.
        QCOMPARE(w->rowPath(0), folderOf(5) + QStringLiteral("/Car & Co.pdf"));
        QCOMPARE(testsupport::fileBytes(folderOf(5) + QStringLiteral("/b.txt")), QByteArray("b"));
        // The number belongs to the last file and not to the whole drop: two were copied and the
        // line still says 1.
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("1 File(s) added"));
        // Each copy sends its own line to the main window. The last one is the status, the earlier
        // one has to be looked for in the record.
        QCOMPARE(status(), QStringLiteral("Attachment was saved: b.txt"));
        QVERIFY(m_main->infoLines.contains(QStringLiteral("Attachment was saved: Car & Co.pdf")));
        QCOMPARE(w->currentRow(), 0);
        QVERIFY(!Module1::MyFound);
    }

    // The info line tells what the drop's last file did; a refused folder or application
    // after it leaves that alone.
    void infoLineAfterADropTellsOfItsLastFile_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("infoLine");
        QTest::newRow("a file, then a folder")
            << QStringList{"a.pdf", "folder"} << "1 File(s) added";
        QTest::newRow("a file, then an application")
            << QStringList{"a.pdf", "tool"} << "1 File(s) added";
        // The last file here is a duplicate, so the summary comes back in place of "1 File(s)
        // added". It counts kept.pdf, already there, and the new a.pdf: 2.
        QTest::newRow("a file, a duplicate, then a folder")
            << QStringList{"a.pdf", "kept.pdf", "folder"} << "2 Attachments: 0 MB";
        // With no file in the drop the line stays the summary the window opened with.
        QTest::newRow("a folder alone") << QStringList{"folder"} << "1 Attachment: 0 MB";
    }
    void infoLineAfterADropTellsOfItsLastFile() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, infoLine);
        testsupport::writeFile(folderOf(5) + QStringLiteral("/kept.pdf"), "kept");
        const QString src = testsupport::freshDir(QStringLiteral("mixed"));
        for (const char *name : {"a.pdf", "kept.pdf"})
            testsupport::writeFile(src + QLatin1Char('/') + QLatin1String(name), "new");
        const QString tool = src + QStringLiteral("/tool");
        // The literal is split because E is a hex digit and would be read as part of the \x7f
        // escape. Together with the execute permission set below, these four bytes make the file
        // count as an application.
        testsupport::writeFile(tool, QByteArray("\x7f" "ELF", 4));
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        QDir(src).mkdir(QStringLiteral("folder"));
        QStringList paths;
        for (const QString &name : dropped)
            paths << src + QLatin1Char('/') + name;
        // Must exist before the drop: it takes the message boxes that would otherwise wait for a
        // user.
        DialogCatcher catcher;
        WindowAttachments *w = open(5);
        auto data = fileDrop(paths);
        w->ListboxAnlagen_DropObject(data.get());
        // Every row holds exactly one folder or application, hence one message. The duplicate adds
        // none, since it is refused by callout and status line instead of a dialog.
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(w->InfoLine()->text(), infoLine);
    }

    // Names are compared with the listed rows without regard to case and across sub-folders:
    // scan.pdf is refused because of sub/Scan.PDF, although the contract's folder itself has no
    // such file.
    void duplicatesAreRefusedWithTheCallout() {
        testsupport::writeFile(folderOf(5) + QStringLiteral("/sub/Scan.PDF"), "listed");
        testsupport::writeFile(folderOf(5) + QStringLiteral("/kept.txt"), "kept");
        const QString src = testsupport::freshDir(QStringLiteral("dup"));
        testsupport::writeFile(src + QStringLiteral("/scan.pdf"), "new");
        testsupport::writeFile(src + QStringLiteral("/other.pdf"), "new");
        WindowAttachments *w = open(5);
        // The callout is a window of its own beside this one, and its visibility is checked, so
        // the attachments window has to be on screen.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto data = fileDrop({src + QStringLiteral("/scan.pdf")});
        w->ListboxAnlagen_DropObject(data.get());
        QCOMPARE(names(w), (QStringList{"kept.txt", "Scan.PDF"}));
        QVERIFY(!QFileInfo::exists(folderOf(5) + QStringLiteral("/scan.pdf")));
        QCOMPARE(status(), QStringLiteral(" File 'scan.pdf' already exists and has not been added!"));
        QVERIFY(w->attachedWindow());
        // A guarded pointer, because the bubble may be deleted once the callout is hidden; the
        // wait below accepts either end, deleted or merely hidden.
        QPointer<CalloutBubble> bubble = w->attachedWindow()->bubble();
        QCOMPARE(bubble->text(), QStringLiteral(" 'scan.pdf' already exists and has not been added!"));
        QVERIFY(bubble->isVisible());
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("2 Attachments: 0 MB"));
        QCOMPARE(m_beeps, 1);
        // A second refusal keeps the first callout and names itself in the status line.
        auto again = fileDrop({src + QStringLiteral("/SCAN.pdf")});
        // The drop data holds a path and nothing of the file, so it is enough that the file exists
        // before the drop is handed over.
        testsupport::writeFile(src + QStringLiteral("/SCAN.pdf"), "x");
        w->ListboxAnlagen_DropObject(again.get());
        QCOMPARE(w->attachedWindow()->bubble()->text(),
                 QStringLiteral(" 'scan.pdf' already exists and has not been added!"));
        QVERIFY(status().contains(QStringLiteral("'SCAN.pdf'")));
        QCOMPARE(m_beeps, 2);
        saveShot(w, QStringLiteral("attachments-callout"));
        // Leaving the list takes the callout away. The second call further down has no callout
        // left to hide and must do no harm.
        w->ListboxAnlagen_MouseExit();
        QVERIFY(!w->attachedWindow());
        QTRY_VERIFY(!bubble || !bubble->isVisible());
        w->ListboxAnlagen_MouseExit();

        // A name already in the folder though not listed: no row, the same refusal.
        testsupport::writeFile(folderOf(5) + QStringLiteral("/other.pdf"), "there");
        // This name passes the comparison with the rows, as the file arrived after the list was
        // filled. The copy itself must then refuse to replace it, which the unchanged content
        // "there" proves.
        auto taken = fileDrop({src + QStringLiteral("/other.pdf")});
        w->ListboxAnlagen_DropObject(taken.get());
        QCOMPARE(names(w), (QStringList{"kept.txt", "Scan.PDF"}));
        QCOMPARE(testsupport::fileBytes(folderOf(5) + QStringLiteral("/other.pdf")),
                 QByteArray("there"));
        QCOMPARE(status(), QStringLiteral(" File 'other.pdf' already exists and has not been added!"));
        QCOMPARE(m_beeps, 3);
    }

    // Two sorts of application are refused: a program file with the execute permission and a
    // desktop entry without it. Each brings its own message, and the summary stays that of an
    // empty list.
    void applicationsAreRefused() {
        const QString src = testsupport::freshDir(QStringLiteral("apps"));
        testsupport::writeFile(src + QStringLiteral("/tool"), QByteArray("\x7f" "ELF", 4));
        QFile::setPermissions(src + QStringLiteral("/tool"),
                              QFile::permissions(src + QStringLiteral("/tool")) | QFileDevice::ExeOwner);
        testsupport::writeFile(src + QStringLiteral("/x.desktop"), "[Desktop Entry]");
        DialogCatcher catcher;
        WindowAttachments *w = open(5);
        auto data = fileDrop({src + QStringLiteral("/tool"), src + QStringLiteral("/x.desktop")});
        w->ListboxAnlagen_DropObject(data.get());
        QCOMPARE(catcher.messages,
                 (QStringList{"You can't drop an application", "You can't drop an application"}));
        QVERIFY(names(w).isEmpty());
        QCOMPARE(w->InfoLine()->text(), QStringLiteral(" Attachments"));
    }

    // Contract id 0 stands for no contract. The three ways in, drop, dialog and promised data,
    // each end in the same status line and one beep, which makes the 3 beeps at the end, and no
    // folder is made for id 0.
    void withoutAContractNothingIsAdded() {
        const QString src = testsupport::freshDir(QStringLiteral("nocontract"));
        testsupport::writeFile(src + QStringLiteral("/a.pdf"), "a");
        DialogCatcher catcher;
        WindowAttachments *w = open(0);
        auto data = fileDrop({src + QStringLiteral("/a.pdf")});
        w->ListboxAnlagen_DropObject(data.get());
        QVERIFY(names(w).isEmpty());
        QCOMPARE(status(), QStringLiteral("No contract selected"));
        // Queues the path the file dialog would return, so the add button is tried with a real,
        // readable file.
        catcher.fileAnswers << src + QStringLiteral("/a.pdf");
        w->SegmentedControlPlusMinus_Action(0);
        QVERIFY(names(w).isEmpty());
        QCOMPARE(status(), QStringLiteral("No contract selected"));
        // Promised data as a browser or mail program offers it: no file URL, but the content under
        // its type and the wanted file name under a second key.
        QMimeData promised;
        promised.setData(QStringLiteral("application/pdf"), "%PDF");
        promised.setData(QStringLiteral("application/x-moz-file-promise-dest-filename"), "p.pdf");
        w->ListboxAnlagen_DropObject(&promised);
        QVERIFY(names(w).isEmpty());
        QVERIFY(!QFileInfo::exists(folderOf(0)));
        QCOMPARE(m_beeps, 3);
    }

    // A dropped or chosen name that is no regular file is not copied (a device would fill the
    // disk, a FIFO wait for ever): the window says why, and nothing is left in the folder.
    void onlyRegularFilesAreAdded_data() {
        // The kind travels as an int, a type test data can hold as it is. Two ways in and three
        // kinds make six rows.
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<int>("special");
        for (const bool dropped : {true, false}) {
            for (const testsupport::SpecialFile kind :
                 {testsupport::SpecialFile::Device, testsupport::SpecialFile::Fifo,
                  testsupport::SpecialFile::LinkToDevice})
                QTest::addRow("%s, %s", dropped ? "dropped" : "chosen",
                              testsupport::specialFileName(kind))
                    << dropped << int(kind);
        }
    }
    void onlyRegularFilesAreAdded() {
        QFETCH(bool, dropped);
        const QString src = testsupport::freshDir(QStringLiteral("special"));
        const QString path = src + QStringLiteral("/special.pdf");
        // Puts the special file in place under an ordinary PDF name, so the refusal has to come
        // from the sort of file and not from its name.
        PACTILO_SPECIAL_FILE(special, path, QByteArray("%PDF-1.4 from a pipe"), 0);
        DialogCatcher catcher;
        WindowAttachments *w = open(5);
        if (dropped) {
            auto data = fileDrop({path});
            w->ListboxAnlagen_DropObject(data.get());
        } else {
            catcher.fileAnswers << path;
            w->SegmentedControlPlusMinus_Action(0);
        }
        QCOMPARE(catcher.messages,
                 QStringList{QStringLiteral("The attachment could not be saved: special.pdf")});
        QCOMPARE(catcher.details,
                 QStringList{
                     QStringLiteral("It is not a regular file but a device, a pipe or a socket")});
        QVERIFY(names(w).isEmpty());
        // The filter takes in hidden and system entries, so a temporary file, a pipe or a dangling
        // link left behind would be found as well. A folder that was not made also counts as
        // empty.
        QVERIFY(
            QDir(folderOf(5))
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    // An add that fails, by a full disk or a folder that cannot be made, says so with the
    // reason in the attachments window, also while the main window is closed; nothing is left.
    void aFailedAddSaysWhyInItsOwnWindow_data() {
        // Three faults, three ways in and the main window open or closed make 18 rows.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("mainWindow");
        for (const char *fault : {"full disk", "no folder", "read-only data folder"}) {
            for (const char *way : {"dialog", "drop", "promise"}) {
                for (const bool main : {true, false})
                    QTest::addRow("%s, %s, main window %s", fault, way, main ? "open" : "closed")
                        << fault << way << main;
            }
        }
    }
    void aFailedAddSaysWhyInItsOwnWindow() {
        QFETCH(QString, fault);
        QFETCH(QString, way);
        QFETCH(bool, mainWindow);
        // Source file and promised data share the same content, so the three ways try to write the
        // same bytes.
        const QByteArray content(4096, 'a');
        const QString src = testsupport::freshDir(QStringLiteral("adds"));
        testsupport::writeFile(src + QStringLiteral("/a.pdf"), content);
        QString reason;
        if (fault == QLatin1String("no folder")) {
            // A file where the contract's folder goes.
            testsupport::writeFile(folderOf(5), "in the way");
            reason = QString::fromLocal8Bit(std::strerror(EEXIST));
        } else if (fault == QLatin1String("read-only data folder")) {
            // File permissions don't hold root back, so the fault could not be brought about. The
            // skip comes before anything is changed.
            if (geteuid() == 0)
                QSKIP("root writes into every folder");
            QDir().mkpath(Module1::DataFolderPath());
            // Read and execute without write: the folder can be entered, but nothing new can be
            // made in it, which gives EACCES.
            QVERIFY(QFile::setPermissions(Module1::DataFolderPath(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            reason = QString::fromLocal8Bit(std::strerror(EACCES));
        } else {
            reason = testsupport::FailingTarget::diskFullReason();
        }
        // Gives back the write permission however the test ends; a failed check returns at once.
        // Without it, the next init() could not empty the data folder. The guard needs its name,
        // since an unnamed one would run immediately.
        const auto writable = qScopeGuard([] {
            QFile::setPermissions(Module1::DataFolderPath(), QFileDevice::ReadOwner |
                                                                 QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
        });
        DialogCatcher catcher;
        WindowAttachments *w = open(5);
        // The attachments window is already open here, so it loses its main window while in use.
        // The null pointer keeps cleanup() from deleting it a second time.
        if (!mainWindow) {
            delete m_main;
            m_main = nullptr;
        }
        // The adding is one callable so that it can run either directly or inside the simulated
        // full disk. The drop data lives until the window's call has returned.
        const auto add = [&] {
            if (way == QLatin1String("dialog")) {
                catcher.fileAnswers << src + QStringLiteral("/a.pdf");
                w->SegmentedControlPlusMinus_Action(0);
            } else if (way == QLatin1String("drop")) {
                auto data = fileDrop({src + QStringLiteral("/a.pdf")});
                w->ListboxAnlagen_DropObject(data.get());
            } else {
                QMimeData promised;
                promised.setData(QStringLiteral("application/pdf"), content);
                promised.setData(QStringLiteral("application/x-moz-file-promise-dest-filename"),
                                 "a.pdf");
                w->ListboxAnlagen_DropObject(&promised);
            }
        };
        // The full disk has to be simulated around the call; the other two faults already lie in
        // the folders prepared above.
        if (fault == QLatin1String("full disk")) {
            const testsupport::FailingTarget full(testsupport::FailingTarget::Fault::DiskFull,
                                                  QStringLiteral("unused"));
            full.save(add);
        } else {
            add();
        }
        QCOMPARE(catcher.messages,
                 QStringList{QStringLiteral("The attachment could not be saved: a.pdf")});
        // The reason must be the system's own text for the error, not merely some text.
        QCOMPARE(catcher.details, QStringList{reason});
        QVERIFY(names(w).isEmpty());
        QVERIFY(!QFileInfo::exists(folderOf(5) + QStringLiteral("/a.pdf")));
        // status() reads from the main window and can't be asked when that was deleted. The dialog
        // checked above is then the place that still tells the user.
        if (mainWindow)
            QCOMPARE(status(), QStringLiteral("The attachment could not be saved: a.pdf"));
    }

    void promisedDataIsWrittenIntoTheFolder() {
        testsupport::writeFile(folderOf(6) + QStringLiteral("/a.pdf"), "a");
        WindowAttachments *w = open(6);
        // Kept because a promised file does not change the info line: it still shows the summary
        // for one file after the second row has been added.
        const QString before = w->InfoLine()->text();
        QMimeData promised;
        promised.setData(QStringLiteral("application/pdf"), "%PDF promised");
        promised.setData(QStringLiteral("application/x-moz-file-promise-dest-filename"),
                         "Mail & attachment.pdf");
        // The row is added under the promised name and the bytes are written as they are, with the
        // blank and the ampersand kept in the file name.
        w->ListboxAnlagen_DropObject(&promised);
        QCOMPARE(names(w), (QStringList{"a.pdf", "Mail & attachment.pdf"}));
        QCOMPARE(testsupport::fileBytes(folderOf(6) + QStringLiteral("/Mail & attachment.pdf")),
                 QByteArray("%PDF promised"));
        QCOMPARE(w->InfoLine()->text(), before);
        // The same name again replaces nothing.
        promised.setData(QStringLiteral("application/pdf"), "other");
        w->ListboxAnlagen_DropObject(&promised);
        QCOMPARE(names(w).size(), 2);
        QCOMPARE(testsupport::fileBytes(folderOf(6) + QStringLiteral("/Mail & attachment.pdf")),
                 QByteArray("%PDF promised"));
        QVERIFY(status().endsWith(QStringLiteral(" already exists and has not been added!")));
        // A name with a path in it is refused as a whole instead of being cut down to up.pdf, and
        // the message repeats it as it was given.
        promised.setData(QStringLiteral("application/x-moz-file-promise-dest-filename"), "../up.pdf");
        w->ListboxAnlagen_DropObject(&promised);
        QCOMPARE(status(), QStringLiteral("The attachment could not be saved: ../up.pdf"));
        QVERIFY(!QFileInfo::exists(Module1::DataFolderPath() + QStringLiteral("/up.pdf")));
    }

    void theDialogAddsOnlyWhatWasCopied() {
        const QString src = testsupport::freshDir(QStringLiteral("dialog"));
        for (const char *name : {"one.pdf", "two.pdf", "three.pdf"})
            testsupport::writeFile(src + QLatin1Char('/') + QLatin1String(name), name);
        // One of the three chosen files is taken already. It must neither be replaced nor stop
        // three.pdf, which comes after it.
        testsupport::writeFile(folderOf(7) + QStringLiteral("/two.pdf"), "there");
        DialogCatcher catcher;
        WindowAttachments *w = open(7);
        const QString info = w->InfoLine()->text();
        // Several chosen files go into one answer, separated by line breaks.
        catcher.fileAnswers << QStringList{src + QStringLiteral("/one.pdf"),
                                           src + QStringLiteral("/two.pdf"),
                                           src + QStringLiteral("/three.pdf")}
                                   .join(QLatin1Char('\n'));
        w->SegmentedControlPlusMinus_Action(0);
        QCOMPARE(catcher.fileRequests.size(), 1);
        // A reference into the catcher's list, read before the second dialog is asked for, since
        // adding to the list may move its entries.
        const Dialogs::FileRequest &request = catcher.fileRequests.first();
        QCOMPARE(request.kind, Dialogs::FileRequest::Kind::OpenSeveral);
        QCOMPARE(request.title, QStringLiteral("Select an Attachment"));
        QCOMPARE(request.prompt, QStringLiteral("Select one or more files:"));
        QCOMPARE(request.acceptText, QStringLiteral("Add files"));
        QCOMPARE(request.cancelText, QStringLiteral("Cancel"));
        QVERIFY(request.showHidden);
        // two.pdf stands first because it was listed at the start; the copied files are appended
        // in the order they were chosen.
        QCOMPARE(names(w), (QStringList{"two.pdf", "one.pdf", "three.pdf"}));
        QCOMPARE(testsupport::fileBytes(folderOf(7) + QStringLiteral("/two.pdf")),
                 QByteArray("there"));
        // Adding by dialog leaves the info line alone, unlike a drop, which writes to it.
        QCOMPARE(w->InfoLine()->text(), info);
        // Cancelled: nothing.
        w->SegmentedControlPlusMinus_Action(0);
        QCOMPARE(names(w).size(), 3);
    }

    void deletingAsksAndRemovesTheRowsOwnFiles() {
        const QString folder = folderOf(8);
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "a");
        testsupport::writeFile(folder + QStringLiteral("/b.pdf"), "b");
        testsupport::writeFile(folder + QStringLiteral("/c.pdf"), "c");
        testsupport::writeFile(folder + QStringLiteral("/sub/a.pdf"), "sub a");
        DialogCatcher catcher;
        WindowAttachments *w = open(8);
        // The top folder's files come first, then those of the sub-folder, so the second a.pdf is
        // row 3. Rows 0 and 3 look alike, and deletion has to go by the row's path.
        QCOMPARE(names(w), (QStringList{"a.pdf", "b.pdf", "c.pdf", "a.pdf"}));

        // The sub-folder's a.pdf: the top-level one stays.
        selectRows(w, {3});
        // Answers are queued before the key press, because the question is asked and answered
        // within it.
        catcher.answers << Dialogs::Answer::No;
        QTest::keyClick(w->ListboxAnlagen(), Qt::Key_Delete);
        QCOMPARE(catcher.askedQuestions.size(), 1);
        // A copy, since later questions are added to the same list.
        Dialogs::Question q = catcher.askedQuestions.first();
        QCOMPARE(q.title, QStringLiteral("Delete row?"));
        QCOMPARE(q.icon, Dialogs::Question::Icon::Question);
        QCOMPARE(q.text, QStringLiteral("Remove selected attachment?"));
        QCOMPARE(q.detail, QStringLiteral("a.pdf"));
        QCOMPARE(q.yesText, QStringLiteral("Yes"));
        QCOMPARE(q.noText, QStringLiteral("No"));
        QCOMPARE(q.defaultAnswer, Dialogs::Answer::Yes);
        QCOMPARE(names(w).size(), 4);
        catcher.answers << Dialogs::Answer::Yes;
        // No new selection is made: after the answer No, row 3 must still be selected. Backspace
        // asks the same question as Delete.
        QTest::keyClick(w->ListboxAnlagen(), Qt::Key_Backspace);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/sub/a.pdf")));
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/a.pdf")), QByteArray("a"));
        QCOMPARE(status(), QStringLiteral("1 Line removed from list"));
        QVERIFY(m_main->infoLines.contains(QStringLiteral("The attachment file 'a.pdf' was deleted")));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("3 Attachments: 0 MB"));

        // Three rows, one gone outside the program already.
        QFile::remove(folder + QStringLiteral("/b.pdf"));
        // The rows are given out of order on purpose. Taking out one row moves those below it, so
        // the window must still remove the three that were meant.
        selectRows(w, {1, 0, 2});
        catcher.answers << Dialogs::Answer::Yes;
        w->SegmentedControlPlusMinus_Action(1);
        QCOMPARE(catcher.askedQuestions.last().text, QStringLiteral("Remove 3 selected attachments? "));
        QVERIFY(names(w).isEmpty());
        QCOMPARE(status(), QStringLiteral("3 Line removed from list"));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral(" Attachments"));
    }

    void aFileThatStaysKeepsItsRow() {
        if (::geteuid() == 0)
            QSKIP("root deletes everywhere");
        const QString folder = folderOf(9);
        testsupport::writeFile(folder + QStringLiteral("/locked/a.pdf"), "a");
        testsupport::writeFile(folder + QStringLiteral("/b.pdf"), "b");
        DialogCatcher catcher;
        WindowAttachments *w = open(9);
        // Deleting a file needs write permission on its folder, so without it locked/a.pdf stays
        // while b.pdf can go. The list has been read by then.
        QFile::setPermissions(folder + QStringLiteral("/locked"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        selectRows(w, {0, 1});
        catcher.answers << Dialogs::Answer::Yes;
        w->DeleteLineAttachment();
        // Set back before the first check, because a failed check returns at once and would leave
        // a folder that init() cannot empty.
        QFile::setPermissions(folder + QStringLiteral("/locked"), QFileDevice::ReadOwner |
                                                                      QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner);
        QCOMPARE(names(w), QStringList{"a.pdf"});
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/locked/a.pdf")));
        // The number of removed rows is reported first and the failure last, so the failure is
        // what remains in the status line. Just the one row that really went is counted.
        QVERIFY(m_main->infoLines.contains(QStringLiteral("1 Line removed from list")));
        QCOMPARE(status(), QStringLiteral("The attachment file 'a.pdf' could not be deleted"));
    }

    void keysWithoutASelectionDoNothing() {
        testsupport::writeFile(folderOf(10) + QStringLiteral("/a.pdf"), "a");
        DialogCatcher catcher;
        WindowAttachments *w = open(10);
        // The window opens with a row chosen, so the selection has to be cleared to reach this
        // case.
        w->ListboxAnlagen()->selectionModel()->clearSelection();
        // The handler returns true for these keys even when there is nothing to act on. No
        // question, preview or name editor may appear.
        for (int key : {int(Qt::Key_Delete), int(Qt::Key_Space), int(Qt::Key_Down)})
            QVERIFY(w->ListboxAnlagen_KeyDown(key));
        QVERIFY(catcher.askedQuestions.isEmpty());
        QVERIFY(!PreviewWindow::existing());
        w->SegmentedControlPlusMinus_Action(2);
        QVERIFY(!w->ListboxAnlagen()->viewport()->findChild<QLineEdit *>());
    }

    void doubleClickOpensTheRowsFile() {
        testsupport::writeFile(folderOf(11) + QStringLiteral("/sub/a.pdf"), "a");
        WindowAttachments *w = open(11);
        // Another list wrote the shared row index: the list's own row counts.
        Module1::SelectedLine = 7;
        w->ListboxAnlagen_DoubleClick();
        const QString path = folderOf(11) + QStringLiteral("/sub/a.pdf");
        QCOMPARE(m_opened, QStringList{path});
        QCOMPARE(status(), QStringLiteral("Open: ") + path);
    }

    // Opening hands no application to the desktop, as a drop takes none: a desktop entry or an
    // executable that came in another way says so; any other file opens.
    void applicationsDoNotStart_data() {
        // Each row gives name, content and execute permission; the last column says whether the
        // file may open. The script has no program header, but together with the permission its
        // first line makes it an application.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("opens");
        QTest::newRow("desktop entry")
            << "x.desktop" << QByteArray("[Desktop Entry]\nExec=x\n") << false << false;
        QTest::newRow("program") << "tool"
                                 << QByteArray(
                                        "\x7f"
                                        "ELF\x02\x01",
                                        6)
                                 << true << false;
        QTest::newRow("script") << "run.sh" << QByteArray("#!/bin/sh\necho\n") << true << false;
        // The x bit alone says nothing: vfat and network mounts set it on every file.
        QTest::newRow("document with the x bit")
            << "scan.pdf" << QByteArray("%PDF-1.4\n") << true << true;
        QTest::newRow("document") << "scan.pdf" << QByteArray("%PDF-1.4\n") << false << true;
    }
    void applicationsDoNotStart() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, executable);
        QFETCH(bool, opens);
        const QString path = folderOf(11) + QLatin1Char('/') + name;
        testsupport::writeFile(path, bytes);
        if (executable)
            QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
        DialogCatcher catcher;
        WindowAttachments *w = open(11);
        // The first row is current after opening, so no selection is needed here or for the
        // preview below.
        w->ListboxAnlagen_DoubleClick();
        // The preview's button for a file it cannot show asks the same.
        w->StartPreview();
        PreviewWindow *preview = PreviewWindow::existing();
        QVERIFY(preview);
        // The open button is used where the preview has no view for the file. Such a file is tried
        // twice, by double click and by button; one the preview can show, such as text, is tried
        // once.
        const int tries = preview->currentKind() == MyPreviewPanel::Kind::Other ? 2 : 1;
        if (tries == 2)
            preview->findChild<QPushButton *>(QStringLiteral("pbOpen"))->click();
        const QString refusal =
            QStringLiteral("«") + name + QStringLiteral("» is an application and is not started");
        QStringList refused, opened;
        // Builds the expected lists: each try adds the path if the file opens, or the refusal if
        // not. A refused file tried twice gives two messages, two beeps and no URL.
        for (int i = 0; i < tries; ++i)
            (opens ? opened : refused) << (opens ? path : refusal);
        QCOMPARE(catcher.messages, refused);
        QCOMPARE(m_opened, opened);
        QCOMPARE(m_beeps, int(refused.size()));
    }

    // A file whose name is not UTF-8 is listed with replacement characters, and opens, previews
    // and goes by its own bytes.
    void aNameThatIsNotUtf8IsListedOpenedAndDeleted() {
        const QString folder = folderOf(14);
        testsupport::writeFile(folder + QStringLiteral("/a.txt"), "a");
        // Built from bytes, as the byte \377 cannot occur in UTF-8. Octal is used because such an
        // escape ends after three digits; a hex escape would go on into the b of "byte".
        const QByteArray raw = QFile::encodeName(folder) + "/bad\377byte.txt";
        {
            // The system call takes the bytes as they are. The leading colons are needed because
            // the class has an open() of its own. O_EXCL makes it fail if the file is already
            // there.
            const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "raw bytes", 9), ssize_t(9));
            ::close(fd);
        }
        DialogCatcher catcher;
        WindowAttachments *w = open(14);
        QCOMPARE(names(w), (QStringList{"a.txt", QStringLiteral("bad\uFFFDbyte.txt")}));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("2 Attachments: 0 MB"));

        selectRows(w, {1});
        w->ListboxAnlagen_DoubleClick();
        QCOMPARE(m_openedUrls.size(), 1);
        // The odd byte must reach the desktop as %FF. Had the URL been made from the shown text,
        // it would hold the encoded replacement character and point to no file.
        QCOMPARE(m_openedUrls.first().toEncoded(),
                 "file://" + QFile::encodeName(folder).toPercentEncoding("/") + "/bad%FFbyte.txt");
        QCOMPARE(status(),
                 QStringLiteral("Open: ") + folder + QStringLiteral("/bad\uFFFDbyte.txt"));

        // Row 1 is still selected from above, so the preview gets the same file and shows its
        // content.
        QTest::keyClick(w->ListboxAnlagen(), Qt::Key_Space);
        PreviewWindow *preview = PreviewWindow::existing();
        QVERIFY(preview);
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Text);
        QCOMPARE(preview->findChild<QPlainTextEdit *>(QStringLiteral("Text"))->toPlainText(),
                 QStringLiteral("raw bytes"));
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbTitle"))->text(),
                 QStringLiteral("bad\uFFFDbyte.txt"));
        preview->close();

        catcher.answers << Dialogs::Answer::Yes;
        w->DeleteLineAttachment();
        // Asked by the raw bytes again, so the answer is about the very file made above: -1 means
        // it is gone.
        QCOMPARE(::access(raw.constData(), F_OK), -1);
        QCOMPARE(names(w), QStringList{"a.txt"});
        QCOMPARE(status(), QStringLiteral("1 Line removed from list"));
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/a.txt")), QByteArray("a"));
    }

    // A name that is not UTF-8 added by the dialog shows as it does once listed, also where it
    // was not saved; a drop is refused only for the name itself, not for the one shown.
    void aNameThatIsNotUtf8IsAddedAsItShows() {
        const QString folder = folderOf(15);
        // Decodes the bytes into a string that still leads back to the same file. The row's path
        // keeps this form while its text shows U+FFFD, and the checks below compare both.
        const QString listed = platform::decodeFileName("bad\377byte.txt");
        testsupport::writeRawNamedFile(folder + QLatin1Char('/') + listed, "listed");
        const QString src = testsupport::freshDir(QStringLiteral("raw"));
        const QString added = platform::decodeFileName("new\376.txt");
        testsupport::writeRawNamedFile(src + QLatin1Char('/') + added, "added");
        DialogCatcher catcher;
        WindowAttachments *w = open(15);
        // The second path names no file, so its copy fails. That shows the failed name is
        // displayed the same way as the saved one, in the dialog and in the status line.
        catcher.fileAnswers << QStringList{src + QLatin1Char('/') + added,
                                           src + QLatin1Char('/') +
                                               platform::decodeFileName("gone\375.txt")}
                                   .join(QLatin1Char('\n'));
        w->SegmentedControlPlusMinus_Action(0);
        QCOMPARE(names(w), (QStringList{QStringLiteral("bad\uFFFDbyte.txt"),
                                        QStringLiteral("new\uFFFD.txt")}));
        QCOMPARE(w->rowPath(1), folder + QLatin1Char('/') + added);
        QCOMPARE(testsupport::rawNamedFileBytes(w->rowPath(1)), QByteArray("added"));
        QVERIFY(m_main->infoLines.contains(QStringLiteral("Attachment was saved: new\uFFFD.txt")));
        QCOMPARE(status(), QStringLiteral("The attachment could not be saved: gone\uFFFD.txt"));
        QCOMPARE(catcher.messages,
                 QStringList{QStringLiteral("The attachment could not be saved: gone\uFFFD.txt")});

        // A UTF-8 name that reads as the listed one is another file.
        const QString lookalike = src + QStringLiteral("/bad\uFFFDbyte.txt");
        testsupport::writeFile(lookalike, "lookalike");
        auto data = fileDrop({lookalike});
        w->ListboxAnlagen_DropObject(data.get());
        QCOMPARE(names(w).size(), 3);
        QCOMPARE(w->rowPath(2), folder + QStringLiteral("/bad\uFFFDbyte.txt"));
        QCOMPARE(testsupport::fileBytes(w->rowPath(2)), QByteArray("lookalike"));
        QCOMPARE(m_beeps, 0);
        // The first file must be untouched by the copy of its double in appearance.
        QCOMPARE(testsupport::rawNamedFileBytes(folder + QLatin1Char('/') + listed),
                 QByteArray("listed"));
        // Dropped again, it is.
        w->ListboxAnlagen_DropObject(data.get());
        QCOMPARE(names(w).size(), 3);
        QCOMPARE(m_beeps, 1);
    }

    void renames_data() {
        // What is typed, what the row then shows, the file's name on disk and the status line. An
        // empty message means no refusal, and "unchanged" belongs there: a file's own name does
        // not count as taken.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("message");
        QTest::newRow("renamed") << "Contract & scan.pdf" << "Contract & scan.pdf"
                                 << "Contract & scan.pdf" << "";
        QTest::newRow("unchanged") << "a.pdf" << "a.pdf" << "a.pdf" << "";
        QTest::newRow("taken") << "b.pdf" << "a.pdf" << "a.pdf"
                               << "The attachment could not be renamed: b.pdf";
        QTest::newRow("empty") << "" << "a.pdf" << "a.pdf"
                               << "The attachment could not be renamed: ";
        QTest::newRow("path") << "../x.pdf" << "a.pdf" << "a.pdf"
                              << "The attachment could not be renamed: ../x.pdf";
    }
    void renames() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, onDisk);
        QFETCH(QString, message);
        const QString folder = folderOf(12);
        testsupport::writeFile(folder + QStringLiteral("/sub/a.pdf"), "mine");
        testsupport::writeFile(folder + QStringLiteral("/sub/b.pdf"), "other");
        // Same name as the file to be renamed, one folder up. It takes row 0, and its content is
        // checked afterwards to show that the rename went to the row's own file.
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "top");
        WindowAttachments *w = open(12);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        selectRows(w, {1});  // sub/a.pdf
        // The window is the menu's parent, but the test deletes the menu itself once the entry has
        // been triggered; the name editor must not depend on it.
        QMenu *menu = w->ListboxAnlagen_ConstructContextualMenu(w);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("Rename"));
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Rename selected attachment"));
        menu->actions().first()->trigger();
        delete menu;
        QLineEdit *editor = nullptr;
        // The editor is a child of the list's viewport and may appear after the trigger has
        // returned. The additional brackets let the assignment stand as the condition that is
        // waited for.
        QTRY_VERIFY((editor = w->ListboxAnlagen()->viewport()->findChild<QLineEdit *>()));
        QCOMPARE(editor->text(), QStringLiteral("a.pdf"));
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits by a queued call.
        QTRY_VERIFY(!w->rows()->item(1)->isEditable());
        QCOMPARE(w->rows()->item(1)->text(), shown);
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/sub/") + onDisk),
                 QByteArray("mine"));
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/a.pdf")), QByteArray("top"));
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/sub/b.pdf")),
                 QByteArray("other"));
        QCOMPARE(w->rowPath(1), folder + QStringLiteral("/sub/") + onDisk);
        // The shared name follows the row: the new name after success, the old one after a
        // refusal.
        QCOMPARE(Module1::CurrentAttachment, shown);
        if (!message.isEmpty())
            QCOMPARE(status(), message);
        // Only a refused name beeps.
        QCOMPARE(m_beeps, message.isEmpty() ? 0 : 1);
        QVERIFY(!w->rows()->item(1)->isEditable());
        // The renamed row opens under its new name.
        w->ListboxAnlagen_DoubleClick();
        QCOMPARE(m_opened.last(), folder + QStringLiteral("/sub/") + onDisk);
    }

    void escapeCancelsTheRename() {
        testsupport::writeFile(folderOf(12) + QStringLiteral("/a.pdf"), "a");
        WindowAttachments *w = open(12);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Segment 2 starts the same rename as the menu entry. No row is picked first, as the
        // window opens with the first one chosen.
        w->SegmentedControlPlusMinus_Action(2);
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = w->ListboxAnlagen()->viewport()->findChild<QLineEdit *>()));
        editor->setText(QStringLiteral("b.pdf"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // Escape has to take the edit flag off as well, or the row would stay open for typing
        // after the editor is gone.
        QTRY_VERIFY(!w->rows()->item(0)->isEditable());
        QCOMPARE(names(w), QStringList{"a.pdf"});
        QVERIFY(QFileInfo::exists(folderOf(12) + QStringLiteral("/a.pdf")));
        QVERIFY(!w->rows()->item(0)->isEditable());
    }

    void spacePreviewsPdfPicturesAndText() {
        const QString folder = folderOf(13);
        writePdf(folder + QStringLiteral("/pages.pdf"), 3);
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor(0x2E7D32));
        // The unnamed painter ends with this statement, so the picture is no longer being painted
        // on when it is saved.
        QPainter(&picture).fillRect(40, 40, 100, 60, Qt::yellow);
        QVERIFY(picture.save(folder + QStringLiteral("/photo.png")));
        testsupport::writeFile(folder + QStringLiteral("/notes.txt"), "hello notes");
        // Ten NUL bytes under an unknown ending: neither PDF, picture nor text, so it is shown by
        // name with the open button.
        testsupport::writeFile(folder + QStringLiteral("/z.bin"), QByteArray(10, '\0'));
        WindowAttachments *w = open(13);
        QCOMPARE(names(w), (QStringList{"notes.txt", "pages.pdf", "photo.png", "z.bin"}));

        selectRows(w, {1});
        QTest::keyClick(w->ListboxAnlagen(), Qt::Key_Space);
        PreviewWindow *preview = PreviewWindow::existing();
        QVERIFY(preview);
        QCOMPARE(status(), QStringLiteral("Starting preview with file: ") + folder +
                               QStringLiteral("/pages.pdf"));
        // The panel holds just the selected file, not the whole list, so the position below reads
        // 1 / 1.
        QCOMPARE(w->previewPanel()->files, QStringList{folder + QStringLiteral("/pages.pdf")});
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Pdf);
        QWidget *pdf = shownPdfView(preview);
        QVERIFY(pdf);
        QCOMPARE(pageCountOf(pdf), 3);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbPosition"))->text(),
                 QStringLiteral("1 / 1"));
        saveShot(preview, QStringLiteral("preview-pdf"));

        // Three of four, in list order whatever the order of selecting; the same window.
        selectRows(w, {3, 0, 2});
        // Space with the preview already open gives it the new files and starts again at the
        // first, notes.txt.
        QTest::keyClick(w->ListboxAnlagen(), Qt::Key_Space);
        QCOMPARE(PreviewWindow::existing(), preview);
        QCOMPARE(w->previewPanel()->files,
                 (QStringList{folder + QStringLiteral("/notes.txt"), folder + QStringLiteral("/photo.png"),
                              folder + QStringLiteral("/z.bin")}));
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Text);
        QCOMPARE(preview->findChild<QPlainTextEdit *>(QStringLiteral("Text"))->toPlainText(),
                 QStringLiteral("hello notes"));
        // The keys go to the preview window now, which steps through the panel's files: text,
        // picture, then the unknown file.
        QTest::keyClick(preview, Qt::Key_Right);
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Picture);
        QVERIFY(!preview->findChild<QLabel *>(QStringLiteral("Picture"))->pixmap().isNull());
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbPosition"))->text(),
                 QStringLiteral("2 / 3"));
        saveShot(preview, QStringLiteral("preview-picture"));
        QTest::keyClick(preview, Qt::Key_Right);
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Other);
        preview->findChild<QPushButton *>(QStringLiteral("pbOpen"))->click();
        QCOMPARE(m_opened, QStringList{folder + QStringLiteral("/z.bin")});
        // Right on the last file stays there instead of going round to the first.
        QTest::keyClick(preview, Qt::Key_Right);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbPosition"))->text(),
                 QStringLiteral("3 / 3"));

        // A file gone meanwhile.
        QFile::remove(folder + QStringLiteral("/notes.txt"));
        selectRows(w, {0});
        QTest::keyClick(w->ListboxAnlagen(), Qt::Key_Space);
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Missing);
        QVERIFY(preview->findChild<QLabel *>(QStringLiteral("lbMissing"))->isVisible());
        QTest::keyClick(preview, Qt::Key_Escape);
        // The window may go a little after the key press, hence the wait.
        QTRY_VERIFY(!PreviewWindow::existing());
    }

    // Pages show through the PDF view module; a file it cannot read shows by name and size.
    void pdfPreviewShowsItsPagesOrTheFileByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");         // 0: not a readable PDF
        QTest::addColumn<QByteArray>("bytes");  // written when pages is 0
        QTest::newRow("three pages") << "pages.pdf" << 3 << QByteArray();
        // An ampersand in a label can be taken as a shortcut mark, so title and name must show it
        // as it is.
        QTest::newRow("one page") << "one & only.pdf" << 1 << QByteArray();
        QTest::newRow("damaged") << "damaged.pdf" << 0 << QByteArray("%PDF-1.4\nno objects\n");
        QTest::newRow("empty") << "empty.pdf" << 0 << QByteArray();
    }
    void pdfPreviewShowsItsPagesOrTheFileByName() {
        QFETCH(QString, name);
        QFETCH(int, pages);
        QFETCH(QByteArray, bytes);
        const QString path = testsupport::freshDir(QStringLiteral("pdf")) + QLatin1Char('/') + name;
        if (pages > 0)
            writePdf(path, pages);
        else
            testsupport::writeFile(path, bytes);
        // The kind goes by the name at first: the damaged and the empty file count as PDF too.
        // After the reading has failed, currentKind() gives Other for them.
        QCOMPARE(MyPreviewPanel::kindOf(path), MyPreviewPanel::Kind::Pdf);
        PreviewWindow *preview = PreviewWindow::instance();
        preview->showPanel(panelOf({path}));
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbTitle"))->text(), name);
        QWidget *view = shownPdfView(preview);
        // The unreadable files end here. The default locale set in init() formats the size, in the
        // label and in the expected text alike.
        if (pages == 0) {
            QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Other);
            QVERIFY(!view);
            QVERIFY(preview->findChild<QLabel *>(QStringLiteral("lbName"))->isVisible());
            QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbName"))->text(), name);
            QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbSize"))->text(),
                     QLocale().formattedDataSize(bytes.size()));
            QVERIFY(preview->findChild<QPushButton *>(QStringLiteral("pbOpen"))->isVisible());
            return;
        }
        QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Pdf);
        QVERIFY(view);
        QCOMPARE(pageCountOf(view), pages);
        // The viewer takes the full width of the window.
        QCOMPARE(view->width(), preview->width());
        // The pages are drawn apart from the window: their text turns up in the viewer.
        QTRY_VERIFY(showsDarkPixels(view));
    }

    // What is no regular file shows as a missing file, unread; a PDF or picture larger than the
    // bound by name and size. (A text shows its first part, whatever its size.)
    void previewReadsRegularFilesWithinTheirBound_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("special");
        for (const char *name : {"pages.pdf", "photo.png", "notes.txt"}) {
            for (const testsupport::SpecialFile kind : testsupport::AllSpecialFiles) {
                // A megabyte of NUL characters in one line takes the text view minutes to lay
                // out.
                if (kind != testsupport::SpecialFile::SparseLarger || name[0] != 'n')
                    QTest::addRow("%s, %s", name, testsupport::specialFileName(kind))
                        << name << int(kind);
            }
        }
    }
    void previewReadsRegularFilesWithinTheirBound() {
        QFETCH(QString, name);
        const QString folder = testsupport::freshDir(QStringLiteral("special"));
        const QString sample = folder + QStringLiteral("/sample");
        // The special file gets the bytes of a good document. If the preview did read it, a page,
        // picture or text would appear, so Missing proves that the file was refused for its sort
        // and not for its content.
        QByteArray content("hello notes");
        if (name.endsWith(QLatin1String(".pdf"))) {
            writePdf(sample, 2);
            content = testsupport::fileBytes(sample);
        } else if (name.endsWith(QLatin1String(".png"))) {
            QImage picture(32, 20, QImage::Format_RGB32);
            picture.fill(Qt::yellow);
            // The sample's name has no ending, so the format must be given.
            QVERIFY(picture.save(sample, "PNG"));
            content = testsupport::fileBytes(sample);
        }
        const QString path = folder + QLatin1Char('/') + name;
        // The macro declares the object special; its kind, read below, decides which outcome is
        // expected. FileLimit is the bound the larger file has to exceed.
        PACTILO_SPECIAL_FILE(special, path, content, MyPreviewPanel::FileLimit);
        PreviewWindow *preview = PreviewWindow::instance();
        preview->showPanel(panelOf({path}));
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbTitle"))->text(), name);
        if (special.kind != testsupport::SpecialFile::SparseLarger) {
            QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Missing);
            QVERIFY(preview->findChild<QLabel *>(QStringLiteral("lbMissing"))->isVisible());
        } else {
            // The larger file is a regular one, so it is not missing, but it is past the bound and
            // shown by name and size. It lies 4096 bytes over the limit, and the label gives that
            // full size.
            QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Other);
            QVERIFY(!shownPdfView(preview));
            QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbSize"))->text(),
                     QLocale().formattedDataSize(MyPreviewPanel::FileLimit + 4096));
        }
        preview->close();
    }

    // Left and Right typed on a viewer step on; the viewer left goes with its document.
    void keysOnThePdfViewerStepAndCloseTheWindow() {
        const QString folder = testsupport::freshDir(QStringLiteral("pdfs"));
        writePdf(folder + QStringLiteral("/a.pdf"), 2);
        writePdf(folder + QStringLiteral("/b.pdf"), 4);
        PreviewWindow *preview = PreviewWindow::instance();
        preview->showPanel(
            panelOf({folder + QStringLiteral("/a.pdf"), folder + QStringLiteral("/b.pdf")}));
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // A guarded pointer turns null when the viewer is deleted, which shows that stepping on
        // does not merely hide the old one.
        QPointer<QWidget> first = shownPdfView(preview);
        QVERIFY(first);
        QCOMPARE(pageCountOf(first), 2);
        // Sent to the viewer and not to the window: a scrolling view has its own use for arrow
        // keys, so the window must get hold of them first.
        QTest::keyClick(first, Qt::Key_Right);
        QCOMPARE(preview->currentIndex(), 1);
        // The old viewer goes after the key has been handled, since it is itself the receiver of
        // that key; the new one is already there.
        QTRY_VERIFY(!first);
        QPointer<QWidget> second = shownPdfView(preview);
        QVERIFY(second);
        // The page counts tell the documents apart: 2 for a.pdf, 4 for b.pdf.
        QCOMPARE(pageCountOf(second), 4);
        QCOMPARE(preview->findChildren<QWidget *>(QStringLiteral("PdfView")).size(), 1);
        QTest::keyClick(second, Qt::Key_Left);
        QCOMPARE(preview->currentIndex(), 0);
        QTRY_VERIFY(!second);
        QCOMPARE(pageCountOf(shownPdfView(preview)), 2);
        QTest::keyClick(shownPdfView(preview), Qt::Key_Escape);
        QTRY_VERIFY(!PreviewWindow::existing());
    }

    void calloutPointsBelowTheControl() {
        QWidget window;
        window.resize(300, 300);
        // A control inside a box inside the window, so that the anchor has to add up the offsets
        // of both levels.
        auto *box = new QWidget(&window);
        box->setGeometry(20, 30, 200, 100);
        auto *control = new QWidget(box);
        control->setGeometry(10, 10, 51, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPointF anchor = AttachedWindow::anchorPoint(control);
        // The middle of the control's lower edge in window coordinates: x = 20 + 10 + 51 / 2 =
        // 55.5 and y = 30 + 10 + 20 = 60. The odd width shows that the half point is kept.
        QCOMPARE(anchor, QPointF(20 + 10 + 25.5, 30 + 10 + 20));
        AttachedWindow callout(&window, control,
                               QStringLiteral("A long text that wraps at two hundred points, "
                                              "more than once, so the bubble grows taller."));
        CalloutBubble *bubble = callout.bubble();
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->width(), 220);
        // Room for more than two lines of text besides 30 points for the rest of the bubble, which
        // a text that did not wrap would not need.
        QVERIFY(bubble->height() > QFontMetrics(bubble->font()).height() * 2 + 30);
        QVERIFY(bubble->arrowAtTop());
        // The arrow is at the top, so the bubble's upper edge touches the anchor, here in screen
        // coordinates.
        QCOMPARE(bubble->y(), window.mapToGlobal(anchor.toPoint()).y());
        // The bubble has to follow when the window moves. The move may arrive later, so the next
        // check waits for it.
        window.move(window.pos() + QPoint(40, 25));
        QTRY_COMPARE(bubble->y(), window.mapToGlobal(anchor.toPoint()).y());
        callout.Hide();
        // Hiding a second time must do no harm; the callout's own end at the close of this test
        // comes on top.
        callout.Hide();
        QVERIFY(!callout.bubble());
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots() {
        QFETCH(bool, dark);
        // These pictures are made for looking at and are not compared with anything, so a normal
        // run skips them.
        if (qEnvironmentVariableIsEmpty("PACTILO_SHOTS_DIR"))
            QSKIP("screenshots only on request");
        setDarkAppearanceOverride(dark);
        if (dark) {
            // The override is set above; the palette gives the standard controls dark colours to
            // match.
            QPalette palette;
            palette.setColor(QPalette::Window, QColor(0x2B2B2B));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x1E1E1E));
            palette.setColor(QPalette::Text, Qt::white);
            QApplication::setPalette(palette);
        }
        for (const char *name : {"Car & Co contract.pdf", "invoice 2026.pdf", "photo.jpg"})
            testsupport::writeFile(folderOf(14) + QLatin1Char('/') + QLatin1String(name),
                                   QByteArray(300000, 'x'));
        WindowAttachments *w = open(14);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString src = testsupport::freshDir(QStringLiteral("shot"));
        // Same name as a listed file, so the drop is refused and the callout appears for the
        // picture.
        testsupport::writeFile(src + QStringLiteral("/photo.jpg"), "x");
        auto data = fileDrop({src + QStringLiteral("/photo.jpg")});
        w->ListboxAnlagen_DropObject(data.get());
        // Gives the bubble time to be laid out and painted before it is grabbed.
        QTest::qWait(50);
        // The bubble is a window of its own and hangs below, so the picture is 140 points taller
        // than the attachments window. The ground filled in next stands for the desktop behind
        // both.
        QImage shot(w->width(), w->height() + 140, QImage::Format_ARGB32);
        shot.fill(dark ? QColor(0x202020) : QColor(0xDDDDDD));
        {
            // The painter lives in its own block so that it has ended before the picture is saved.
            QPainter g(&shot);
            g.drawPixmap(0, 0, w->grab());
            CalloutBubble *bubble = w->attachedWindow()->bubble();
            // A top-level window gives its position on the screen, which is turned into the
            // attachments window's coordinates, the ones the picture uses.
            g.drawPixmap(w->mapFromGlobal(bubble->pos()), bubble->grab());
        }
        shot.save(qEnvironmentVariable("PACTILO_SHOTS_DIR") +
                  (dark ? QStringLiteral("/attachments-dark.png")
                        : QStringLiteral("/attachments-light.png")));
        // cleanup() does not touch the palette, so the dark one is taken back here, before the
        // next test runs.
        QApplication::setPalette(QPalette());
    }
};

// Its own process: the module is looked for once, here under a name no module has.
class PdfViewModuleMissingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfShowsByNameAndSizeWithOneWarning() {
        // Must come before the first PDF is shown, since the name is no longer looked at after the
        // search.
        PdfViewModule::setFileName(QStringLiteral("libpactilo_nonexistent_module.so"));
        const QString folder = testsupport::freshDir(QStringLiteral("pdfs"));
        writePdf(folder + QStringLiteral("/a.pdf"), 2);
        writePdf(folder + QStringLiteral("/b.pdf"), 1);
        // In place before the first preview, or the one warning would be missed.
        WarningCatcher catcher;
        PreviewWindow *preview = PreviewWindow::instance();
        preview->showPanel(
            panelOf({folder + QStringLiteral("/a.pdf"), folder + QStringLiteral("/b.pdf")}));
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // The first round checks a.pdf, and Right leads to b.pdf for the second. The Right at the
        // end of that round stays on the last file.
        for (const QString &name : {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}) {
            QCOMPARE(preview->currentKind(), MyPreviewPanel::Kind::Other);
            QVERIFY(!shownPdfView(preview));
            QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lbName"))->text(), name);
            QCOMPARE(
                preview->findChild<QLabel *>(QStringLiteral("lbSize"))->text(),
                QLocale().formattedDataSize(QFileInfo(folder + QLatin1Char('/') + name).size()));
            QVERIFY(preview->findChild<QPushButton *>(QStringLiteral("pbOpen"))->isVisible());
            QTest::keyClick(preview, Qt::Key_Right);
        }
        // Back to a.pdf, a third PDF shown without the module. It must not add another warning.
        QTest::keyClick(preview, Qt::Key_Left);
        // Picks out the module's own warning, so unrelated ones from Qt don't disturb the count.
        const QStringList warned =
            WarningCatcher::warnings().filter(QStringLiteral("no PDF view module"));
        QCOMPARE(warned.size(), 1);
        QVERIFY2(warned.first().contains(QLatin1String("libpactilo_nonexistent_module.so")),
                 qPrintable(warned.first()));
        // This class has no cleanup(), so the preview is closed here.
        testsupport::closeAllWindows();
    }
};

// Both classes are made known to the test runner. They are declared in a source file with
// Q_OBJECT, so the generated moc file has to be included after them.
PACTILO_TEST_CLASS(AttachmentsWindowTest)
PACTILO_TEST_CLASS(PdfViewModuleMissingTest)
#include "AttachmentsWindowTest.moc"
