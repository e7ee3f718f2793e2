/*
 * Builds the preview windows for printing contracts and drives their cycle of building, showing
 * and exporting a report. A constant Variant places the controls of each window, and the derived
 * classes supply the job and the titles. Open follows construction and sets the titles; the first
 * build then starts at the first paint or the start tick, whichever comes first. Each build copies
 * settings into the job, and ReportDone brings back a document or an error that the display, zoom
 * and output handlers read. Titles pass to the report through PrintingModule's fields, which all
 * previews share.
 */
#include "reports/ReportPreviewWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEnterEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "contracts/ContMenu.h"
#include "controls/Appearance.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/Logo.h"
#include "core/Module1.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "reports/ReportJob.h"
#include "reports/ReportPrinting.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {
// The start period gathers requests that come close together into one build; the done period is
// the beat at which the page display is refreshed.
constexpr int StartPeriod = 100;
constexpr int DonePeriod = 1000;
// Qt tells no end of a resize: a pause this long counts as one.
constexpr int ResizedPause = 150;
// Smallest size of the message panel; buildForm widens or heightens it when the text needs more
// room.
constexpr QSize MessageSize(224, 83);
}  // namespace

// PictureCanvas

PictureCanvas::PictureCanvas(const QPixmap &picture, const QPixmap &hover, QWidget *parent)
    : QLabel(parent), m_picture(picture), m_hover(hover) {
    setPixmap(m_picture);
    // Without a focus policy a click on a picture leaves the keyboard focus on the control that
    // had it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureCanvas::mousePressEvent(QMouseEvent *event) {
    // The signal goes out on the press, not on the release. Ignoring the event afterwards lets Qt
    // pass the press on to the parent widget.
    Q_EMIT MouseDown();
    event->ignore();
}

void PictureCanvas::enterEvent(QEnterEvent *event) {
    // The zoom pictures are created with a null hover pixmap; setting that would blank the label,
    // so they keep their normal picture.
    if (!m_hover.isNull())
        setPixmap(m_hover);
    QLabel::enterEvent(event);
}

void PictureCanvas::leaveEvent(QEvent *event) {
    setPixmap(m_picture);
    QLabel::leaveEvent(event);
}

// Titles

namespace reports {

// The subtitle is optional on purpose: for all contracts it stays unset and the caller leaves the
// stored one alone, while for visible contracts it is set even when empty, which clears a subtitle
// from an earlier filter. With both filters on, the partner part comes first and the person part
// follows after a comma; with one filter on there is no comma.
ListTitles listPreviewTitles(const ListTitleInput &input) {
    const QString print = PrintingLanguage::langPrint() + QStringLiteral(": ");
    ListTitles titles;
    if (!input.visibleOnly) {
        titles.windowTitle = print + LanguageModule::langVertragAlle();
        titles.pageTitle = LanguageModule::langVertragAlle();
        return titles;
    }
    titles.windowTitle = print + LanguageModule::langVertragVisible();
    titles.pageTitle = LanguageModule::langKategorie() + QStringLiteral(": ") + input.category;
    QString sub;
    if (input.partnerSet)
        sub = LanguageModule::langVertragspartner() + QStringLiteral(": ") + input.partnerName;
    if (input.personSet) {
        if (!sub.isEmpty())
            sub += QStringLiteral(", ");
        sub += LanguageModule::langPerson() + QStringLiteral(": ") + input.person;
    }
    titles.subTitle = sub;
    return titles;
}

// Without a main window or its menu the two filter flags keep the defaults of the struct. The
// names are copied either way, but listPreviewTitles reads them only when the matching flag is
// set.
ListTitleInput currentListTitleInput() {
    ListTitleInput input;
    input.visibleOnly = PrintingModule::PrintVisibleItems;
    input.category = Module1::FilterKategorie;
    if (Window2 *main = Window2::existing(); main && main->ContMenu1()) {
        // The popups' rows tell whether a filter is on, whatever a partner or person is named.
        input.partnerSet = main->ContMenu1()->partnerFilterSet();
        input.personSet = main->ContMenu1()->personFilterSet();
    }
    input.partnerName = Module1::FilterVPartner;
    input.person = Module1::FilterVPerson;
    return input;
}

// The slider counts in steps of two percent: 50 gives "100%", 75 gives "150%" and the top value
// 200 gives "400%". Slider1_ValueChanged divides by 50 for the scale, so the two must change
// together.
QString zoomLabel(int value) {
    return QString::number(2 * value) + QStringLiteral("%");
}

}  // namespace reports

// ReportPreviewWindow

ReportPreviewWindow::ReportPreviewWindow(const Variant &variant, ReportJob *job)
    : m_variant(variant) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(variant.name));
    setWindowTitle(LanguageModule::langWindowTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint);
    MainMenuBar::attach(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    setCentralWidget(m_content);
    // The content gets the variant's size before buildForm runs, because the rectangles used there
    // are measured against that size.
    m_content->resize(variant.size);

    // The job must be set before buildForm, which connects to its ReportDone signal. As a child of
    // the window it is deleted with it.
    Thread1 = job;
    Thread1->setParent(this);
    Thread1->setObjectName(QStringLiteral("Thread1"));
    buildForm();

    // The variant's sizes are for the content alone, so the menu bar's height is added on top: a
    // minimum height of 64 with a bar of 22 makes 86.
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setMinimumSize(variant.minimum.width(), variant.minimum.height() + bar);
    setMaximumSize(32000, 32000);
    resize(variant.size.width(), variant.size.height() + bar);
    applyLabelColours();
}

void ReportPreviewWindow::buildForm() {
    using A = AnchorLayout::Anchor;
    const Variant &v = m_variant;
    const QSize size = v.size;
    auto *anchors = new AnchorLayout(m_content);
    QList<QWidget *> focusOrder;

    ctlViewer = new reportkit::ReportViewer(m_content);
    ctlViewer->setObjectName(QStringLiteral("ctlViewer"));
    // The viewer leaves 20 at each side, 54 above and 52 below, so a content of 959 x 750 gives it
    // 919 x 644.
    anchors->add(ctlViewer, QRect(20, 54, size.width() - 40, size.height() - 106), A::All);
    ctlViewer->setVisible(false);
    // ctlViewer_Open: the viewer's own bars are the window's.
    vScroll = ctlViewer->verticalScrollBar();
    vScroll->setObjectName(QStringLiteral("vScroll"));
    hScroll = ctlViewer->horizontalScrollBar();
    hScroll->setObjectName(QStringLiteral("hScroll"));

    chkShowGrid = new QCheckBox(PrintingLanguage::langShowGrid(), m_content);
    chkShowGrid->setObjectName(QStringLiteral("chkShowGrid"));
    anchors->add(chkShowGrid, QRect(20, v.gridTop, 254, 20), A::Left | A::Bottom);
    chkShowGrid->setVisible(v.gridShown);

    pbSaveHTML = new QPushButton(PrintingLanguage::langSaveHTML(), m_content);
    pbSaveHTML->setObjectName(QStringLiteral("pbSaveHTML"));
    anchors->add(pbSaveHTML, QRect(v.htmlLeft, v.bottomTop, 123, 20), A::Right | A::Bottom);

    tmrStartReport = new QTimer(this);
    tmrStartReport->setObjectName(QStringLiteral("tmrStartReport"));
    tmrStartReport->setSingleShot(true);
    tmrStartReport->setInterval(StartPeriod);
    tmrReportDone = new QTimer(this);
    tmrReportDone->setObjectName(QStringLiteral("tmrReportDone"));
    tmrReportDone->setSingleShot(true);
    tmrReportDone->setInterval(DonePeriod);
    tmrResized = new QTimer(this);
    tmrResized->setObjectName(QStringLiteral("tmrResized"));
    tmrResized->setSingleShot(true);
    tmrResized->setInterval(ResizedPause);

    cvsMessage = new QWidget(m_content);
    cvsMessage->setObjectName(QStringLiteral("cvsMessage"));
    ProgressWheel1 = new QProgressBar(cvsMessage);
    ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    // An equal minimum and maximum of 0 makes Qt show a busy indicator instead of a percentage, as
    // the job reports no progress here.
    ProgressWheel1->setRange(0, 0);
    ProgressWheel1->setTextVisible(false);
    // The differences turn positions given in the content into positions inside the panel, whose
    // origin is (259, -125): the wheel lands at (95, 10).
    ProgressWheel1->setGeometry(354 - 259, -115 + 125, 32, 32);
    Label2 = new QLabel(PrintingLanguage::langGeneratingReport(), cvsMessage);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignCenter);
    QFont big = Label2->font();
    big.setPointSize(16);
    big.setBold(true);
    Label2->setFont(big);
    // The panel widens to its message where the desktop's font or the language needs it: cut at
    // both ends, the message tells nothing.
    const QFontMetrics metrics(big);
    // A text 230 wide with an average character of 10 widens the panel from 224 to 240. A font 26
    // high adds 6 to the height, giving 89, so the label, which starts at 57 and is now 26 high,
    // still ends within the panel.
    const QSize panel(std::max(MessageSize.width(),
                               metrics.horizontalAdvance(PrintingLanguage::langGeneratingReport()) +
                                   metrics.averageCharWidth()),
                      MessageSize.height() + std::max(0, metrics.height() - 20));
    cvsMessage->resize(panel);
    // The panel starts above the top edge of the content, out of sight, until
    // tmrStartReport_Action moves it to the middle.
    anchors->add(cvsMessage, QRect(QPoint(259, -125), panel), A::Left | A::Top);
    // The wheel moves by half of the added width and so keeps its place relative to the panel's
    // middle.
    ProgressWheel1->move(ProgressWheel1->x() + (panel.width() - MessageSize.width()) / 2,
                         ProgressWheel1->y());
    Label2->setGeometry(0, -68 + 125, panel.width(), std::max(20, metrics.height()));

    Canvas1 = new QWidget(m_content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    anchors->add(Canvas1, QRect(v.canvasLeft, 4, 305, 38), A::Top | A::Right);
    // Positions in the variant are those of the content, while children of Canvas1 need them
    // relative to its corner: with canvasLeft at 466, a left of 586 and a top of 16 become (120,
    // 12).
    const auto inCanvas = [&](int left, int top) { return QPoint(left - v.canvasLeft, top - 4); };
    Slider1 = new QSlider(Qt::Horizontal, Canvas1);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, 200);
    Slider1->setValue(50);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(20);
    Slider1->setTracking(true);
    Slider1->setTickPosition(QSlider::NoTicks);
    const int zoomMinusLeft = v.kind == Kind::Detail ? 426 : 563;
    const int sliderLeft = v.kind == Kind::Detail ? 450 : 586;
    const int zoomPlusLeft = v.kind == Kind::Detail ? 559 : 696;
    const int captionLeft = v.kind == Kind::Detail ? 337 : 473;
    Slider1->setGeometry(QRect(inCanvas(sliderLeft, 16), QSize(100, 23)));
    LabelScaleCaption = new QLabel(PrintingLanguage::langScale(), Canvas1);
    LabelScaleCaption->setObjectName(v.kind == Kind::Detail ? QStringLiteral("Label3")
                                                            : QStringLiteral("Label1"));
    LabelScaleCaption->setTextFormat(Qt::PlainText);
    LabelScaleCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelScaleCaption->setGeometry(QRect(inCanvas(captionLeft, v.scaleLabelTop), QSize(80, 20)));
    LabelScale = new QLabel(QStringLiteral("100%"), Canvas1);
    LabelScale->setObjectName(QStringLiteral("LabelScale"));
    LabelScale->setTextFormat(Qt::PlainText);
    LabelScale->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelScale->setGeometry(QRect(inCanvas(v.labelScale.left(), v.labelScale.top()),
                                  v.labelScale.size()));
    // The zoom pictures sit either directly in the content, with anchors of their own, or inside
    // Canvas1, where they move along with it. The parent decides which coordinates apply, so the
    // two cases must not be mixed.
    const auto makeZoom = [&](const QPixmap &picture, const char *name, int left) {
        QWidget *parent = v.zoomInWindow ? m_content : Canvas1;
        auto *canvas = new PictureCanvas(picture, QPixmap(), parent);
        canvas->setObjectName(QString::fromLatin1(name));
        if (v.zoomInWindow)
            anchors->add(canvas, QRect(left, 17, 16, 16), A::Left | A::Top);
        else
            canvas->setGeometry(QRect(inCanvas(left, 17), QSize(16, 16)));
        return canvas;
    };
    if (!v.zoomInWindow) {
        cvZoomMinus = makeZoom(ZoomMinus16(), "cvZoomMinus", zoomMinusLeft);
        cvZoomPlus = makeZoom(ZoomPlus16(), "cvZoomPlus", zoomPlusLeft);
    }

    PushButton1 = new QPushButton(PrintingLanguage::langOptions(), m_content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    anchors->add(PushButton1, QRect(v.optionsLeft, 13, 131, 20), A::Top | A::Right);
    PushButton2 = new QPushButton(PrintingLanguage::langRefresh(), m_content);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    anchors->add(PushButton2, QRect(v.refreshLeft, v.bottomTop, 123, 20), A::Right | A::Bottom);
    PushButtonPrint = new QPushButton(PrintingLanguage::langPrint(), m_content);
    PushButtonPrint->setObjectName(QStringLiteral("PushButtonPrint"));
    anchors->add(PushButtonPrint, QRect(v.printLeft, v.bottomTop, v.printWidth, 20),
                 A::Right | A::Bottom);

    // Other kinds leave pmSort null, and later code tests the pointer instead of the kind. The box
    // is placed below the content's bottom edge and hidden; pmSort_Open replaces these entries
    // when the window opens.
    if (v.kind == Kind::Overview) {
        pmSort = new QComboBox(m_content);
        pmSort->setObjectName(QStringLiteral("pmSort"));
        pmSort->addItems(LanguageModule::langPMSort().split(QLatin1Char('\n')));
        pmSort->setCurrentIndex(0);
        anchors->add(pmSort, QRect(301, size.height() + 30, 238, 20), A::Right | A::Bottom);
        pmSort->setVisible(false);
    }

    stPage = new QLabel(QStringLiteral("x/y"), m_content);
    stPage->setObjectName(QStringLiteral("stPage"));
    stPage->setTextFormat(Qt::PlainText);
    stPage->setAlignment(Qt::AlignCenter);
    anchors->add(stPage, QRect(84, 13, 74, 20), A::Left | A::Top);
    stPage->clear();  // stPage_Open

    const auto makePage = [&](const QPixmap &picture, const QPixmap &hover, const char *name,
                              int left) {
        auto *canvas = new PictureCanvas(picture, hover, m_content);
        canvas->setObjectName(QString::fromLatin1(name));
        anchors->add(canvas, QRect(left, 13, 27, 27), A::Left | A::Top);
        return canvas;
    };
    cvShowFirst = makePage(BBL_27(), IBBL_27(), "cvShowFirst", 20);
    cvShowLast = makePage(FFR_27(), iFFR_27(), "cvShowLast", 206);
    cvShowNext = makePage(FWR_27(), iFWR_27(), "cvShowNext", 164);
    cvShowPrev = makePage(BWL_27(), iBWL_27(), "cvShowPrev", 60);

    btnSavePDF = new QPushButton(mStrings::Save_PDF(), m_content);
    btnSavePDF->setObjectName(QStringLiteral("btnSavePDF"));
    anchors->add(btnSavePDF, QRect(v.pdfLeft, v.bottomTop, 123, 20), A::Right | A::Bottom);
    CheckBoxFitPage = new QCheckBox(LanguageModule::langFitPage(), m_content);
    CheckBoxFitPage->setObjectName(QStringLiteral("CheckBoxFitPage"));
    anchors->add(CheckBoxFitPage, QRect(20, v.fitTop, 227, 20), A::Left | A::Right | A::Bottom);

    if (v.zoomInWindow) {
        // Created last, over every other member.
        cvZoomMinus = makeZoom(ZoomMinus16(), "cvZoomMinus", zoomMinusLeft);
        cvZoomPlus = makeZoom(ZoomPlus16(), "cvZoomPlus", zoomPlusLeft);
    }

    // Keyboard focus as the window reads: the slider and Options along the top, then the bottom
    // from the left, the two boxes above each other before the buttons where the fit box shares
    // the buttons' row, else after them.
    for (QPushButton *button : {pbSaveHTML, PushButton1, PushButton2, PushButtonPrint, btnSavePDF})
        button->setAutoDefault(false);
    // The fit box counts as part of the button row when its top lies above the row's bottom edge,
    // the buttons being 20 high. The answer decides only its place in the tab order.
    const bool fitInButtonRow = v.fitTop < v.bottomTop + 20;
    focusOrder << Slider1 << PushButton1 << chkShowGrid;
    if (fitInButtonRow)
        focusOrder << CheckBoxFitPage;
    focusOrder << PushButton2 << btnSavePDF << pbSaveHTML << PushButtonPrint;
    if (!fitInButtonRow)
        focusOrder << CheckBoxFitPage;
    if (pmSort)
        focusOrder << pmSort;
    // Qt chains the tab order pair by pair, so each call must start from the widget that ended the
    // one before; hence the list is complete before the loop.
    for (int i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);

    // Handlers after the initial values.
    connect(tmrStartReport, &QTimer::timeout, this, &ReportPreviewWindow::tmrStartReport_Action);
    connect(tmrReportDone, &QTimer::timeout, this, &ReportPreviewWindow::tmrReportDone_Action);
    connect(tmrResized, &QTimer::timeout, this, &ReportPreviewWindow::Event_Resized);
    connect(Thread1, &ReportJob::ReportDone, this,
            [this](ReportJob *, std::shared_ptr<const reportkit::Document> document,
                   const QString &error) { Thread1_ReportDone(std::move(document), error); });
    // The clicked signal comes from the user's action and not from setChecked, so setting the box
    // in code starts no build.
    connect(chkShowGrid, &QCheckBox::clicked, this, [this] { arm(tmrStartReport); });
    connect(pbSaveHTML, &QPushButton::clicked, this, &ReportPreviewWindow::pbSaveHTML_Action);
    connect(btnSavePDF, &QPushButton::clicked, this, &ReportPreviewWindow::btnSavePDF_Action);
    connect(PushButton1, &QPushButton::clicked, this, &ReportPreviewWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &ReportPreviewWindow::PushButton2_Action);
    connect(PushButtonPrint, &QPushButton::clicked, this,
            &ReportPreviewWindow::PushButtonPrint_Action);
    connect(Slider1, &QSlider::valueChanged, this, &ReportPreviewWindow::Slider1_ValueChanged);
    connect(cvZoomMinus, &PictureCanvas::MouseDown, this,
            &ReportPreviewWindow::cvZoomMinus_MouseDown);
    connect(cvZoomPlus, &PictureCanvas::MouseDown, this, &ReportPreviewWindow::cvZoomPlus_MouseDown);
    // The page handlers call DisplayPage themselves, so the page number follows at once instead of
    // at the next done tick. Pages count from 0 in the viewer.
    connect(cvShowFirst, &PictureCanvas::MouseDown, this, [this] {
        ctlViewer->setCurrentPage(0);
        DisplayPage();
    });
    connect(cvShowLast, &PictureCanvas::MouseDown, this, [this] {
        // The last page is worked out from the page count, which is meaningful only once a
        // document is there.
        if (ctlViewer->Document())
            ctlViewer->setCurrentPage(ctlViewer->PageCount() - 1);
        DisplayPage();
    });
    connect(cvShowNext, &PictureCanvas::MouseDown, this, [this] {
        ctlViewer->NextPage();
        DisplayPage();
    });
    connect(cvShowPrev, &PictureCanvas::MouseDown, this, [this] {
        ctlViewer->PreviousPage();
        DisplayPage();
    });
    connect(CheckBoxFitPage, &QCheckBox::clicked, this,
            &ReportPreviewWindow::CheckBoxFitPage_Action);
    if (pmSort)
        connect(pmSort, &QComboBox::activated, this, [] { /* pmSort_Change: no effect */ });

    // The start timer is the fallback for the first build if no paint comes before it; paintEvent
    // may run it sooner. The done timer starts here too and then rearms itself, so the page
    // display follows scrolling in the viewer.
    tmrStartReport->start();
    tmrReportDone->start();
}

// In dark mode the labels take the text colour of the window, otherwise plain black. The colour is
// read from the window and not from the label, so repeated calls after theme changes don't build
// on an earlier result.
void ReportPreviewWindow::applyLabelColours() {
    const bool dark = isDarkMode(this);
    for (QLabel *label : {stPage, Label2, LabelScaleCaption, LabelScale}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         dark ? this->palette().color(QPalette::WindowText) : QColor(Qt::black));
        label->setPalette(palette);
    }
}

void ReportPreviewWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // A palette change can arrive before buildForm has made the labels. Of the four that
    // applyLabelColours touches, stPage is created last, so once it exists the others do too; keep
    // that order.
    if (event->type() == QEvent::PaletteChange && stPage)
        applyLabelColours();
}

// A timer already running is left alone, so further requests join the pending build and can't push
// it back. A plain start would begin the interval again each time.
void ReportPreviewWindow::arm(QTimer *timer) {
    if (!timer->isActive())
        timer->start();
}

// To be called once the derived window is fully constructed, since openTitles belongs to it. The
// title is kept at the start because openTitles changes it, and restoring and saving the window's
// place must use the same key. The menu entry comes after openTitles so that it carries the final
// title.
void ReportPreviewWindow::Open() {
    const QString creationTitle = windowTitle();
    bool placed = false;
    if (m_variant.frameKey) {
        placed = WindowState::restore(this, creationTitle);
        WindowState::autosave(this, creationTitle);
    }
    if (!placed) {
        // Centred over the window in front, else on the screen.
        const QWidget *front = QApplication::activeWindow();
        const QRect over = front ? front->frameGeometry()
                                 : (screen() ? screen()->availableGeometry() : QRect());
        placeCentred(this, over);
    }
    if (m_variant.kind == Kind::List)
        Module1::winPrintAppContractsVisible = true;
    // A scale of 1.0 matches the slider's initial value of 50 and the label's "100%".
    ctlViewer->setScale(1.0);
    Module1::GetCurrentCountry();
    PrintingModule::Check4CustomLogo();
    openTitles();
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
    // Only the overview kind creates pmSort, and only winPrintAllContractsDetails uses that
    // variant, which is what makes this cast valid.
    if (pmSort)
        static_cast<winPrintAllContractsDetails *>(this)->pmSort_Open();
}

void ReportPreviewWindow::closeEvent(QCloseEvent *event) {
    // The base class decides first whether the window may close. A refused close changes nothing
    // here, and m_closed lets the rest run once even if a second close event follows. It also
    // makes Thread1_ReportDone drop a result that arrives late.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    m_closed = true;
    tmrStartReport->stop();
    tmrReportDone->stop();
    AppCommands::CloseThisWindow(this);
    releaseInstance();
}

void ReportPreviewWindow::paintEvent(QPaintEvent *event) {
    QMainWindow::paintEvent(event);
    // Once the window is on the screen its message can be seen: the opening run need not wait
    // out the start period.
    if (m_builds == 0 && tmrStartReport->isActive())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Several paints can queue several calls, and the timer may fire before they run,
                // so the condition is tested again and only one starts the first build. The call
                // is queued because tmrStartReport_Action repaints the window, which must not
                // happen inside a paint event.
                if (m_builds == 0 && tmrStartReport->isActive())
                    tmrStartReport_Action();
            },
            Qt::QueuedConnection);
}

void ReportPreviewWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // Each resize begins the pause again, so Event_Resized runs once, 150 ms after the last one,
    // and not for each step of a drag.
    tmrResized->start();
}

// The run

void ReportPreviewWindow::tmrStartReport_Action() {
    // Reached from the timer or early from paintEvent; stopping the timer keeps the early call
    // from being followed by a second build.
    tmrStartReport->stop();
    ctlViewer->setVisible(false);
    // With the old error cleared, the done tick may show the viewer again and toldNoReport no
    // longer reports the earlier failure. The wheel is shown again further down because a failure
    // hides it.
    m_error.clear();
    Label2->setText(PrintingLanguage::langGeneratingReport());
    Label2->setToolTip(QString());
    ProgressWheel1->setVisible(true);
    // Centred in the content area below the menu bar, truncated to whole points.
    cvsMessage->move(int((m_content->width() - cvsMessage->width()) / 2.0),
                     int((m_content->height() - cvsMessage->height()) / 2.0));
    cvsMessage->setVisible(true);
    cvsMessage->raise();
    // A queued build would run before a posted paint.
    cvsMessage->repaint();
    repaint();
    CreateReport();
}

void ReportPreviewWindow::CreateReport() {
    // The count ends paintEvent's shortcut after the first build. The job then gets its settings,
    // grid choice and database before Run, so a change made in the window since the last build
    // takes effect here.
    ++m_builds;
    Thread1->settings = reports::ReportSettings::current();
    Thread1->bShowGrid = chkShowGrid->isChecked();
    Thread1->db = Module1::MyDB;
    Thread1->Run();
}

void ReportPreviewWindow::Thread1_ReportDone(std::shared_ptr<const reportkit::Document> document,
                                             const QString &error) {
    if (m_closed)
        return;
    // The viewer takes the result even on failure, so it doesn't go on holding the document of an
    // earlier build. The error is stored before tmrReportDone_Action runs, since that method
    // decides by it whether the viewer or the message is shown.
    ctlViewer->setDocument(std::move(document));
    m_error = error;
    if (!error.isEmpty()) {
        // The failure stands in place of the progress message until the next run.
        const QString line = error.simplified();
        Label2->setText(Label2->fontMetrics().elidedText(line, Qt::ElideRight, Label2->width()));
        Label2->setToolTip(error);
        ProgressWheel1->setVisible(false);
    }
    // A document shows once it is here, not at the next tick; the ticks go on from now.
    tmrReportDone_Action();
    // The whole of a failure, a damaged file's way back among it, does not fit the message line.
    if (!error.isEmpty())
        Dialogs::showMessage(error);
}

// True means that the failure has been shown and the caller must stop. False doesn't promise a
// document: before the first result there is neither a document nor an error, and the caller goes
// on.
bool ReportPreviewWindow::toldNoReport() const {
    if (ctlViewer->Document() || m_error.isEmpty())
        return false;
    Dialogs::showMessage(m_error);
    return true;
}

void ReportPreviewWindow::tmrReportDone_Action() {
    tmrReportDone->stop();
    // After a failure the message panel stays in front and the viewer hidden, however many ticks
    // pass, until the next start clears the error.
    if (m_error.isEmpty()) {
        ctlViewer->setVisible(true);
        cvsMessage->setVisible(false);
    }
    // The timer is single-shot and is started again here, so a call from Thread1_ReportDone moves
    // the next tick to a full second later.
    tmrReportDone->start();
    DisplayPage();
}

void ReportPreviewWindow::DisplayPage() {
    if (!ctlViewer->Document()) {
        stPage->setText(QStringLiteral("0"));
        return;
    }
    // The viewer counts from 0 and the display from 1: the first of twelve pages reads "1/12".
    stPage->setText(QString::number(ctlViewer->CurrentPage() + 1) + QStringLiteral("/") +
                    QString::number(ctlViewer->PageCount()));
}

// Zoom and fit

void ReportPreviewWindow::Slider1_ValueChanged() {
    // Runs for drags, zoom clicks and the value set by fitPage alike, so viewer and label follow
    // the slider whichever way it moves.
    const int value = Slider1->value();
    ctlViewer->setScale(value / 50.0);
    LabelScale->setText(reports::zoomLabel(value));
}

void ReportPreviewWindow::cvZoomMinus_MouseDown() {
    // The test keeps a step from going below 0: from 5 a click leads to 0, from 4 it does nothing.
    // Each step of 5 is ten percent.
    if (Slider1->value() >= 5)
        Slider1->setValue(Slider1->value() - 5);
}

void ReportPreviewWindow::cvZoomPlus_MouseDown() {
    // Clicks step up from values of 95 or less, so they end at 100, or "200%"; the slider itself
    // reaches further.
    if (Slider1->value() <= 95)
        Slider1->setValue(Slider1->value() + 5);
}

void ReportPreviewWindow::fitPage() {
    // Without a document or a current page there is nothing to measure, and the scale stays as it
    // was.
    const std::shared_ptr<const reportkit::Document> document = ctlViewer->Document();
    if (!document || !document->Page(ctlViewer->CurrentPage()))
        return;
    // A viewer without area has nothing to fit into.
    if (ctlViewer->width() <= 0 || ctlViewer->height() <= 0)
        return;
    if (!ctlViewer->SetScaleFitPage())
        return;
    // The fitted scale is cut down to a whole slider step: 0.77 gives 38.5 and so 38, which sets
    // the viewer to 0.76 and the label to "76%". Cutting instead of rounding up keeps the page
    // within the viewer. The clamp holds fitted scales above 4 at the slider's end.
    const int value = std::clamp(int(ctlViewer->Scale() * 50), 0, 200);
    // Only a real change moves the viewer to the slider's scale; else it keeps the fitted one.
    Slider1->setValue(value);
}

void ReportPreviewWindow::CheckBoxFitPage_Action() {
    // ReportCreated holds the state of the fit box, which Event_Resized reads to decide whether to
    // fit again. Unticking returns to the slider's scale, and as fitPage moved the slider too,
    // that is near the fitted size and not the zoom from before.
    ReportCreated = CheckBoxFitPage->isChecked();
    if (ReportCreated)
        fitPage();
    else
        ctlViewer->setScale(Slider1->value() / 50.0);
}

void ReportPreviewWindow::Event_Resized() {
    if (ReportCreated)
        fitPage();
}

// Output

void ReportPreviewWindow::PushButtonPrint_Action() {
    // Stops after a failed build, where there is no document to print and the user is told the
    // reason instead.
    if (toldNoReport())
        return;
    reports::printReport(ctlViewer->Document());
}

void ReportPreviewWindow::PushButton1_Action() {
    reports::printDialogs().pageOptions(this);
    // The build is requested whatever was chosen in the options, as no result is looked at;
    // CreateReport reads the current settings when the tick comes.
    arm(tmrStartReport);
}

void ReportPreviewWindow::PushButton2_Action() {
    // Titles are refreshed before the timer is armed, so they are in place when the build begins.
    refreshTitles();
    arm(tmrStartReport);
}

void ReportPreviewWindow::btnSavePDF_Action() {
    if (toldNoReport())
        return;
    // Passes a function rather than the document, so the one fetched is the one the viewer holds
    // at the moment of the call, even after a rebuild in between.
    reports::saveReportPdf([this] { return ctlViewer->Document(); }, this);
}

void ReportPreviewWindow::pbSaveHTML_Action() {
    if (toldNoReport())
        return;
    reports::saveReportHtml([this] { return ctlViewer->Document(); },
                            [this] { return ctlViewer->CurrentPage(); });
}

// The four previews

namespace {
QString printTitle(const QString &end) {
    return PrintingLanguage::langAppName() + QStringLiteral(" - ") + PrintingLanguage::langPrint() +
           QStringLiteral(": ") + end;
}

using V = ReportPreviewWindow::Variant;
using K = ReportPreviewWindow::Kind;
// The values are positional and follow the order of Variant's fields. A field inserted in the
// middle shifts everything behind it, so all four variants must be changed together.
const V DetailVariant{K::Detail, "winPrintVertragDetail", {810, 1000}, {700, 64}, 330, 13,
                      QRect(586, 13, 42, 20), false, 958, 235, 379, 524, 667, 123, 659, 958,
                      1020, false, true};
const V ListVariant{K::List, "winPrintAllContracts", {959, 750}, {720, 64}, 466, 13,
                    QRect(722, 14, 42, 20), false, 708, 382, 529, 673, 816, 123, 808, 726,
                    702, true, true};
const V OverviewVariant{K::Overview, "winPrintAllContractsDetails", {959, 750}, {720, 64}, 466,
                        14, QRect(722, 14, 42, 20), true, 708, 387, 537, 684, 829, 110, 808, 726,
                        702, true, false};
const V CostVariant{K::Cost, "winPrintAllContractsReport", {959, 750}, {720, 64}, 466, 14,
                    QRect(722, 16, 42, 18), false, 708, 388, 531, 673, 816, 123, 808, 728,
                    702, true, true};
}  // namespace

// The job is created without a parent; the base constructor makes it a child of the window, which
// then owns it. The other previews do the same.
winPrintVertragDetail::winPrintVertragDetail()
    : ReportPreview(DetailVariant, new ReportThreadContractDetail(nullptr)) {}

void winPrintVertragDetail::openTitles() {
    PrintingModule::PageSubTitel = LanguageModule::langVertragAlle();
    setWindowTitle(printTitle(LanguageModule::langVertragDetails()));
}

winPrintAllContracts::winPrintAllContracts()
    : ReportPreview(ListVariant, new ReportThreadContractsAll(nullptr)) {}

void winPrintAllContracts::openTitles() {
    UpdateTitelAndSubTitle();
}

void winPrintAllContracts::UpdateTitelAndSubTitle() {
    // The page title is always replaced, the subtitle only if one was made: an empty one clears
    // the old text, an unset one leaves it.
    const reports::ListTitles titles = reports::listPreviewTitles(reports::currentListTitleInput());
    setWindowTitle(titles.windowTitle);
    PrintingModule::PageTitel = titles.pageTitle;
    if (titles.subTitle)
        PrintingModule::PageSubTitel = *titles.subTitle;
}

void winPrintAllContracts::closeEvent(QCloseEvent *event) {
    // Open sets the flag for this kind of window; it is cleared only after the base class has
    // accepted the close, so a refused close leaves it set.
    ReportPreviewWindow::closeEvent(event);
    if (event->isAccepted())
        Module1::winPrintAppContractsVisible = false;
}

winPrintAllContractsDetails::winPrintAllContractsDetails()
    : ReportPreview(OverviewVariant, new ReportThreadContractsAll(nullptr)) {}

void winPrintAllContractsDetails::openTitles() {
    // PrintVisibleItems chooses between the title for all contracts and the one for visible
    // contracts, where the page title names the category in the filter.
    if (!PrintingModule::PrintVisibleItems) {
        setWindowTitle(printTitle(LanguageModule::langVertragAlle()));
        PrintingModule::PageTitel = LanguageModule::langVertragAlle();
    } else {
        setWindowTitle(printTitle(LanguageModule::langVertragVisible()));
        PrintingModule::PageTitel =
            LanguageModule::langKategorie() + QStringLiteral(": ") + Module1::FilterKategorie;
    }
}

void winPrintAllContractsDetails::pmSort_Open() {
    // Clearing and filling would change the current index and send signals; the blocker keeps the
    // box silent until this method returns. Clearing first also means that a repeated call doesn't
    // double the entries. The first entry is the prompt, so index 0 means that no sorting is
    // chosen.
    const QSignalBlocker quiet(pmSort);
    pmSort->clear();
    pmSort->addItems({LanguageModule::langSelectSorting(), LanguageModule::langVertrag(),
                      LanguageModule::langVertragNr(), LanguageModule::langKategorie(),
                      LanguageModule::langVertragspartner(), LanguageModule::langVertragsPerson(),
                      LanguageModule::langKundenNR(), LanguageModule::langBeginn(),
                      LanguageModule::langKuendigungAm(), LanguageModule::langAutoVerlaengerung(),
                      LanguageModule::langBeitrag(), LanguageModule::langSelbstbeteiligung(),
                      LanguageModule::langZahlungsweise()});
    pmSort->setCurrentIndex(0);
}

winPrintAllContractsReport::winPrintAllContractsReport()
    : ReportPreview(CostVariant, new ReportThreadContractsReport(nullptr)) {}

void winPrintAllContractsReport::openTitles() {
    setWindowTitle(printTitle(LanguageModule::langVertragAlle()));
    PrintingModule::PageTitel = LanguageModule::langVertragAlle();
}
