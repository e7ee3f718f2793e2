/*
 * Builds the window in which two mail texts are edited, with a tab and a text area for each and
 * buttons that insert fixed tokens such as [KDNR]. The constructor makes the controls, places the
 * areas, connects the change handlers and then loads both texts, so the loading already runs
 * through those handlers into MailTemplate::store. Typing and insertPlaceholder later take the
 * same path, and there is no separate save step. placeAreas runs once during construction and
 * again whenever the window is shown, because the areas' positions depend on where the tab widget
 * puts its pages.
 */
#include "categories/wNotify.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/SpellHighlighter.h"
#include "core/MailTemplate.h"
#include "mainwindow/MainMenuBar.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using MailTemplate::Kind;

// A text area of a template: plain text, Tab moves on, white, the selection kept but not drawn
// while another control has the focus.
QPlainTextEdit *makeArea(QWidget *page, const char *name) {
    auto *area = new QPlainTextEdit(page);
    area->setObjectName(QString::fromLatin1(name));
    area->setTabChangesFocus(true);
    // With the bar always shown the wrap width stays the same when the text outgrows the area.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    // Without the focus the area paints its selection from the Inactive colours. Once the
    // highlight is transparent the selected text has to be black too, or a light highlight text
    // colour would vanish on the white base.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    area->setPalette(palette);
    // The check hangs on the document, which setPlainText refills but does not replace, so one
    // call here is enough.
    addSpellCheck(area->document());
    return area;
}

}  // namespace

wNotify::wNotify() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wNotify"));
    setWindowTitle(QStringLiteral("E-Mail Notify"));
    MainMenuBar::attach(this);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    content->setFixedSize(ContentWidth, ContentHeight);
    setCentralWidget(content);

    pbClose = new QPushButton(Texts::mnemonicForm(PrintingLanguage::langClose()), content);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    pbClose->setGeometry(209, 462, 182, 20);
    pbClose->setDefault(true);
    connect(pbClose, &QPushButton::clicked, this, &wNotify::pbClose_Action);

    GroupBox1 = new QGroupBox(Texts::mnemonicForm(LanguageModule::langFieldsToInsert()), content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(20, 338, 560, 112);
    // Read after setGeometry, so it holds (20, 338). The buttons below are given in content
    // coordinates and shifted back by it: bbKDNr at (418, 371) stands at (398, 33) inside the
    // group.
    const QPoint group = GroupBox1->pos();
    const auto button = [this, group](const char *name, const QString &caption,
                                      const QRect &inWindow, const char *placeholder) {
        auto *b = new QPushButton(Texts::mnemonicForm(caption), GroupBox1);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(inWindow.translated(-group));
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(false);
        const QString text = QString::fromLatin1(placeholder);
        // The lambda keeps its own copy of the text, since it runs long after this call has
        // returned.
        connect(b, &QPushButton::clicked, this, [this, text] { insertPlaceholder(text); });
        return b;
    };
    bbKDNr = button("bbKDNr", LanguageModule::langKundenNR(), {418, 371, 142, 22}, "[KDNR]");
    bbVertragsNr =
        button("bbVertragsNr", LanguageModule::langVertragNr(), {229, 371, 142, 22}, "[VNR]");
    bbVertrag = button("bbVertrag", LanguageModule::langVertrag(), {40, 374, 142, 22}, "[CONTRACT]");
    bbYourAddress = button("bbYourAddress", LanguageModule::langYourAddress(), {40, 408, 142, 22},
                           "[YOURADDRESS]");

    TabPanelContract = new QTabWidget(content);
    TabPanelContract->setObjectName(QStringLiteral("TabPanelContract"));
    TabPanelContract->setGeometry(27, 7, 553, 319);
    auto *changePage = new QWidget;
    auto *terminationPage = new QWidget;
    TabPanelContract->addTab(changePage,
                             Texts::mnemonicForm(LanguageModule::langContractChange()));
    TabPanelContract->addTab(terminationPage,
                             Texts::mnemonicForm(LanguageModule::langContractTermination()));
    TabPanelContract->setCurrentIndex(0);

    taChange = makeArea(changePage, "taChange");
    taTermination = makeArea(terminationPage, "taTermination");
    placeAreas();
    // Focus order as laid out: the tabs with their text, the fields to insert row by row, then
    // Close.
    const QList<QWidget *> order{taTermination, bbVertrag,     bbVertragsNr,
                                 bbKDNr,        bbYourAddress, pbClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Filled first, then watched: the filling itself is a change that is stored.
    onTextChange(taChange, this, [this] { taChange_TextChange(); });
    onTextChange(taTermination, this, [this] { taTermination_TextChange(); });
    taChange_Open();
    taTermination_Open();

    // The menu bar's height is added so that the content keeps its full 502 pixels: a bar of 24
    // gives a window 526 high.
    setFixedSize(ContentWidth, ContentHeight + menuBar()->sizeHint().height());
}

void wNotify::placeAreas() {
    // The pages get their place when the tab panel lays itself out.
    TabPanelContract->ensurePolished();
    // The event carries the same size as old and new. It changes nothing itself, but makes the tab
    // widget lay out its pages before mapTo asks where they are.
    QResizeEvent resize(TabPanelContract->size(), TabPanelContract->size());
    QCoreApplication::sendEvent(TabPanelContract, &resize);
    const QRect areaInWindow(47, 45, 513, 261);
    for (QPlainTextEdit *area : {taChange, taTermination}) {
        // The page's origin is measured in the content widget and taken off the wanted place. With
        // a page at (29, 36) the area goes to (18, 9) inside it, and so stands at (47, 45) in the
        // content.
        QWidget *page = area->parentWidget();
        const QPoint origin = page->mapTo(TabPanelContract->parentWidget(), QPoint(0, 0));
        area->setGeometry(areaInWindow.translated(-origin));
    }
}

void wNotify::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Showing can polish and lay out the tab widget anew and move the pages, so the areas are
    // placed again after the base handler.
    placeAreas();
}

void wNotify::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // A refused close leaves the window alive and registered. An accepted one gives up the
    // registration here, before WA_DeleteOnClose deletes the window.
    if (event->isAccepted())
        SingleWindow<wNotify>::release(this);
}

void wNotify::pbClose_Action() {
    close();
}

void wNotify::insertPlaceholder(const QString &placeholder) {
    // Index 0 is the change page because it was added first. Any other index means the termination
    // area, so a further tab would need its own case here.
    QPlainTextEdit *area = TabPanelContract->currentIndex() == 0 ? taChange : taTermination;
    // Through the area's cursor: the selection is replaced and the focus stays where it is.
    QTextCursor cursor = area->textCursor();
    // textCursor() returned a copy. The insertion changes the document at once, and with that
    // stores the text; setTextCursor then moves the visible cursor behind the inserted token.
    cursor.insertText(placeholder);
    area->setTextCursor(cursor);
}

void wNotify::taChange_Open() {
    // setPlainText also clears the undo history, so undo cannot go back beyond the loaded text.
    taChange->setPlainText(MailTemplate::editorText(Kind::Change));
}

void wNotify::taTermination_Open() {
    taTermination->setPlainText(MailTemplate::editorText(Kind::Termination));
}

void wNotify::taChange_TextChange() {
    // The whole text is handed over at each change, and an emptied area hands over an empty
    // string.
    MailTemplate::store(Kind::Change, taChange->toPlainText());
}

void wNotify::taTermination_TextChange() {
    MailTemplate::store(Kind::Termination, taTermination->toPlainText());
}
