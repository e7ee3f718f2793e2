/*
 * Shows the files of a panel one at a time in a single window that is made on demand. Each step
 * goes through showItem(), which clears what the last file left, asks the panel for the path,
 * reads the bytes within a limit and chooses one of the stacked pages. A PDF or picture that
 * cannot be shown falls back to the page with name and size. Keys reach handleKey() from the
 * window itself and, through the event filter, from the text page and the PDF viewer.
 */
#include "attachments/PreviewWindow.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "attachments/PdfViewModule.h"
#include "attachments/WindowAttachments.h"
#include "core/WebLinks.h"
#include "mainwindow/SingleWindow.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {
// The window deletes itself on close and the QPointer then turns null, so the next instance()
// makes a new one.
QPointer<PreviewWindow> &slot() {
    static QPointer<PreviewWindow> window;
    return window;
}
}  // namespace

PreviewWindow *PreviewWindow::instance() {
    if (!slot())
        slot() = new PreviewWindow;
    return slot();
}

PreviewWindow *PreviewWindow::existing() {
    return slot();
}

PreviewWindow::PreviewWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 800);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 4, 10, 4);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    // Plain text keeps a file name that contains tags from being rendered as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_position = new QLabel(bar);
    m_position->setObjectName(QStringLiteral("lbPosition"));
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_position);
    layout->addWidget(bar);

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    m_picture = new QLabel(m_pages);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // A label otherwise asks for at least its pixmap's size, and the window could not be made
    // smaller than the picture it shows.
    m_picture->setMinimumSize(1, 1);
    m_pages->addWidget(m_picture);

    m_text = new QPlainTextEdit(m_pages);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setReadOnly(true);
    m_pages->addWidget(m_text);

    m_other = new QWidget(m_pages);
    auto *otherLayout = new QVBoxLayout(m_other);
    otherLayout->addStretch();
    m_otherName = new QLabel(m_other);
    m_otherName->setObjectName(QStringLiteral("lbName"));
    m_otherName->setTextFormat(Qt::PlainText);
    m_otherName->setAlignment(Qt::AlignCenter);
    m_otherSize = new QLabel(m_other);
    m_otherSize->setObjectName(QStringLiteral("lbSize"));
    m_otherSize->setAlignment(Qt::AlignCenter);
    m_open = new QPushButton(Texts::mnemonicForm(LanguageModule::langOpenWithDefault()), m_other);
    m_open->setObjectName(QStringLiteral("pbOpen"));
    // Without focus the button cannot take Space, which closes the window.
    m_open->setFocusPolicy(Qt::NoFocus);
    otherLayout->addWidget(m_otherName);
    otherLayout->addWidget(m_otherSize);
    otherLayout->addWidget(m_open, 0, Qt::AlignCenter);
    otherLayout->addStretch();
    m_pages->addWidget(m_other);
    // Asks the panel for the path at the time of the click, so the button follows m_index and
    // needs no path of its own.
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (!m_panel)
            return;
        const QString path = m_panel->Event_previewItemAtIndex(m_index);
        if (!WindowAttachments::refusedApplication(path))
            Module1::OpenOwnFile(path);
    });

    m_missing = new QLabel(LanguageModule::langFileNotFound(), m_pages);
    m_missing->setObjectName(QStringLiteral("lbMissing"));
    m_missing->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_missing);

    // Keys come to the window, whichever page shows.
    m_text->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

// The window shares ownership of the panel, so the files stay available after the caller lets go
// of its pointer.
void PreviewWindow::showPanel(std::shared_ptr<MyPreviewPanel> panel) {
    m_panel = std::move(panel);
    showItem(0);
    showInFront(this);
    setFocus();
}

// Any index may be passed: it is clamped to the panel's files, so a step past either end loads the
// end item again. With 3 files, index 3 becomes 2 and the bar says "3 / 3".
void PreviewWindow::showItem(int index) {
    const int count = m_panel ? m_panel->Event_numberOfPreviewItems() : 0;
    dropPdf();
    m_image = QImage();
    m_picture->clear();
    m_text->clear();
    // Index -1 marks the empty state. Left and Right then come back here, as the count is still 0.
    if (count == 0) {
        m_index = -1;
        m_kind = MyPreviewPanel::Kind::Missing;
        m_position->setText(QStringLiteral("0 / 0"));
        m_title->clear();
        setWindowTitle(QString());
        m_pages->setCurrentWidget(m_missing);
        return;
    }
    m_index = qBound(0, index, count - 1);
    const QString path = m_panel->Event_previewItemAtIndex(m_index);
    const QString name = platform::shownFileName(QFileInfo(path).fileName());
    m_title->setText(name);
    setWindowTitle(name);
    m_position->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(count));
    m_kind = MyPreviewPanel::kindOf(path);
    // Pages and pictures read the file whole within the limit, text its first part; a larger
    // file shows by name and size.
    platform::FileBytes read;
    if (m_kind == MyPreviewPanel::Kind::Pdf || m_kind == MyPreviewPanel::Kind::Picture)
        read = platform::readRegularFile(path, MyPreviewPanel::FileLimit);
    else if (m_kind == MyPreviewPanel::Kind::Text)
        read = platform::readRegularFileHead(path, MyPreviewPanel::TextLimit);
    // A failed read changes the kind before a page is chosen: too large goes to name and size, any
    // other failure to "File not found".
    if (m_kind != MyPreviewPanel::Kind::Other && m_kind != MyPreviewPanel::Kind::Missing &&
        !read.ok())
        m_kind = read.outcome == platform::FileRead::TooLarge ? MyPreviewPanel::Kind::Other
                                                              : MyPreviewPanel::Kind::Missing;
    switch (m_kind) {
        case MyPreviewPanel::Kind::Pdf:
            // On success showPdf() has already brought its page to the front. Otherwise the module
            // is absent or gave no viewer, and the file shows by name and size.
            if (showPdf(read.bytes))
                return;
            m_kind = MyPreviewPanel::Kind::Other;
            break;
        case MyPreviewPanel::Kind::Picture: {
            // The buffer reads straight from read.bytes, which has to outlive the reader.
            QBuffer bytes(&read.bytes);
            bytes.open(QIODevice::ReadOnly);
            QImageReader reader(&bytes);
            // Applies the orientation stored in the picture, so a photo taken sideways shows
            // upright.
            reader.setAutoTransform(true);
            m_image = reader.read();
            if (!m_image.isNull()) {
                m_pages->setCurrentWidget(m_picture);
                showPicture();
                return;
            }
            m_kind = MyPreviewPanel::Kind::Other;
            break;
        }
        case MyPreviewPanel::Kind::Text: {
            // The text may be cut in the middle of a character. The decoder keeps an incomplete
            // sequence at the end to itself instead of showing a replacement character.
            QStringDecoder decode(QStringDecoder::Utf8);
            m_text->setPlainText(decode(read.bytes));
            m_pages->setCurrentWidget(m_text);
            return;
        }
        case MyPreviewPanel::Kind::Other:
        case MyPreviewPanel::Kind::Missing:
            break;
    }
    if (m_kind == MyPreviewPanel::Kind::Missing) {
        m_pages->setCurrentWidget(m_missing);
        return;
    }
    m_otherName->setText(name);
    // The size is asked from the file system, since a file of this kind may not have been read at
    // all.
    m_otherSize->setText(QLocale().formattedDataSize(platform::pathStatus(path).size));
    m_pages->setCurrentWidget(m_other);
}

// Makes a new viewer for these bytes and expects dropPdf() to have removed the last one. Returns
// false with the current page unchanged when there is no viewer.
bool PreviewWindow::showPdf(const QByteArray &pdf) {
    CreatePdfViewFunction *create = PdfViewModule::createFunction();
    m_pdfView = create ? create(pdf, m_pages) : nullptr;
    if (!m_pdfView)
        return false;
    m_pdfView->installEventFilter(this);
    m_pages->addWidget(m_pdfView);
    m_pages->setCurrentWidget(m_pdfView);
    return true;
}

void PreviewWindow::dropPdf() {
    if (!m_pdfView)
        return;
    // A key on the viewer itself may step away from it: it goes once that key is handled.
    m_pages->removeWidget(m_pdfView);
    m_pdfView->hide();
    m_pdfView->setParent(nullptr);
    m_pdfView->deleteLater();
    // Cleared at once, although the viewer lives a little longer, so that showPdf() can store the
    // next one.
    m_pdfView = nullptr;
}

// Only shrinks, never enlarges, and starts from the full image each time so that repeated resizing
// does not blur it. In a room of 720 by 760, a picture of 1440 by 1000 shows at 720 by 500, and
// one of 300 by 200 keeps its size.
void PreviewWindow::showPicture() {
    if (m_image.isNull())
        return;
    const QSize room = m_pages->size();
    const QImage shown = m_image.width() > room.width() || m_image.height() > room.height()
                             ? m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : m_image;
    m_picture->setPixmap(QPixmap::fromImage(shown));
}

void PreviewWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_kind == MyPreviewPanel::Kind::Picture)
        showPicture();
}

// Returns true for a key that is used up here; the callers pass on the others.
bool PreviewWindow::handleKey(int key) {
    switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Left:
            showItem(m_index - 1);
            return true;
        case Qt::Key_Right:
            showItem(m_index + 1);
            return true;
        default:
            return false;
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent *event) {
    if (!handleKey(event->key()))
        QWidget::keyPressEvent(event);
}

// Returning true keeps the text page or viewer from also scrolling or moving its cursor on these
// keys.
bool PreviewWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress &&
        handleKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}
