/*
 * Gives chart windows their common ground: a canvas with the page popup on top, paging of long
 * charts, the background menu and saving. openWithTitle claims the title, restores the window and
 * makes the first drawing; after that a resize, a page choice or a save command calls the
 * subclass's MakeChart. showRows takes the rows and either draws them or fills the popup and has
 * pmSelektor_Change call MakeChart again for one page. Limit carries the chosen page between these
 * calls. m_last keeps the drawn model, which save encodes, so drawing has to come before saving.
 */
#include "prices/ChartWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include "controls/Appearance.h"
#include "controls/FileTypes.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/WebLinks.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowState.h"
#include "platform/Database.h"
#include "platform/SaveFile.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// Titles whose frame a chart window keeps; a second window of the same title keeps none.
QSet<QString> &heldTitles() {
    // One set for all chart windows: openWithTitle adds a title, an accepted close removes it. A
    // second window of the same title leaves its m_heldTitle empty, so closing it does not release
    // the title the first still holds.
    static QSet<QString> titles;
    return titles;
}

// word is both the format name that save looks up and the end of the menu item's name. type is a
// function because it is called only in save, after FileTypesGM::init().
struct SaveKind {
    const char *word;
    FileType *(*type)();
    const char *suffix;
};
// Each row gets a menu command. A new word must also be known to chart::formatFromWord, or save
// gives up on it.
const SaveKind SaveKinds[] = {
    {"BMP", &FileTypesGM::ImageXBmp, "bmp"}, {"GIF", &FileTypesGM::ImageGif, "gif"},
    {"JPG", &FileTypesGM::Jpeg, "jpg"},      {"PNG", &FileTypesGM::Png, "png"},
    {"PDF", &FileTypesGM::Pdf, "pdf"},       {"SVG", &FileTypesGM::SVG, "svg"},
};

}  // namespace

QString chartFileName(const QString &name) {
    QString out = name;
    for (QChar &c : out) {
        if (c == QLatin1Char('/') || c.isNull())
            c = QLatin1Char('-');
    }
    // Runs after the replacement and takes every leading dot: "../A" becomes "..-A" and then "-A".
    // A name of dots alone ends up empty.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out;
}

void ChartCanvas::setPicture(const QImage &picture) {
    m_picture = picture;
    ++m_drawings;
    update();
}

void ChartCanvas::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Drawn unscaled from the top left: until a resize has been followed by a new drawing, the old
    // picture stays in place with white beyond it.
    if (!m_picture.isNull())
        p.drawImage(QPointF(0, 0), m_picture);
}

ChartWindow::ChartWindow(const QString &name, const QString &layoutTitle) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(name);
    setWindowTitle(layoutTitle);
    MainMenuBar::attach(this);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_canvas = new ChartCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Canvas"));
    setCentralWidget(m_canvas);

    // Frame, label and popup are children of the canvas, so they lie over the chart. The popup has
    // the frame's geometry and is created later, which puts it on top.
    m_frame = new QFrame(m_canvas);
    m_frame->setObjectName(QStringLiteral("Rectangle1"));
    m_frame->setGeometry(20, 9, 116, 20);
    m_frame->setStyleSheet(
        QStringLiteral("QFrame#Rectangle1 { background: #666666; border: 1px solid #000000; }"));
    Rectangle1_Open();

    m_label = new QLabel(LanguageModule::langSelectDataSeries(), m_canvas);
    m_label->setObjectName(QStringLiteral("lbSelektor"));
    m_label->setGeometry(148, 9, 258, 20);
    m_label->setStyleSheet(QStringLiteral("color: #141414;"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->hide();

    m_pages = new QComboBox(m_canvas);
    m_pages->setObjectName(QStringLiteral("pmSelektor"));
    m_pages->setGeometry(20, 9, 116, 20);
    m_pages->hide();
    connect(m_pages, &QComboBox::currentIndexChanged, this, &ChartWindow::pmSelektor_Change);

    setTabOrder(m_label, m_pages);

    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setObjectName(QStringLiteral("ResizeTimer"));
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(0);
    // A new width can change the bars per page, so paging starts over: GetBarCount sets Limit back
    // to all rows before the redraw.
    connect(m_resizeTimer, &QTimer::timeout, this, [this] {
        GetBarCount();
        MakeChart(false, QString());
    });

    bindSaveCommands();
    // The menu bar's height is added so that the canvas itself gets ChartHeight. m_opened is still
    // false, so this resize starts no redraw.
    resize(ChartWidth, ChartHeight + menuBar()->sizeHint().height());
}

void ChartWindow::bindSaveCommands() {
    for (const SaveKind &kind : SaveKinds) {
        const QString word = QLatin1String(kind.word);
        // Gives "MnuVectorFormatPDF" for PDF and "MnuPixelFormatPNG" for PNG.
        const QString item = (word == QLatin1String("PDF") || word == QLatin1String("SVG")
                                  ? QStringLiteral("MnuVectorFormat")
                                  : QStringLiteral("MnuPixelFormat")) +
                             word;
        MainMenuBar::bindWindowHandler(this, item, [this, word] { return MakeChart(true, word); });
    }
}

void ChartWindow::Rectangle1_Open() {
    m_frame->setVisible(isDarkMode(this));
}

// Separate from the constructor because MakeChart is the subclass's and cannot be called while
// this base is being built. The frame is restored before GetBarCount, which reads the window's
// width.
void ChartWindow::openWithTitle(const QString &title) {
    setWindowTitle(title);
    if (!heldTitles().contains(title)) {
        heldTitles().insert(title);
        m_heldTitle = title;
        WindowState::restore(this, title);
        WindowState::autosave(this, title);
    }
    AppCommands::AppendWindowMenuEntry(this, title);
    m_opened = true;
    GetBarCount();
    MakeChart(false, QString());
    // The drawing is done: the resizes of showing the window need no second one.
    m_resizeTimer->stop();
}

void ChartWindow::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // A refused close leaves the window open, so it keeps its title and its menu entry.
    if (!event->isAccepted())
        return;
    AppCommands::CloseThisWindow(this);
    if (!m_heldTitle.isEmpty()) {
        heldTitles().remove(m_heldTitle);
        m_heldTitle.clear();
    }
    closing();
}

void ChartWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // Every size change redraws, maximising included; many in one turn draw once.
    if (m_opened)
        m_resizeTimer->start();
}

// Paging

void ChartWindow::GetBarCount() {
    // A width of 999 gives 5 bars, 1000 gives 10 and 1300 gives 15.
    const int w = width();
    AnzahlBars = w < 1000 ? 5 : w < 1300 ? 10 : 15;
    m_pages->hide();
    m_label->hide();
    m_frame->hide();
    Limit = QStringLiteral("-1");
}

// Splits the rows into entries of "offset,count": 12 rows at 5 bars give "0,5", "5,5" and "10,2".
// The step is at least 1, since a step of 0 would never reach count.
void ChartWindow::MakeLimitSelector(int count) {
    const int b = std::max(1, AnzahlBars);
    QStringList pages;
    for (int o = 0; o < count; o += b)
        pages.append(QString(QString::number(o) + QLatin1Char(',') +
                             QString::number(std::min(b, count - o))));
    {
        // Refilling a combo box changes its index; unblocked, that would call pmSelektor_Change
        // and draw in the middle of the filling.
        const QSignalBlocker blocker(m_pages);
        m_pages->clear();
        m_pages->addItems(pages);
        m_pages->setCurrentIndex(-1);
    }
    m_pages->show();
    m_label->show();
    m_frame->show();
}

// The entry's text is itself the new Limit. An index below 0 means no choice and keeps the old
// one.
void ChartWindow::pmSelektor_Change() {
    if (m_pages->currentIndex() < 0)
        return;
    Limit = m_pages->currentText();
    MakeChart(false, QString());
}

// "5,5" gives (5, 5). Text without exactly two valid numbers, a negative offset or a count of 0
// falls back to (-1).
QVariantList ChartWindow::limitValues() const {
    const QStringList parts = Limit.split(QLatin1Char(','));
    if (parts.size() == 2) {
        bool okOffset = false;
        bool okCount = false;
        const qint64 offset = parts.at(0).toLongLong(&okOffset);
        const qint64 count = parts.at(1).toLongLong(&okCount);
        if (okOffset && okCount && offset >= 0 && count > 0)
            return {offset, count};
    }
    return {qint64(-1)};
}

// Derived from limitValues so that placeholders and bound values agree in number: "10,2" gives
// "LIMIT ?,?" with 10 as offset and 2 as count.
QString ChartWindow::limitClause() const {
    return limitValues().size() == 2 ? QStringLiteral("LIMIT ?,?") : QStringLiteral("LIMIT ?");
}

// More rows than AnzahlBars are not drawn here: the popup is filled and MakeChart runs again for
// the first page. A page holds no more than AnzahlBars rows, so with such a page this function
// draws instead of paging again. The inner call does not save; that is left to the outer one.
bool ChartWindow::showRows(int count, const QList<double> &values, const QStringList &labels,
                           const QString &title, bool saving, const QString &format,
                           const QString &suggestedName, bool &saved) {
    saved = true;
    if (AnzahlBars < count) {
        MakeLimitSelector(count);
        {
            // Blocked because pmSelektor_Change is called directly below; the signal would draw
            // the first page twice.
            const QSignalBlocker blocker(m_pages);
            m_pages->setCurrentIndex(0);
        }
        pmSelektor_Change();
        m_pages->show();
        m_frame->show();
        // A save goes on with the first page that was just drawn.
        if (saving)
            saved = save(format, suggestedName);
        return true;
    }
    // Drawn even when only a save was asked for, since save writes m_last.
    draw(values, labels, title);
    if (saving)
        saved = save(format, suggestedName);
    return false;
}

void ChartWindow::showDatabaseError() {
    const platform::Database &db = Module1::db();
    Dialogs::showMessage(Module1::ReadFailureText(
        db, QStringLiteral("Error on database show contracts history: ") + db.errorMessage()));
}

// Drawing and saving

void ChartWindow::draw(const QList<double> &values, const QStringList &labels,
                       const QString &title) {
    // A window not shown yet has placed no canvas: its layout does it now.
    if (layout())
        layout()->activate();
    chart::BarChartModel model;
    model.size = m_canvas->size();
    if (model.size.isEmpty())
        model.size = QSize(ChartWidth, ChartHeight);
    model.title = title;
    model.values = values;
    model.labels = labels;
    model.background = Module1::GfxBackColor;
    model.currency = Module1::DefaultCurrency;
    model.axisTitle =
        LanguageModule::langBeitrag() + QStringLiteral(" in ") + Module1::DefaultCurrency;
    // Copied before titleLeft is set, so a saved file leaves no gap for the label. With the label
    // at 148 and a text 100 wide, the title on view starts at 148 + 100 + 12 = 260. isHidden()
    // also answers rightly in a window not shown yet, where isVisible() would be false.
    m_last = model;
    // On view the title makes way for the page popup's label; files show no popup.
    if (!m_label->isHidden())
        model.titleLeft =
            m_label->x() + m_label->fontMetrics().horizontalAdvance(m_label->text()) + TitleGap;
    m_canvas->setPicture(chart::render(model, m_canvas->devicePixelRatioF()));
}

// True when the file was written or the dialog cancelled. An unknown format word gives false
// without a message; a failed encoding or writing gives false after one.
bool ChartWindow::save(const QString &format, const QString &suggestedName) {
    const SaveKind *kind = nullptr;
    for (const SaveKind &k : SaveKinds) {
        if (format == QLatin1String(k.word)) {
            kind = &k;
            break;
        }
    }
    chart::Format chartFormat = chart::Format::PNG;
    if (!kind || !chart::formatFromWord(format, chartFormat))
        return false;
    FileTypesGM::init();
    Dialogs::FileRequest request;
    request.kind = Dialogs::FileRequest::Kind::Save;
    request.title = LanguageModule::langSaveGfxAs();
    request.prompt = LanguageModule::langSelectFile();
    // A chart in any format, PDF too, goes where the last chart went.
    request.start = chartFileName(suggestedName);
    request.saves = Dialogs::SaveKind::Chart;
    request.nameFilters = {FileTypeRegistry::NameFilter(kind->type()->toString())};
    request.defaultSuffix = QLatin1String(kind->suffix);
    const QString path = Dialogs::chooseFile(request);
    if (path.isEmpty())
        return true;  // cancelled: nothing written, nothing failed

    QByteArray bytes;
    QString reason;
    // The chart is encoded in memory first, and a failure there skips the writing, so the chosen
    // file is not touched. Either step leaves its cause in reason.
    if (!chart::encode(m_last, chartFormat, bytes, &reason) ||
        !platform::writeWholeFile(path, bytes, &reason)) {
        Dialogs::showMessage(LanguageModule::langChartNotSaved() + QDir::toNativeSeparators(path) +
                             QStringLiteral(": ") + reason);
        return false;
    }
    if (Module1::LaunchAfterSaving)
        Module1::OpenOwnFile(path);
    return true;
}

// Background menu

QMenu *ChartWindow::ConstructContextualMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Serves as a heading and carries no data, so choosing it selects no colour.
    menu->addAction(LanguageModule::langSelectBGColor());
    menu->addSeparator();
    const std::pair<QString, const char *> colours[] = {
        {LanguageModule::langGreen(), "Green"},
        {LanguageModule::langBlue(), "Blue"},
        {LanguageModule::langGrey(), "Grey"},
        {LanguageModule::langWhite(), "White"},
    };
    // The fixed English word travels as data, so the choice does not depend on the language of the
    // text shown.
    for (const auto &[text, tag] : colours)
        menu->addAction(Texts::mnemonicForm(text))->setData(QString::fromLatin1(tag));
    return menu;
}

// Only the four known words change the colour, which is shared by all chart windows. The redraw
// follows in any case.
void ChartWindow::ContextualMenuAction(QAction *item) {
    const QString tag = item ? item->data().toString() : QString();
    for (const char *word : {"Green", "Blue", "Grey", "White"}) {
        if (tag == QLatin1String(word)) {
            Module1::GfxBackColor = tag;
            break;
        }
    }
    backgroundChosen();
}

void ChartWindow::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = ConstructContextualMenu();
    if (QAction *chosen = menu->exec(event->globalPos()))
        ContextualMenuAction(chosen);
    // Closing deletes the menu, and the chosen action belongs to it, so this comes last. exec()
    // returns null when nothing was chosen.
    menu->close();
}
