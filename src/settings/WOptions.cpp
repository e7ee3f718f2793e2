/*
 * Edits the global print settings in PrintingModule through a small dialog, writing each edit
 * straight to those globals. instance() builds the dialog, stores it in slot() and then calls
 * Open(), which loads the globals into the controls once their signals are connected. A dropped
 * picture goes from LogoCanvas to cvLogo_DropObject(), which asks about an existing custom logo
 * and hands the decoded image to takeLogo(). That method shows the picture, writes it to disk and
 * puts the old one back if the write fails.
 */
#include "settings/WOptions.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "controls/FileTypes.h"
#include "core/Dialogs.h"
#include "core/Logo.h"
#include "core/Module1.h"
#include "core/media/ProjectMedia.h"
#include "settings/wLogoExists.h"
#include "texts/Texts.h"

namespace {

// A QPointer turns null by itself when the dialog is deleted, so after a close instance() builds a
// new one and existing() returns null.
QPointer<WOptions> &slot() {
    static QPointer<WOptions> dialog;
    return dialog;
}

// The drop canvas: paints the current logo and hands drops to the dialog.
class LogoCanvas : public QWidget {
public:
    LogoCanvas(WOptions *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog) {
        setAcceptDrops(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const QImage &logo = PrintingModule::CurrentLogo();
        if (logo.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // LogoFit() gets the canvas size and the picture size and gives the target rectangle; the
        // whole picture is the source.
        painter.drawImage(PrintingModule::LogoFit(QSizeF(size()), QSizeF(logo.size())), logo,
                          QRectF(logo.rect()));
    }
    // Any local file or picture: the decoding decides, so a file that is no picture still gets
    // its message.
    void dragEnterEvent(QDragEnterEvent *event) override {
        const QMimeData *data = event->mimeData();
        // Only the first URL counts, here as in cvLogo_DropObject(): a web link in first place
        // refuses the drag unless the data also carries a picture.
        const bool file =
            data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile();
        if (data->hasImage() || file)
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override {
        event->acceptProposedAction();
        m_dialog->cvLogo_DropObject(event->mimeData());
    }

private:
    WOptions *m_dialog;
};

}  // namespace

// An open dialog is returned as it is: the parent is ignored and the globals are not read again.
// The pointer is stored before Open() runs, so a lookup during loading finds this dialog instead
// of making a second one.
WOptions *WOptions::instance(QWidget *parent) {
    if (!slot()) {
        slot() = new WOptions(parent);
        slot()->Open();
    }
    return slot();
}

WOptions *WOptions::existing() {
    return slot();
}

WOptions::WOptions(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WOptions"));
    setWindowTitle(LanguageModule::langWindowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent there is no window to block, so the dialog then blocks the whole
    // application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(453, 225);
    setMinimumSize(64, 64);

    const auto label = [this](const char *name, const QString &text, QRect geometry) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(geometry);
        return l;
    };
    const auto box = [this](const char *name, const QString &text, QRect geometry) {
        auto *b = new QCheckBox(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        return b;
    };

    m_lbTitle = label("lbTitle", PrintingLanguage::langTitel(), {20, 14, 263, 20});
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("TextFieldPageTitel"));
    m_title->setGeometry(20, 37, 263, 22);
    m_lbSubtitle = label("lbSubtitle", PrintingLanguage::langSubTitel(), {20, 71, 263, 20});
    m_subtitle = new QLineEdit(this);
    m_subtitle->setObjectName(QStringLiteral("TextFieldPageSubTitel"));
    m_subtitle->setGeometry(20, 93, 263, 22);
    m_cbPrintFooter = box("cbPrintFooter", PrintingLanguage::langFooter(), {20, 129, 263, 20});
    m_cbPrintDefaultLogo =
        box("cbPrintDefaultLogo", PrintingLanguage::langPrintDefaultLogo(), {20, 162, 263, 20});
    m_pbClose = new QPushButton(PrintingLanguage::langClose(), this);
    m_pbClose->setObjectName(QStringLiteral("pbClose"));
    m_pbClose->setGeometry(180, 195, 103, 20);
    // Push buttons in a QDialog are auto-default, so Enter in a title field would press Close and
    // end the dialog; with both switches off it does not.
    m_pbClose->setAutoDefault(false);
    m_pbClose->setDefault(false);
    m_cbPrintLogo = box("cbPrintLogo", PrintingLanguage::langNoLogo(), {303, 11, 130, 20});

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Rectangle1"));
    m_frame->setGeometry(303, 35, 130, 130);
    m_frame->setStyleSheet(
        QStringLiteral("QFrame#Rectangle1 { background: white; border: 1px solid black; }"));
    // The canvas is a child of the frame, so hiding the frame hides it too. At 1,1 with 128 by 128
    // it leaves the one-pixel border of the 130 by 130 frame uncovered.
    m_cvLogo = new LogoCanvas(this, m_frame);
    m_cvLogo->setObjectName(QStringLiteral("cvLogo"));
    m_cvLogo->setGeometry(1, 1, 128, 128);

    m_lbDrop = label("lbDrop", PrintingLanguage::langDropLogo(), {305, 163, 128, 20});
    QFont small = m_lbDrop->font();
    small.setPointSize(10);
    m_lbDrop->setFont(small);
    m_lbDrop->setAlignment(Qt::AlignCenter);

    // Connected before instance() calls Open(), so the values Open() sets run through these
    // handlers just as a user's edits do.
    connect(m_pbClose, &QPushButton::clicked, this, &WOptions::pbClose_Action);
    connect(m_title, &QLineEdit::textChanged, this,
            [](const QString &text) { PrintingModule::PageTitel = text; });
    connect(m_subtitle, &QLineEdit::textChanged, this,
            [](const QString &text) { PrintingModule::PageSubTitel = text; });
    connect(m_cbPrintLogo, &QCheckBox::toggled, this, &WOptions::cbPrintLogo_Action);
    connect(m_cbPrintFooter, &QCheckBox::toggled, this,
            [](bool value) { PrintingModule::PrintFooter = value; });
    connect(m_cbPrintDefaultLogo, &QCheckBox::toggled, this, &WOptions::cbPrintDefaultLogo_Action);
}

// Setting a box to a state it does not have yet fires its handler: with UseDefaultLogo true,
// cbPrintDefaultLogo_Action() also loads the default picture. With it false the new box is
// unchecked already, nothing fires and LogoPicture stays as it was.
void WOptions::Open() {
    m_title->setText(PrintingModule::PageTitel);
    m_subtitle->setText(PrintingModule::PageSubTitel);
    m_cbPrintLogo->setChecked(PrintingModule::PrintLogo);
    m_cbPrintFooter->setChecked(PrintingModule::PrintFooter);
    m_cbPrintDefaultLogo->setChecked(PrintingModule::UseDefaultLogo);
    // The box's toggle is quiet when it stays unchecked; the area follows the setting anyway.
    showLogoArea(PrintingModule::PrintLogo);
}

void WOptions::keyPressEvent(QKeyEvent *event) {
    // The dialog has no cancel: Escape does nothing (the close box still closes).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WOptions::pbClose_Action() {
    PrintingModule::PageTitel = m_title->text();
    PrintingModule::PageSubTitel = m_subtitle->text();
    accept();
}

// The box that switches logo printing is left out, since it must stay reachable to bring the area
// back.
void WOptions::showLogoArea(bool visible) {
    m_frame->setVisible(visible);
    m_lbDrop->setVisible(visible);
    m_cbPrintDefaultLogo->setVisible(visible);
}

void WOptions::cbPrintLogo_Action(bool value) {
    showLogoArea(value);
    PrintingModule::PrintLogo = value;
}

void WOptions::cbPrintDefaultLogo_Action(bool value) {
    PrintingModule::UseDefaultLogo = value;
    if (value) {
        PrintingModule::LogoPicture = Pactilo1024();
        m_cvLogo->update();
    } else {
        // Looks for the custom logo before the canvas is painted; repaint() paints at once, while
        // update() waits for the event loop.
        PrintingModule::Check4CustomLogo();
        m_cvLogo->repaint();
    }
}

// False means "go ahead": either there is no custom logo file or the user agreed to replace it.
bool WOptions::CheckCustomLogoExists() {
    PrintingModule::CustomLogo = QStringLiteral("CustomLogo.png");
    if (!QFileInfo::exists(PrintingModule::CustomLogoPath()))
        return false;
    // Only Yes overwrites; the close box and Escape keep the logo.
    wLogoExists::OverwriteAnswer = true;
    wLogoExists question;
    // The result code of exec() is not used; the answer comes back through the static, which stays
    // true unless Yes is pressed.
    question.exec();
    return wLogoExists::OverwriteAnswer;
}

bool WOptions::SaveCustomLogo(const QImage &picture) {
    PrintingModule::CustomLogo = QStringLiteral("CustomLogo.png");
    // The path is fetched for the error message; WriteCustomLogo() is not given it.
    const QString path = PrintingModule::CustomLogoPath();
    QString error;
    if (PrintingModule::WriteCustomLogo(picture, &error))
        return true;
    Dialogs::showMessage(LanguageModule::langCannotWriteFile() + QLatin1Char('\n') + path +
                         QLatin1Char('\n') + error);
    return false;
}

bool WOptions::takeLogo(const QImage &dropped) {
    // The reports print what the file holds.
    const QImage picture = PrintingModule::LogoSized(dropped);
    // Kept as a copy, so the old logo survives the assignment below and can be put back; QImage
    // shares its pixels, which makes the copy cheap.
    const QImage before = PrintingModule::CurrentLogo();
    PrintingModule::LogoPicture = picture;
    m_cvLogo->update();
    if (!SaveCustomLogo(picture)) {
        PrintingModule::LogoPicture = before;
        m_cvLogo->update();
        return false;
    }
    // Unchecking runs cbPrintDefaultLogo_Action(false) and with it Check4CustomLogo(), so it has
    // to wait until the new file is written. If the box was off already, nothing fires and the
    // picture set above stays.
    m_cbPrintDefaultLogo->setChecked(false);
    return true;
}

// The question comes once per drop, before anything is decoded. Data with both a picture and a
// local file goes through both steps, so the file, handled last, ends up as the logo when it can
// be read and written.
void WOptions::cvLogo_DropObject(const QMimeData *data) {
    if (!data || CheckCustomLogoExists())
        return;
    if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        // A failed write has shown its message already; returning keeps the file step from adding
        // a second one. A null picture just moves on to the file.
        if (!picture.isNull() && !takeLogo(picture))
            return;
    }
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile()) {
        const QString path = data->urls().constFirst().toLocalFile();
        QString refusal;
        const QImage picture = PictureFileTypes::ReadDroppedPicture(path, &refusal);
        if (!picture.isNull()) {
            takeLogo(picture);
        } else {
            Dialogs::showMessage(refusal);
            m_cvLogo->update();
        }
    }
}
