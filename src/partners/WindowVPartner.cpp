/*
 * Lists the partners of the contract database and edits the chosen one. GetAllVPartner reads the
 * table into records that the list model keeps as row tags; selecting a row makes its record
 * Module1::CurrentVPartner and fills the controls from it. Text travels back when a field is left
 * (leaveSave) or the mouse leaves the notes (Save), and the record then stores itself.
 * ContentsChanged marks an edit not yet stored, while Module1::DataLoaded, false during a load,
 * holds back the handlers that would save or load. Adding, copying and deleting read the list
 * anew, which drops the selection, so rows are found again by id.
 */
#include "partners/WindowVPartner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QToolButton>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/Appearance.h"
#include "controls/Canvas.h"
#include "controls/InfoStrip.h"
#include "controls/SmallSplitter.h"
#include "controls/SpellHighlighter.h"
#include "controls/SystemBeep.h"
#include "controls/VariableListBox.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "core/WebLinks.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/WindowToolbar.h"
#include "platform/Database.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

constexpr int RowHeight = 22;

// The desktop's font in every attribute, so that a control in a group box does not take the
// box's caption size.
QFont desktopFont() {
    QFont font = QApplication::font();
    // Qt lets a child take from its parent each font attribute not marked as set. With all of them
    // marked nothing is taken over, so the 10 points given to a group box stay with its caption.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

// Empty text when no database object exists, so the error paths can append it without a check of
// their own.
QString connectionError() {
    return Module1::MyDB ? Module1::MyDB->errorMessage() : QString();
}

// Run after each stored change to the partners (save, add, copy, delete), so that the contract
// form offers the same names as this window. Without a main window or its contract form there is
// nothing to refill.
void refillPartnerPopup() {
    if (Window2 *main = Window2::existing(); main && main->ContDetails1())
        main->ContDetails1()->UpdateVPartnerList();
}

// The reading counterpart of fill(): line edits and plain text areas are the two kinds of control
// a partner record is bound to. Another kind of widget, or null, gives an empty string.
QString textOf(const QWidget *control) {
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (const auto *area = qobject_cast<const QPlainTextEdit *>(control))
        return area->toPlainText();
    return {};
}

// A web address as the link icon opens it: unchanged with its scheme, else as http.
QUrl webAddress(const QString &text) {
    const bool hasScheme = text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return QUrl(hasScheme ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
}

// Serves both mail icons, the partner's and the agent's. An empty field is ignored without a
// sound; a text that makes no valid mail URL gets a beep, and no mail program is called.
void openMail(const QString &address) {
    if (address.isEmpty())
        return;
    const QUrl url = SupportMail::mailtoUrl(address);
    if (!url.isValid()) {
        SystemBeep::beep();
        return;
    }
    SupportMail::openMailUrl(url);
}

}  // namespace

// The list

int VPartnerListModel::rowCount(const QModelIndex &parent) const {
    // A flat table: Qt asks for the children of each row too, and a valid parent has to answer 0,
    // or the rows would seem to nest.
    return parent.isValid() ? 0 : int(m_names.size());
}

int VPartnerListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant VPartnerListModel::data(const QModelIndex &index, int role) const {
    // The bound check matters because a view may still ask with an index from before the list
    // became shorter.
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_names.at(index.row());
    // The text colour alternates with the row, matching the two row backgrounds set in
    // buildControls: row 0 is nearly white, row 1 yellow, row 2 nearly white again.
    if (role == Qt::ForegroundRole)  // ARListBoxVPartner_CellTextPaint
        return QColor(index.row() % 2 == 0 ? 0xFFFEFE : 0xFEDA09);
    return {};
}

// Both lists must have the same length and order, since row n shows names[n] and stands for
// tags[n]. The reset makes the view's selection model drop its selection without emitting
// selectionChanged, so ARListBoxVPartner_Change does not run and a caller that wants a row
// selected has to select it again.
void VPartnerListModel::setRows(QStringList names, QList<std::shared_ptr<VPartner>> tags) {
    beginResetModel();
    m_names = std::move(names);
    m_tags = std::move(tags);
    endResetModel();
}

// Exchanges the record behind a row. No dataChanged is needed because data() never reads the tags;
// the visible name changes through setCellText alone.
void VPartnerListModel::setRowTag(int row, std::shared_ptr<VPartner> tag) {
    if (row >= 0 && row < m_tags.size())
        m_tags[row] = std::move(tag);
}

// Changes the visible name only and leaves the record in the row's tag alone. A row outside the
// list is ignored, so -1 for "nothing selected" does no harm.
void VPartnerListModel::setCellText(int row, const QString &text) {
    if (row < 0 || row >= m_names.size())
        return;
    m_names[row] = text;
    Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::DisplayRole});
}

// The window

WindowVPartner::WindowVPartner() {
    QWidget *content = setUpWindowFrame(this, QStringLiteral("WindowVPartner"),
                                        LanguageModule::langVertragspartner(),
                                        QSize{ContentWidth, ContentHeight}, {64, 600});
    // Has to come before GetAllVPartner below, which puts its rows into the m_rows model created
    // in here.
    buildControls(content);

    ToolbarVPartner1 = new ToolbarVPartner(this);
    ToolbarVPartner1->setObjectName(QStringLiteral("ToolbarVPartner1"));
    addToolBar(ToolbarVPartner1);
    // Toolbar clicks leave the focus in its field, so a copy carries the typed text.
    for (QToolButton *button : ToolbarVPartner1->findChildren<QToolButton *>())
        button->setFocusPolicy(Qt::NoFocus);
    connect(ToolbarVPartner1, &ToolbarVPartner::Action, this,
            [this](ToolbarVPartner *, QAction *item) { ToolbarVPartner1_Action(item); });
    // ToolbarVPartner1_Open: the pictures of the appearance at this moment.
    const bool dark = isDarkAppearance();
    ToolbarVPartner1->tbContractorAdd->setIcon(QIcon(dark ? PeoplesAdd_w32() : PeoplesAdd32()));
    ToolbarVPartner1->tbContractorCopy->setIcon(QIcon(dark ? PeoplesCopy_w32() : PeoplesCopy32()));
    ToolbarVPartner1->tbContractorDelete->setIcon(
        QIcon(dark ? PeoplesDelete_w32() : PeoplesDelete32()));

    // ARListBoxVPartner_Open: the list is filled before the window opens.
    GetAllVPartner();

    // A main window's size includes its menu bar and tool bar, so their preferred heights are
    // added for the content to keep its full ContentHeight.
    resize(ContentWidth,
           ContentHeight + menuBar()->sizeHint().height() + ToolbarVPartner1->sizeHint().height());
}

// Builds the controls at fixed window coordinates and hands them to one AnchorLayout per
// container, which keeps them at the named edges when the window is resized. It also wires the
// handlers: leaving a control saves, selecting a row loads.
void WindowVPartner::buildControls(QWidget *content) {
    auto *anchors = new AnchorLayout(content);

    const auto label = [](QWidget *parent, AnchorLayout *layout, const QString &name,
                          const QString &text, const QRect &at, bool right, int pointSize) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // A pointSize of 0 keeps the inherited font; the agent block passes 11 because its group
        // box is set to 10 points for the caption.
        if (pointSize > 0) {
            QFont f = l->font();
            f.setPointSize(pointSize);
            l->setFont(f);
        }
        layout->add(l, at, A::Left | A::Top);
        return l;
    };
    // Every field made here saves itself through leaveSave when the focus leaves it. A control
    // created without this helper, as tfName and taNotes are, needs its LostFocus set by hand.
    const auto field = [this](QWidget *parent, AnchorLayout *layout, const QString &name,
                              const QRect &at, A::Anchors anchor) {
        auto *f = new PartnerField(parent);
        f->setObjectName(name);
        f->MyWin = this;
        layout->add(f, at, anchor);
        f->LostFocus = [this, f] { leaveSave(f); };
        return f;
    };
    const auto icon = [](QWidget *parent, AnchorLayout *layout, const QString &name,
                         const QPixmap &picture, const QString &help, const QRect &at) {
        auto *c = new Canvas(parent);
        c->setObjectName(name);
        c->Backdrop = picture;
        c->setToolTip(help);
        // Without focus of its own the icon leaves the cursor in the field being edited, so a
        // click on it does not count as leaving that field. The icon handlers therefore read the
        // text from the control, not from the record.
        c->setFocusPolicy(Qt::NoFocus);
        c->setCursor(Qt::PointingHandCursor);
        layout->add(c, at, A::Left | A::Top);
        return c;
    };

    SmallSplitter1 = new SmallSplitter(content);
    SmallSplitter1->setObjectName(QStringLiteral("SmallSplitter1"));
    SmallSplitter1->setFocusPolicy(Qt::NoFocus);
    // Placed directly instead of through the AnchorLayout. It stands in the gap between the list
    // panel, which ends at x = 217, and the blocks, which begin at x = 242.
    SmallSplitter1->setGeometry(222, 0, 8, 591);
    SmallSplitter1->TopLeftMargin = 0;
    SmallSplitter1->BottomRightMargin = 0;

    cvInfoLine = new InfoStrip(content);
    cvInfoLine->setObjectName(QStringLiteral("cvInfoLine"));
    anchors->add(cvInfoLine, QRect(0, 591, 790, InfoStrip::Height), A::Left | A::Right | A::Bottom);
    auto *stripAnchors = new AnchorLayout(cvInfoLine);
    InfoLine =
        cvInfoLine->addLabel(QStringLiteral("InfoLine"), {}, Qt::AlignLeft | Qt::AlignVCenter);
    {
        QFont f = InfoLine->font();
        f.setPointSize(10);
        InfoLine->setFont(f);
    }
    // The strip begins at window y = 591, so a label meant for 595 stands 4 pixels below the
    // strip's top.
    stripAnchors->add(InfoLine, QRect(10, 595 - 591, 760, 20), A::Left | A::Right | A::Bottom);

    // The address block; its children stand at window coordinates less its origin (243, 14).
    CanvasDetails = new QWidget(content);
    CanvasDetails->setObjectName(QStringLiteral("CanvasDetails"));
    anchors->add(CanvasDetails, QRect(243, 14, 527, 232), A::Left | A::Top | A::Right);
    auto *details = new AnchorLayout(CanvasDetails);
    // Turns window coordinates into those of the block. tfURL at (364, 207) becomes (364 - 243,
    // 207 - 14) = (121, 193). The two numbers must stay equal to the origin given to CanvasDetails
    // above.
    const auto inDetails = [](int x, int y, int w, int h) { return QRect(x - 243, y - 14, w, h); };
    const A::Anchors ltr = A::Left | A::Top | A::Right;
    const A::Anchors lt = A::Left | A::Top;
    tfURL =
        field(CanvasDetails, details, QStringLiteral("tfURL"), inDetails(364, 207, 405, 22), ltr);
    tfMail =
        field(CanvasDetails, details, QStringLiteral("tfMail"), inDetails(364, 175, 405, 22), ltr);
    tfFax =
        field(CanvasDetails, details, QStringLiteral("tfFax"), inDetails(614, 142, 156, 22), ltr);
    tfPhone =
        field(CanvasDetails, details, QStringLiteral("tfPhone"), inDetails(364, 142, 160, 22), lt);
    lbOrt = label(CanvasDetails, details, QStringLiteral("lbOrt"), LanguageModule::langOrt(),
                  inDetails(448, 81, 74, 20), true, 0);
    tfOrt =
        field(CanvasDetails, details, QStringLiteral("tfOrt"), inDetails(534, 78, 236, 22), ltr);
    lbPLZ = label(CanvasDetails, details, QStringLiteral("lbPLZ"), LanguageModule::langPLZ(),
                  inDetails(243, 81, 110, 20), false, 0);
    tfPLZ = field(CanvasDetails, details, QStringLiteral("tfPLZ"), inDetails(365, 78, 90, 22), lt);
    tfStrasse = field(CanvasDetails, details, QStringLiteral("tfStrasse"),
                      inDetails(365, 46, 405, 22), ltr);
    lbName = label(CanvasDetails, details, QStringLiteral("lbName"), LanguageModule::langName(),
                   inDetails(243, 15, 110, 20), false, 0);
    // The name has a control type of its own because it also reports released keys, with which
    // tfName_KeyUp carries the typed name into the list at once.
    tfName = new PartnerNameField(CanvasDetails);
    tfName->setObjectName(QStringLiteral("tfName"));
    details->add(tfName, inDetails(365, 14, 405, 22), ltr);
    tfName->LostFocus = [this] { leaveSave(tfName); };
    tfName->KeyUp = [this] { tfName_KeyUp(); };
    // tfName_TextChange: only the user's edits mark the window.
    connect(tfName, &QLineEdit::textEdited, this, [this] { setContentsChanged(true); });
    lbStrasse = label(CanvasDetails, details, QStringLiteral("lbStrasse"),
                      LanguageModule::langStrasse(), inDetails(242, 48, 112, 20), false, 0);
    cvURL = icon(CanvasDetails, details, QStringLiteral("cvURL"), OpenURL24(),
                 LanguageModule::langShowHomepage(), inDetails(336, 207, 24, 24));
    cvURL->MouseDown = [this](QMouseEvent *) {
        cvURL_MouseDown();
        return false;
    };
    cvMail = icon(CanvasDetails, details, QStringLiteral("cvMail"), email24(),
                  LanguageModule::langEmailSenden(), inDetails(336, 174, 24, 24));
    cvMail->MouseDown = [this](QMouseEvent *) {
        cvMail_MouseDown();
        return false;
    };
    lbFax = label(CanvasDetails, details, QStringLiteral("lbFax"), LanguageModule::langTelefax(),
                  inDetails(532, 143, 70, 20), true, 0);
    lbPhone = label(CanvasDetails, details, QStringLiteral("lbPhone"),
                    LanguageModule::langTelefon(), inDetails(243, 143, 110, 20), false, 0);
    lbMail = label(CanvasDetails, details, QStringLiteral("lbMail"), LanguageModule::langEmail(),
                   inDetails(243, 176, 81, 20), false, 0);
    lbURL = label(CanvasDetails, details, QStringLiteral("lbURL"), QStringLiteral("URL"),
                  inDetails(243, 208, 81, 20), false, 0);
    lbLand = label(CanvasDetails, details, QStringLiteral("lbLand"), LanguageModule::langLand(),
                   inDetails(364, 113, 158, 20), true, 0);
    tfLand =
        field(CanvasDetails, details, QStringLiteral("tfLand"), inDetails(534, 110, 236, 22), ltr);

    // The agent block, at (242, 255).
    GroupBoxAgent = new QGroupBox(Texts::mnemonicForm(LanguageModule::langAgent()), content);
    GroupBoxAgent->setObjectName(QStringLiteral("GroupBoxAgent"));
    {
        QFont f = GroupBoxAgent->font();
        f.setPointSize(10);
        GroupBoxAgent->setFont(f);
    }
    anchors->add(GroupBoxAgent, QRect(242, 255, 528, 185), lt);
    auto *agent = new AnchorLayout(GroupBoxAgent);
    // The same conversion for the agent block, whose origin is (242, 255): tfBeraterName at (253,
    // 297) lands at (11, 42).
    const auto inAgent = [](int x, int y, int w, int h) { return QRect(x - 242, y - 255, w, h); };
    tfBeraterName = field(GroupBoxAgent, agent, QStringLiteral("tfBeraterName"),
                          inAgent(253, 297, 271, 22), lt);
    lbAgentName = label(GroupBoxAgent, agent, QStringLiteral("lbAgentName"),
                        LanguageModule::langName(), inAgent(253, 277, 271, 20), false, 11);
    tfTelefon =
        field(GroupBoxAgent, agent, QStringLiteral("tfTelefon"), inAgent(578, 297, 178, 22), lt);
    lbAgentTelefon = label(GroupBoxAgent, agent, QStringLiteral("lbAgentTelefon"),
                           LanguageModule::langTelefon(), inAgent(578, 277, 178, 20), false, 11);
    tfTelefax =
        field(GroupBoxAgent, agent, QStringLiteral("tfTelefax"), inAgent(578, 401, 178, 22), lt);
    lbAgentFax = label(GroupBoxAgent, agent, QStringLiteral("lbAgentFax"),
                       LanguageModule::langTelefax(), inAgent(578, 381, 178, 20), false, 11);
    tfBeraterMail = field(GroupBoxAgent, agent, QStringLiteral("tfBeraterMail"),
                          inAgent(253, 349, 271, 22), lt);
    lbAgentMail = label(GroupBoxAgent, agent, QStringLiteral("lbAgentMail"),
                        LanguageModule::langEmail(), inAgent(253, 329, 271, 20), false, 11);
    cvMail1 = icon(GroupBoxAgent, agent, QStringLiteral("cvMail1"), email24(),
                   LanguageModule::langEmailSenden(), inAgent(527, 348, 24, 24));
    cvMail1->MouseDown = [this](QMouseEvent *) {
        cvMail1_MouseDown();
        return false;
    };
    lbAgentMobil = label(GroupBoxAgent, agent, QStringLiteral("lbAgentMobil"),
                         LanguageModule::langMobil(), inAgent(578, 329, 172, 20), false, 11);
    tfMobiltelefon = field(GroupBoxAgent, agent, QStringLiteral("tfMobiltelefon"),
                           inAgent(578, 349, 178, 22), lt);
    for (QWidget *f : {tfBeraterName, tfTelefon, tfTelefax, tfBeraterMail, tfMobiltelefon})
        f->setFont(desktopFont());

    // The list and the grey panel behind it.
    CanvasVPartner = new Canvas(content);
    CanvasVPartner->setObjectName(QStringLiteral("CanvasVPartner"));
    CanvasVPartner->Paint = [this](QPainter &g) {
        const int w = CanvasVPartner->width();
        const int h = CanvasVPartner->height();
        g.fillRect(0, 0, w, h, QColor(0x999999));
        g.setPen(QPen(QColor(0x7F7F7F), 1));
        // The darker border takes x = w - 1, the last pixel column inside the panel; at x = w it
        // would be cut off.
        g.drawLine(w - 1, 0, w - 1, h);
    };
    anchors->add(CanvasVPartner, QRect(0, 0, 217, 591), A::Left | A::Top | A::Bottom);
    auto *listAnchors = new AnchorLayout(CanvasVPartner);
    ARListBoxVPartner = new ARListBox(CanvasVPartner);
    ARListBoxVPartner->setObjectName(QStringLiteral("ARListBoxVPartner"));
    m_rows = new VPartnerListModel(ARListBoxVPartner);
    // setModel gives the view a new selection model, so the connection to selectionChanged further
    // down has to be made after this call. The model is a child of the list and is deleted with
    // it.
    ARListBoxVPartner->setModel(m_rows);
    ARListBoxVPartner->horizontalHeader()->hide();
    ARListBoxVPartner->horizontalHeader()->setStretchLastSection(true);
    ARListBoxVPartner->verticalHeader()->setDefaultSectionSize(RowHeight);
    ARListBoxVPartner->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ARListBoxVPartner->setSelectionMode(QAbstractItemView::SingleSelection);
    ARListBoxVPartner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ARListBoxVPartner->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ARListBoxVPartner->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ARListBoxVPartner->setDragEnabled(false);
    ARListBoxVPartner->setAttribute(Qt::WA_MacShowFocusRect, false);
    ARListBoxVPartner->bAlternateRows = true;
    ARListBoxVPartner->FirstLineColor = QColor(0x4C4C4C);
    ARListBoxVPartner->SecondLineColor = QColor(0x656565);
    ARListBoxVPartner->FirstLineColorDark = QColor(0x666666);
    ARListBoxVPartner->SecondLineColorDark = QColor(0x3E3E3E);
    ARListBoxVPartner->SelectedLineColor = QColor(0xFC8008);
    listAnchors->add(ARListBoxVPartner, QRect(0, 0, 217, 591), A::All);
    // Fires for a selection made in code as well as for a click, so selectRow loads a partner just
    // as the user would.
    connect(ARListBoxVPartner->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WindowVPartner::ARListBoxVPartner_Change);

    // The notes block, at (242, 449).
    GroupBoxNotes = new QGroupBox(Texts::mnemonicForm(LanguageModule::langNotes()), content);
    GroupBoxNotes->setObjectName(QStringLiteral("GroupBoxNotes"));
    {
        QFont f = GroupBoxNotes->font();
        f.setPointSize(10);
        GroupBoxNotes->setFont(f);
    }
    anchors->add(GroupBoxNotes, QRect(242, 449, 528, 130), lt);
    auto *notes = new AnchorLayout(GroupBoxNotes);
    taNotes = new PartnerNotes(GroupBoxNotes);
    taNotes->setObjectName(QStringLiteral("taNotes"));
    taNotes->setFont(desktopFont());
    // As in the contract form: Tab leaves the notes instead of typing a tab.
    taNotes->setTabChangesFocus(true);
    taNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    taNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    taNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    addSpellCheck(taNotes->document());
    notes->add(taNotes, QRect(253 - 242, 471 - 449, 505, 100), lt);
    taNotes->LostFocus = [this] { leaveSave(taNotes); };
    taNotes->MouseExit = [this] { taNotes_MouseExit(); };
    // A plain text edit reports text set by the program as well as typed text, unlike the
    // textEdited signal used for the name. fill() therefore raises m_filling around its change,
    // and this handler leaves the mark alone while the flag is up.
    onTextChange(taNotes, this, [this] {
        if (!m_filling)  // taNotes_TextChange: the user's edits only
            setContentsChanged(true);
    });

    // Tab chain as the window shows it: the list along the left, then the address block, the
    // agent block and the notes, each row by row.
    const QList<QWidget *> chain{
        ARListBoxVPartner, tfName,         tfStrasse, tfPLZ,  tfOrt,         tfLand,
        tfPhone,           tfFax,          tfMail,    tfURL,  tfBeraterName, tfTelefon,
        tfBeraterMail,     tfMobiltelefon, tfTelefax, taNotes};
    // Each call places one control behind the one before it, so the pairs must run from front to
    // back: 16 controls make 15 calls.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    // No partner is on show yet. The first selected row enables the fields in
    // ARListBoxVPartner_Change.
    enablePartnerFields(false);
}

// Disabling a container disables the controls inside it. The list and the toolbar lie outside
// these three and stay usable, which is how a partner gets chosen or added while the fields are
// off.
void WindowVPartner::enablePartnerFields(bool enable) {
    for (QWidget *part : {CanvasDetails, static_cast<QWidget *>(GroupBoxAgent),
                          static_cast<QWidget *>(GroupBoxNotes)})
        part->setEnabled(enable);
}

void WindowVPartner::Open() {
    // Event_Open. A record left from an earlier opening is not on show here.
    Module1::CurrentVPartner.reset();
    WindowState::restore(this, windowTitle());
    WindowState::autosave(this, windowTitle());
    setContentsChanged(false);
    AppCommands::AppendWindowMenuEntry(this, windowTitle());

    // The completion fields' words, once per opening (tfStrasse_Open and the others).
    using C = Module1::AutoCompleteColumn;
    // Thirteen of the fifteen controls complete from words already stored in their own column. The
    // name and the notes are left out.
    const std::pair<PartnerField *, C> words[] = {{tfStrasse, C::vstrasse},
                                                  {tfPLZ, C::vplz},
                                                  {tfOrt, C::vort},
                                                  {tfLand, C::vland},
                                                  {tfPhone, C::vtelefon},
                                                  {tfFax, C::vfax},
                                                  {tfMail, C::vmail},
                                                  {tfURL, C::vurl},
                                                  {tfBeraterName, C::berater},
                                                  {tfTelefon, C::berater_telefon},
                                                  {tfTelefax, C::berater_telefax},
                                                  {tfBeraterMail, C::berater_email},
                                                  {tfMobiltelefon, C::berater_mobiltelefon}};
    for (const auto &[control, column] : words)
        Module1::MakeAutoComplete(control, column);
}

void WindowVPartner::closeEvent(QCloseEvent *event) {
    // An edit not yet left is stored before the window goes.
    saveFocusedField();
    QMainWindow::closeEvent(event);
    // A close that was refused keeps the window on the screen, so it must stay registered as the
    // open partners window.
    if (!event->isAccepted())
        return;
    AppCommands::CloseThisWindow(this);
    SingleWindow<WindowVPartner>::release(this);
}

// The selected row, or -1 when none or more than one is selected; the callers test for a negative
// value.
int WindowVPartner::selectedRow() const {
    const QModelIndexList rows = ARListBoxVPartner->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

// Any negative row clears the selection. A change made here runs ARListBoxVPartner_Change:
// selecting a row loads its record, while clearing ends early there and leaves the fields as they
// are.
void WindowVPartner::selectRow(int row) {
    if (row < 0)
        ARListBoxVPartner->selectionModel()->clearSelection();
    else
        ARListBoxVPartner->selectionModel()->select(
            m_rows->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Every text the program itself puts into a partner control goes through here. The flag tells the
// notes' change handler that nobody typed; skipping it would mark an untouched record as edited
// and have it saved.
void WindowVPartner::fill(QWidget *control, const QString &text) {
    m_filling = true;
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(text);
    else if (auto *area = qobject_cast<QPlainTextEdit *>(control))
        area->setPlainText(text);
    m_filling = false;
}

// The fifteen controls with their record fields, in display order.
namespace {
// Ties a control to a member of VPartner instead of to one record, so the same table can read from
// or write to whichever record is at hand.
struct FieldOf {
    QWidget *control;
    QString VPartner::*field;
};
}  // namespace

// The one table that showing, clearing and saving loop over. A control missing here would be
// neither filled nor stored. A new field needs its entry here and also one in each of the two
// parallel arrays in GetAllVPartner. The macro is expanded inside the member functions, with w as
// the window.
#define PARTNER_FIELDS(w)                                                                         \
    {                                                                                             \
        {w->tfName, &VPartner::Name}, {w->tfStrasse, &VPartner::Strasse},                         \
            {w->tfPLZ, &VPartner::PLZ}, {w->tfOrt, &VPartner::Ort}, {w->tfLand, &VPartner::Land}, \
            {w->tfPhone, &VPartner::Telefon}, {w->tfFax, &VPartner::Fax},                         \
            {w->tfMail, &VPartner::Mail}, {w->tfURL, &VPartner::URL},                             \
            {w->tfBeraterName, &VPartner::Berater}, {w->tfTelefon, &VPartner::BeraterTelefon},    \
            {w->tfMobiltelefon, &VPartner::BeraterMobiltelefon},                                  \
            {w->tfTelefax, &VPartner::BeraterTelefax},                                            \
            {w->tfBeraterMail, &VPartner::BeraterEmail}, {w->taNotes, &VPartner::Notes},          \
    }

// Replaces the whole list with the table's rows, sorted by name. When the connection or the query
// fails it returns before setRows, so the list keeps its former rows and selection.
void WindowVPartner::GetAllVPartner() {
    if (!Module1::CheckConnection())
        return;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT * FROM vpartner ORDER BY vpartner_name ASC"));
    if (!st.isValid())
        return;
    const int id = st.columnIndex(QStringLiteral("vpartner_id"));
    // Looked up once, before the rows are read. This array and the fields array in the loop run in
    // parallel, so their order must match: entry 3 is vort here and Ort there.
    const int c[] = {st.columnIndex(QStringLiteral("vpartner_name")),
                     st.columnIndex(QStringLiteral("vstrasse")),
                     st.columnIndex(QStringLiteral("vplz")),
                     st.columnIndex(QStringLiteral("vort")),
                     st.columnIndex(QStringLiteral("vland")),
                     st.columnIndex(QStringLiteral("vtelefon")),
                     st.columnIndex(QStringLiteral("vfax")),
                     st.columnIndex(QStringLiteral("vmail")),
                     st.columnIndex(QStringLiteral("vurl")),
                     st.columnIndex(QStringLiteral("berater")),
                     st.columnIndex(QStringLiteral("berater_telefon")),
                     st.columnIndex(QStringLiteral("berater_mobiltelefon")),
                     st.columnIndex(QStringLiteral("berater_telefax")),
                     st.columnIndex(QStringLiteral("berater_email")),
                     st.columnIndex(QStringLiteral("notes"))};
    QStringList names;
    QList<std::shared_ptr<VPartner>> tags;
    while (st.step()) {
        // Each record from its own row: no second read per partner.
        auto p = std::make_shared<VPartner>();
        p->VpartnerID = st.int64(id);
        QString *fields[] = {&p->Name,
                             &p->Strasse,
                             &p->PLZ,
                             &p->Ort,
                             &p->Land,
                             &p->Telefon,
                             &p->Fax,
                             &p->Mail,
                             &p->URL,
                             &p->Berater,
                             &p->BeraterTelefon,
                             &p->BeraterMobiltelefon,
                             &p->BeraterTelefax,
                             &p->BeraterEmail,
                             &p->Notes};
        // A column the result does not have gives a negative index, and its field stays empty
        // instead of being read. The 15 is the length of both arrays.
        for (int i = 0; i < 15; ++i)
            *fields[i] = c[i] < 0 ? QString() : st.text(c[i]);
        // The name is copied before the next line moves the record away; afterwards p is null.
        // Appending to both lists in the same pass keeps names and tags in step.
        names << p->Name;
        tags << std::move(p);
    }
    m_rows->setRows(std::move(names), std::move(tags));
}

void WindowVPartner::ARListBoxVPartner_Change() {
    // DataLoaded is false while records are being loaded, here or in RefreshSelectedVertrag, and a
    // selection change in that time must not start another load.
    if (m_rows->rowCount() == 0 || !Module1::DataLoaded)
        return;
    const int row = selectedRow();
    // When the selection disappears, the partner shown last stays on show and remains the current
    // record.
    if (row < 0)
        return;
    ClearAllFieldsPartner();
    enablePartnerFields(true);
    Module1::DataLoaded = false;
    // Sets the flag back however the method is left. While it is false, leaveSave returns at once,
    // so no half-filled form can be written into a record.
    const auto restore = qScopeGuard([] { Module1::DataLoaded = true; });
    GetVPartnerDetails(m_rows->RowTag(row));
    // Comes after the filling: the controls now equal the record, so leaving a field without
    // typing saves nothing.
    setContentsChanged(false);
}

void WindowVPartner::GetVPartnerDetails(const std::shared_ptr<VPartner> &partner) {
    if (!partner)
        return;
    // The record is shared with the list row, not copied. What leaveSave writes into
    // CurrentVPartner is therefore in the row's tag too, and selecting the row again shows it
    // without a read from the database.
    Module1::CurrentVPartner = partner;
    Module1::VPartnerID = partner->VpartnerID;
    const FieldOf fields[] = PARTNER_FIELDS(this);
    for (const FieldOf &f : fields)
        fill(f.control, (*partner).*f.field);
}

// Empties the controls but not the record behind them, since fill() touches widgets only. The
// country is skipped and keeps its text until a record is filled in.
void WindowVPartner::ClearAllFields() {
    const FieldOf fields[] = PARTNER_FIELDS(this);
    for (const FieldOf &f : fields) {
        if (f.control != tfLand)
            fill(f.control, QString());
    }
}

// Used just before GetVPartnerDetails, which sets all fifteen controls. The country and the notes
// are therefore simply overwritten there and are not emptied first.
void WindowVPartner::ClearAllFieldsPartner() {
    const FieldOf fields[] = PARTNER_FIELDS(this);
    for (const FieldOf &f : fields) {
        if (f.control != tfLand && f.control != taNotes)
            fill(f.control, QString());
    }
}

// Editing and saving

void WindowVPartner::leaveSave(QWidget *control) {
    // All three must hold: no load is running, a record is on show, and something was edited.
    // Tabbing through untouched fields therefore writes nothing to the database.
    if (!Module1::DataLoaded || !Module1::CurrentVPartner || !ContentsChanged())
        return;
    const FieldOf fields[] = PARTNER_FIELDS(this);
    // Only the control being left is copied into the record; the others gave theirs when they were
    // left. After typing a street and then a town, leaving the street stores the street, and
    // leaving the town stores both.
    for (const FieldOf &f : fields) {
        if (f.control == control)
            (*Module1::CurrentVPartner).*f.field = textOf(control);
    }
    SaveVPartner();
}

// For the cases where an edit ends without the focus moving: closing the window, and Add, since
// the toolbar buttons take no focus. If the focus is nowhere or on another widget, no entry
// matches and nothing is saved.
void WindowVPartner::saveFocusedField() {
    QWidget *focused = QApplication::focusWidget();
    const FieldOf fields[] = PARTNER_FIELDS(this);
    for (const FieldOf &f : fields) {
        if (f.control == focused)
            leaveSave(focused);
    }
}

void WindowVPartner::SaveVPartner() {
    if (!Module1::CurrentVPartner || !Module1::CurrentVPartner->Save())
        return;  // Save's own box reported it; the mark stays
    // Makes the row's tag and the current record the same object, so that choosing this row later
    // shows what was just stored. The mark is cleared only when there is such a row.
    if (const int row = selectedRow(); row >= 0) {
        m_rows->setRowTag(row, Module1::CurrentVPartner);
        setContentsChanged(false);
    }
    refillPartnerPopup();
}

// A second way to save, for when the pointer leaves the notes while the cursor stays in them.
// Unlike leaveSave it goes through Save, which stores all the fields and refreshes the contract
// list as well.
void WindowVPartner::taNotes_MouseExit() {
    if (ContentsChanged())
        Save();
}

void WindowVPartner::Save() {
    if (!ContentsChanged() || !Module1::CurrentVPartner)
        return;
    if (UpdateVPartner())
        RefreshSelectedVertrag();
}

bool WindowVPartner::UpdateVPartner() {
    // The shown record takes the fields, so that a later leave-save writes nothing older.
    const std::shared_ptr<VPartner> partner = Module1::CurrentVPartner;
    if (!partner)
        return false;
    const FieldOf fields[] = PARTNER_FIELDS(this);
    for (const FieldOf &f : fields)
        (*partner).*f.field = textOf(f.control);
    // On failure the record already holds the new texts, but the edit mark stays set, so the next
    // leave or mouse exit tries to store them again.
    if (!partner->Save())
        return false;
    InfoLine->setText(Texts::fillXX(LanguageModule::langDBVPartnerUpdate(), tfName->text()));
    setContentsChanged(false);
    refillPartnerPopup();
    return true;
}

// Shows the changed partner data in the main window. It acts only when exactly one contract is
// selected there; otherwise there is no single row to come back to after the reload.
void WindowVPartner::RefreshSelectedVertrag() {
    Window2 *main = Window2::existing();
    ContMenu *list = main ? main->ContMenu1() : nullptr;
    if (!list || list->selectedRowCount() != 1)
        return;
    // Keeps the partner handlers that test this flag quiet during the reload. No guard object
    // restores it here, so an early return added before the last line would leave it false and
    // stop this window from loading and saving.
    Module1::DataLoaded = false;
    // The reload may order the rows anew: the contract is found again by its id.
    const qint64 contract = list->LBVertrag()->RowTag(list->selectedRow());
    list->GetAllContracts();
    if (main->ContDetails1())
        main->ContDetails1()->GetVPartner();
    list->SelectVertrag(contract);
    // The contract may be gone from the reloaded list. If a different row is selected then, the
    // selection is cleared, so that no other contract passes for the one chosen before.
    if (const int row = list->selectedRow(); row >= 0 && list->LBVertrag()->RowTag(row) != contract)
        list->LBVertrag()->clearSelection();
    Module1::DataLoaded = true;
}

// Lets the list follow the typing at once. The record gets the name when the field is left, and
// the row keeps its place until the list is next read in name order.
void WindowVPartner::tfName_KeyUp() {
    if (const int row = selectedRow(); row >= 0)
        m_rows->setCellText(row, tfName->text());
}

void WindowVPartner::cvURL_MouseDown() {
    const QString text = tfURL->text();
    if (text.isEmpty())
        return;
    const QUrl url = webAddress(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        SystemBeep::beep();
        return;
    }
    Module1::OpenWebAddress(url);
}

void WindowVPartner::cvMail_MouseDown() {
    openMail(tfMail->text());
}

void WindowVPartner::cvMail1_MouseDown() {
    openMail(tfBeraterMail->text());
}

// Add, duplicate, delete

void WindowVPartner::ToolbarVPartner1_Action(QAction *item) {
    // The buttons are told apart by object name. A null action gives an empty name, which matches
    // none of the branches.
    const QString name = item ? item->objectName() : QString();
    // The shared answer when copy or delete is clicked with no partner chosen.
    const auto refuse = [this] {
        SystemBeep::beep();
        InfoLine->setText(LanguageModule::langNoContractorSelected());
    };
    if (name == QLatin1String("tbContractorAdd")) {
        AddVPartner();
    } else if (name == QLatin1String("tbContractorCopy")) {
        if (selectedRow() < 0)
            refuse();
        else
            DuplicateAndSaveVPartner();
    } else if (name == QLatin1String("tbContractorDelete")) {
        // The partner on show, the one the question names.
        if (selectedRow() < 0 || !Module1::CurrentVPartner)
            refuse();
        else
            DeleteVPartner(Module1::CurrentVPartner->VpartnerID);
    }
}

void WindowVPartner::AddVPartner() {
    // Emptying the fields must not drop an edit that was not left yet.
    saveFocusedField();
    // The record is inserted first and the form cleared after, so a failed insert, reported as id
    // 0, leaves everything on show as it was.
    const qint64 id = VPartner().Add();
    if (id == 0)
        return;  // Add showed its box; fields, list and selection stay
    ClearAllFields();
    InfoLine->clear();
    Module1::VPartnerID = id;
    GetAllVPartner();
    // The list is sorted by name, so the new row can be anywhere and is looked for by id.
    // Selecting it runs ARListBoxVPartner_Change, which loads the new record and enables the
    // fields.
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (m_rows->RowTag(row) && m_rows->RowTag(row)->VpartnerID == id) {
            selectRow(row);
            break;
        }
    }
    refillPartnerPopup();
}

void WindowVPartner::DuplicateAndSaveVPartner() {
    platform::Database &db = Module1::db();
    // The texts come from the controls, so typing not yet saved goes into the copy. The values
    // must follow the column order written here, which differs from PARTNER_FIELDS: the agent's
    // mail comes right after the agent's name. Bound parameters let a name contain quotes.
    db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_name, vstrasse, vplz, vort, "
                              "vtelefon, vfax, vmail, vurl, berater, berater_email, "
                              "berater_telefon, berater_telefax, berater_mobiltelefon) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QString(tfName->text() + QLatin1Char(' ') + LanguageModule::langCopy()),
                tfStrasse->text(), tfPLZ->text(), tfOrt->text(), tfPhone->text(), tfFax->text(),
                tfMail->text(), tfURL->text(), tfBeraterName->text(), tfBeraterMail->text(),
                tfTelefon->text(), tfTelefax->text(), tfMobiltelefon->text()});
    if (db.errorCode() > 0) {
        Dialogs::showMessage(QStringLiteral("Database error: ") + db.errorMessage());
        return;  // nothing was copied: the window stays as it is
    }
    // Read straight after the insert, before another insert on this connection can change it.
    const qint64 copy = db.lastInsertRowId();
    // The message needs the name, so it is built before ClearAllFields empties the control.
    Module1::InfoText = Texts::fillXX(LanguageModule::langDBVPartnerAdd(), tfName->text());
    InfoLine->setText(Module1::InfoText);
    // The typed text now belongs to the copy. With the mark cleared, a field left from here on no
    // longer writes it into the partner it was copied from.
    setContentsChanged(false);
    ClearAllFields();
    GetAllVPartner();
    refillPartnerPopup();
    // An empty record takes over first. Should the loop find no row with the new id, the partner
    // copied from is then no longer the current one.
    Module1::CurrentVPartner = std::make_shared<VPartner>();
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (m_rows->RowTag(row) && m_rows->RowTag(row)->VpartnerID == copy) {
            Module1::CurrentVPartner = m_rows->RowTag(row);
            selectRow(row);
            break;
        }
    }
}

// Works in three steps: count the contracts that use the partner, ask the user, delete. Each step
// that fails or is declined returns before the form or the list is touched.
void WindowVPartner::DeleteVPartner(qint64 id) {
    platform::Database &db = Module1::db();
    platform::Statement count = db.prepare(
        QStringLiteral("SELECT COUNT(vpartner_id) AS anzahl FROM vertrag WHERE vpartner_id = ?"));
    if (!count.isValid()) {
        InfoLine->setText(QStringLiteral("DB Error:") + connectionError());
        return;
    }
    count.bind(1, id);
    const bool counted = count.step();
    // A COUNT query gives one row even when no contract matches, so a missing row means a failure.
    // Without a known count nothing is deleted.
    if (!counted || db.hasError()) {
        InfoLine->setText(QStringLiteral("DB Error:") + connectionError());
        return;
    }
    const qint64 uses = count.int64(count.columnIndex(QStringLiteral("anzahl")));
    // Lets go of the finished query, so that it is not held open while the question waits for an
    // answer and the DELETE runs. The count was taken out of it before.
    count = platform::Statement();
    // A partner still named by a contract is kept, since deleting it would leave that contract
    // pointing at no partner.
    if (uses > 0) {
        Dialogs::showMessage(
            Texts::fillXX(LanguageModule::langCannotDeleteVPartner(), tfName->text()));
        return;
    }
    Dialogs::Question question;
    question.text = LanguageModule::langDeleteVPartner();
    question.detail = tfName->text();
    question.title = LanguageModule::langDeleteVPartner();
    question.icon = Dialogs::Question::Icon::Question;
    // Any answer other than Yes, closing the box included, keeps the partner.
    if (Dialogs::ask(question) != Dialogs::Answer::Yes)
        return;
    if (!db.execute(QStringLiteral("DELETE FROM vpartner WHERE vpartner_id = ?"), {id}) ||
        db.hasError()) {
        InfoLine->setText(QStringLiteral("DB Error:") + connectionError());
        return;
    }
    Module1::TmpString =
        Texts::fillXX(LanguageModule::langDeleteEntryFilesOne(), QString::number(id));
    Module1::InfoText = Module1::TmpString;
    InfoLine->setText(Module1::InfoText);
    ClearAllFields();
    // Typed into with no partner on show, the fields would keep nothing.
    enablePartnerFields(false);
    GetAllVPartner();
    refillPartnerPopup();
    // The deleted record must not stay current, or a later save would act on a partner that no
    // longer exists in the table.
    Module1::CurrentVPartner.reset();
    // With no row selected, copy and delete refuse until the user picks another partner.
    selectRow(-1);
}
