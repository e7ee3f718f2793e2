/*
 * Builds the contract form and runs its category handling, its lists and its icons. The
 * constructor places the controls on an anchored canvas in three steps and connects the edit
 * handlers last; the first show then runs Event_Open once. eventFilter stands in front of the
 * icons and the partner field: it has the running edit stored before an icon acts, and it handles
 * clicks and drops on the field. The combo lists are read completely before they replace the old
 * rows, with signals blocked so that filling does not look like a choice. State shared with other
 * windows lies in Module1, above all CurrentContract, KategorieID and DataLoaded.
 */
#include "contracts/ContDetails.h"
#include "categories/WindowKategorien.h"

#include <QDropEvent>
#include <QMimeData>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSyntaxHighlighter>
#include <optional>
#include <utility>

#include "attachments/WindowAttachments.h"
#include "contracts/ContMenu.h"
#include "controls/FirstFocusLoader.h"
#include "controls/SpellHighlighter.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/KategorieStore.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

// Colours of the scroll arrows. lbDown and lbUp rest in RestColour, take HoverColour under the
// pointer and ClickedColour on a press; lbDown1 starts in HoverColour and takes Down1HoverColour
// under the pointer.
const QColor RestColour(0x66, 0x66, 0x66);
const QColor HoverColour(0xFF, 0x23, 0x05);
const QColor ClickedColour(0x99, 0x99, 0x99);
const QColor Down1HoverColour(0x00, 0x00, 0x00);

// Places a child given in pane coordinates inside its parent, which may be a group box.
template <class T>
T *place(T *child, const char *name, QWidget *parent, const QRect &paneRect,
         A::Anchors anchors = A::Left | A::Top) {
    child->setObjectName(QLatin1String(name));
    QPoint origin;
    // Adds up the offsets from the parent to the pane, the pane itself excluded. In gbDetails, at
    // (0, 254) on a canvas at (0, 0), the pane position (155, 345) becomes (155, 91). The parents
    // must have their own place by now, which is why a group is placed before its children.
    for (QWidget *w = parent; w && !qobject_cast<ContDetails *>(w); w = w->parentWidget())
        origin += w->pos();
    QRect local = paneRect.translated(-origin);
    // A parent has one anchor object for all its children: the existing one is used, and a parent
    // without one gets it with its first child.
    A *anchorsOfParent = A::of(parent);
    if (!anchorsOfParent)
        anchorsOfParent = new A(parent);
    anchorsOfParent->add(child, local, anchors);
    return child;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &paneRect) {
    // The format first: a new format sets the text again.
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return place(label, name, parent, paneRect);
}

QGroupBox *makeGroup(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                     A::Anchors anchors) {
    auto *group = new QGroupBox(Texts::mnemonicForm(caption), parent);
    place(group, name, parent, rect, anchors);
    new A(group);
    return group;
}

// A unit popup of the form. A font given to a popup makes Qt build the popup's list at once to
// hand the font on; before the popup was first shown, the list is left to be made when it is
// needed and then takes the popup's font. Once shown, its list made or its size asked, the popup
// takes fonts as any other. No Q_OBJECT: to everyone else it is a QComboBox.
class FormPopup : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Once a size has been asked for, QComboBox keeps the computed hint, and a later font change
    // must go the normal way to drop it. The flag is mutable because this method is const.
    QSize sizeHint() const override {
        m_settled = true;
        return QComboBox::sizeHint();
    }

protected:
    void changeEvent(QEvent *event) override {
        // The combo's own handling is skipped only while nothing depends on it yet: never shown,
        // no size asked, no list made, and a size policy that measures at the first show. If one
        // of these fails, the base class handles the font as usual.
        if (event->type() == QEvent::FontChange && !m_settled && !hasList() &&
            sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow) {
            // QComboBox would also drop its size hint, which is not computed yet and is
            // computed afresh at the first show.
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }
    void showEvent(QShowEvent *event) override {
        m_settled = true;
        QComboBox::showEvent(event);
    }

private:
    bool hasList() const {
        // The popup's frame is a child of the combo from the moment it is made. Its class is
        // private to Qt and has no public header, so it can only be recognised by name, and the
        // test depends on Qt keeping that name.
        for (const QObject *child : children())
            if (child->inherits("QComboBoxPrivateContainer"))
                return true;
        return false;
    }
    mutable bool m_settled = false;
};

QComboBox *makePopup(QWidget *parent, const char *name, const QString &rows,
                     const QRect &paneRect) {
    auto *popup = new FormPopup(parent);
    // split keeps empty parts, so an empty line in the text becomes an empty row and the rows
    // after it keep their numbers: "a", an empty line and "b" give rows 0, 1 and 2.
    popup->addItems(rows.split(QLatin1Char('\n')));
    popup->setCurrentIndex(0);
    return place(popup, name, parent, paneRect);
}

DetailsComboBox *makeTypedBox(QWidget *parent, const char *name, const QRect &paneRect) {
    auto *box = new DetailsComboBox(parent);
    // Has to come first: a combo has no completer while it has no line edit, and completer() below
    // would return null.
    box->makeEditable();
    // Return does not add the typed text as a row. A new category gets its row through
    // Check4NewKategorie, after it has been stored.
    box->setInsertPolicy(QComboBox::NoInsert);
    // makeEditable delivers a completer that ignores case. Here "mi" must not complete to "Miete",
    // as category names that differ in case are different names.
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return place(box, name, parent, paneRect);
}

IconCanvas *makeIcon(QWidget *parent, const char *name, const QPixmap &picture,
                     const QString &helpTag, const QRect &paneRect) {
    auto *icon = new IconCanvas(parent);
    icon->setPicture(picture);
    icon->setToolTip(helpTag);
    return place(icon, name, parent, paneRect);
}

DetailsTextField *makeField(QWidget *parent, const char *name, const QRect &paneRect,
                            A::Anchors anchors = A::Left | A::Top) {
    return place(new DetailsTextField(parent), name, parent, paneRect, anchors);
}

// The count fields take up to two digits.
void takeTwoDigits(QLineEdit *field) {
    // Typing and pasting are held to the pattern: "", "7" and "12" pass, a third digit is refused.
    // setText from code is not checked by a validator.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), field));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The pixel size of the arrows: the size the scroll labels were designed for.
constexpr int ArrowPixels = 14;

}  // namespace

// Controls

void DetailsTextField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // Sent whatever the reason, also when a popup opens or the window is deactivated. A handler
    // can therefore run although the user is about to return to the field.
    Q_EMIT lostFocus();
}

void DetailsNumberField::focusOutEvent(QFocusEvent *event) {
    EditFieldDoubleAndInteger::focusOutEvent(event);
    Q_EMIT lostFocus();
}

void DetailsNumberField::contextMenuEvent(QContextMenuEvent *event) {
    // popup() returns at once, so the menu cannot be a local object; WA_DeleteOnClose disposes of
    // it. The signal goes out between making and showing the menu, which lets a connected handler
    // add entries in time.
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Q_EMIT constructContextualMenu(menu);
    menu->popup(event->globalPos());
}

void DetailsComboBox::focusInEvent(QFocusEvent *event) {
    // What counts as typed is what was typed while the box had the focus; back from its own
    // list the edit goes on.
    if (QLineEdit *edit = lineEdit(); edit && event->reason() != Qt::PopupFocusReason)
        edit->setModified(false);
    QComboBox::focusInEvent(event);
}

void DetailsComboBox::focusOutEvent(QFocusEvent *event) {
    // Leaving, the box picks the row that matches its text. That is meant for a text the user
    // typed; a text the user left as it was stays untouched, row and case alike.
    QLineEdit *edit = lineEdit();
    // On leaving, the line edit reports the end of editing, and the combo then looks for a row
    // matching the text and may select it. Blocking the edit's signals stops that report. Text set
    // from code counts as untouched as well, because setText clears the modified flag.
    std::optional<QSignalBlocker> untouched;
    if (edit && !edit->isModified())
        untouched.emplace(edit);
    QComboBox::focusOutEvent(event);
    // Unblocked before lostFocus goes out, so that handlers work with a line edit that signals
    // again.
    untouched.reset();
    Q_EMIT lostFocus();
}

namespace {

// The line edit of a typed box. Its completer is wired to the box's rows, and so to every
// change of them, from the first key on: only typing completes.
class TypedBoxEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    void setIdleCompleter(QCompleter *completer) {
        // m_idle marks a completer that still lacks its rows. The first key press takes the mark
        // away, so the rows are attached at most once.
        m_idle = completer;
        setCompleter(completer);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // Runs before the base handler so that the first key already finds rows to complete from.
        // A completer that was exchanged meanwhile, or that got a model from elsewhere, is left as
        // it is.
        if (QCompleter *idle = std::exchange(m_idle, nullptr)) {
            auto *box = qobject_cast<QComboBox *>(parentWidget());
            if (box && idle == completer() && !idle->model())
                idle->setModel(box->model());
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    // A QPointer, as the completer may be deleted before a key is pressed; it then reads null and
    // the key press attaches nothing.
    QPointer<QCompleter> m_idle;
};

// Completers made ahead, each taken by the next box made editable.
QList<QPointer<QCompleter>> &preparedCompleters() {
    static QList<QPointer<QCompleter>> prepared;
    return prepared;
}

// The completer setLineEdit() would make, without the rows yet.
QCompleter *newIdleCompleter() {
    auto *completer = new QCompleter;
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    return completer;
}

}  // namespace

// Makes completers in advance so that makeEditable need not do it later. The pane makes three
// typed boxes, cbKundenNR, cbVPerson and cbKategorie, so a count of 3 serves one pane; with fewer,
// makeEditable makes the rest itself.
void DetailsComboBox::prepareCompleters(int count) {
    for (int i = 0; i < count; ++i) {
        QCompleter *completer = newIdleCompleter();
        // One never taken goes with the program.
        completer->setParent(QCoreApplication::instance());
        preparedCompleters().append(completer);
    }
}

// Stands in for setEditable(true) but attaches no rows to the completer and does not build the
// popup list. Calling it again on an editable box does nothing.
void DetailsComboBox::makeEditable() {
    if (isEditable())
        return;
    // Asked before the line edit exists, because the option carries the editable state and a style
    // may answer differently for an editable box. The answer is only noted; showPopup acts on it,
    // since calling view() here would build the list at once.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    m_popupStyleList = style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this);
    auto *edit = new TypedBoxEdit(this);
    edit->setPalette(palette());
    QCompleter *completer = nullptr;
    // An entry whose completer has been deleted reads null and is dropped. The loop ends with a
    // live completer or with an empty list, and in the second case a new one is made.
    while (!completer && !preparedCompleters().isEmpty())
        completer = preparedCompleters().takeFirst();
    if (!completer)
        completer = newIdleCompleter();
    // The edit now owns the completer in place of the application object, so both go together.
    completer->setParent(edit);
    completer->setCompletionColumn(modelColumn());
    // Must precede setLineEdit: the combo makes a completer of its own, tied to its rows, for a
    // line edit that comes without one.
    edit->setIdleCompleter(completer);
    setLineEdit(edit);
    // The edit has this completer already. The call lets the combo make its own connections to it
    // and leaves it without rows until the first key.
    setCompleter(completer);
}

void DetailsComboBox::showPopup() {
    // The adjustment happens once, at the first opening with rows. The count is tested first, so
    // an attempt with an empty box leaves the flag set for a later one.
    if (count() > 0 && std::exchange(m_popupStyleList, false)) {
        QAbstractItemView *list = view();
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (!m_paletteChanged) {
            // A menu that is never shown lends its polished palette and opacity to the list's
            // window, so the list looks like a menu. After a palette change has reached the box
            // this is skipped and the list keeps the colours it has.
            QMenu menu;
            menu.ensurePolished();
            list->window()->setPalette(menu.palette());
            list->window()->setWindowOpacity(menu.windowOpacity());
        }
    }
    QComboBox::showPopup();
}

void DetailsComboBox::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange)
        m_paletteChanged = true;
    QComboBox::changeEvent(event);
}

void DetailsComboBox::leaveEvent(QEvent *event) {
    QComboBox::leaveEvent(event);
    Q_EMIT mouseExit();
}

void DetailsTextArea::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT lostFocus();
}

ScrollHintLabel::ScrollHintLabel(const QString &arrow, QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QFont f = font();
    // Pixels and not points: the labels are placed as 16 x 20 pixels, and the arrow keeps its
    // proportion to them at any font resolution.
    f.setPixelSize(ArrowPixels);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    // The text-presentation selector keeps the arrow from turning into a coloured emoji.
    setText(arrow + QChar(0xFE0E));
    setColour(RestColour);
}

void ScrollHintLabel::setColour(const QColor &colour) {
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void ScrollHintLabel::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    Q_EMIT mouseEnter();
}

void ScrollHintLabel::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    Q_EMIT mouseExit();
}

void ScrollHintLabel::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    Q_EMIT mouseDown(at.x(), at.y());
}

// The pane

ContDetails::ContDetails(Window2 *window, QWidget *parent) : QWidget(parent), m_window(window) {
    // Layout must come first, as the controls are placed for the size and the anchors it sets.
    // connectEditingHandlers comes last, when all controls exist and have their starting values.
    Layout();
    CreateControls();
    connectEditingHandlers();
}

ContDetails::~ContDetails() {
    // The children go after this object; what they signal then must not reach its handlers.
    const QList<QObject *> children = findChildren<QObject *>();
    // The list covers the whole tree, so fields inside the groups are disconnected as well as the
    // direct children.
    for (QObject *child : children)
        child->disconnect(this);
}

Window2 *ContDetails::window2() const {
    return m_window;
}

void ContDetails::Layout() {
    setObjectName(QStringLiteral("ContDetails"));
    // The design size. The rectangles in the _CreateControls methods are given for it, and the
    // anchors turn a later resize into moved or stretched children.
    setGeometry(0, 0, 553, 827);
    new A(this);
}

void ContDetails::CreateControls() {
    // The order counts: the first step makes CanvasDetails, on which all three place controls, and
    // gbGenerally, which the second step fills.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();

    // The focus order as the form shows it, row by row; the partner popup lies over the contact
    // field and takes its place.
    QList<QWidget *> order = {tfVertrag,
                              tfVNummer,
                              cbKategorie,
                              cbVPerson,
                              cbKundenNR,
                              tfContractor,
                              cbVPartner,
                              DateControlBeginnDate,
                              tfLaufzeit,
                              pmLaufzeit,
                              tfBeitrag,
                              DateControlEndeDate,
                              tfKuendigungsfrist,
                              pmKuendigungsfrist,
                              tfSelbstbeteiligung,
                              DateControlKDate,
                              pmZahlungsweise,
                              cbVerlaengerung,
                              SegmentedControl1->segment(0),
                              SegmentedControl1->segment(1),
                              tfBenutzer,
                              tfKennwort,
                              tfPortalURL,
                              CheckBoxInactive,
                              taBemerkung};
    // Neighbours are chained pair by pair, so the list alone decides the order. A new field
    // belongs in the list at the place where Tab should reach it.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ContDetails::_CreateControls0() {
    CanvasDetails = new QWidget(this);
    // Anchored on all sides, the canvas keeps covering the pane. As it stands at (0, 0), positions
    // on it equal pane positions, and only the groups add an offset.
    place(CanvasDetails, "CanvasDetails", this, QRect(0, 0, 553, 827), A::All);
    CanvasDetails->setFocusPolicy(Qt::NoFocus);
    new A(CanvasDetails);

    gbDetails = makeGroup(CanvasDetails, "gbDetails", LanguageModule::langVertragDetails(),
                          QRect(0, 254, 528, 207), A::Left | A::Top);
    QWidget *g = gbDetails;
    lbContractPeriodOfNotice = makeLabel(
        g, "lbContractPeriodOfNotice", LanguageModule::langKuendigung(), QRect(156, 325, 138, 20));
    tfKuendigungsfrist = makeField(g, "tfKuendigungsfrist", QRect(155, 345, 30, 22));
    takeTwoDigits(tfKuendigungsfrist);
    lbContractPayment = makeLabel(g, "lbContractPayment", LanguageModule::langZahlungsweise(),
                                  QRect(197, 375, 164, 20));
    lbContractSBS = makeLabel(g, "lbContractSBS", LanguageModule::langSelbstbeteiligung(),
                              QRect(413, 329, 90, 20));
    tfSelbstbeteiligung = makeField(g, "tfSelbstbeteiligung", QRect(413, 345, 73, 22));
    tfSelbstbeteiligung->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbContractFee =
        makeLabel(g, "lbContractFee", LanguageModule::langBeitrag(), QRect(413, 275, 81, 20));
    pmZahlungsweise =
        makePopup(g, "pmZahlungsweise", LanguageModule::langZahlung(), QRect(195, 393, 200, 20));
    tfBeitrag = place(new DetailsNumberField(g), "tfBeitrag", g, QRect(413, 295, 73, 22));
    tfBeitrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbContractPeriod =
        makeLabel(g, "lbContractPeriod", LanguageModule::langLaufzeit(), QRect(155, 275, 157, 20));
    tfLaufzeit = makeField(g, "tfLaufzeit", QRect(155, 295, 30, 22));
    takeTwoDigits(tfLaufzeit);
    lbContractStart =
        makeLabel(g, "lbContractStart", LanguageModule::langBeginn(), QRect(10, 277, 123, 20));
    cvCalender = makeIcon(g, "cvCalender", calendar32(), QString(), QRect(413, 385, 32, 32));
    pmLaufzeit =
        makePopup(g, "pmLaufzeit", LanguageModule::langLaufzeiten(), QRect(195, 295, 200, 20));
    pmKuendigungsfrist = makePopup(g, "pmKuendigungsfrist", LanguageModule::langLaufzeitEinheiten(),
                                   QRect(195, 345, 200, 20));
    lbKTermin =
        makeLabel(g, "lbKTermin", LanguageModule::langKuendigungAm(), QRect(10, 373, 123, 20));
    lbKTermin->setToolTip(LanguageModule::langClickForMoreInfo());
    lbTermin = makeLabel(g, "lbTermin", LanguageModule::langTermin(), QRect(457, 391, 66, 20));
    // A label does not paint its background by itself; a background colour given through its
    // palette shows only with this.
    lbTermin->setAutoFillBackground(true);
    lbContractCurrency =
        makeLabel(g, "lbContractCurrency", QStringLiteral("€"), QRect(492, 295, 30, 20));
    lbContractCurrency1 =
        makeLabel(g, "lbContractCurrency1", QStringLiteral("€"), QRect(492, 345, 30, 20));
    cbVerlaengerung = place(new QCheckBox(LanguageModule::langAutoVerlaengerung(), g),
                            "cbVerlaengerung", g, QRect(10, 429, 175, 20));
    lbVertragsEnde =
        makeLabel(g, "lbVertragsEnde", LanguageModule::langVertragsEnde(), QRect(10, 328, 123, 20));
    auto datePicker = [g](const char *name, int top) {
        auto *picker = place(new DateControl(g), name, g, QRect(10, top, 123, 23));
        picker->setEmptyDates(true);
        // Its design date, not held while the box is off.
        picker->setShownDate(QDateTime(QDate(2018, 2, 12), QTime(0, 0)));
        return picker;
    };
    DateControlBeginnDate = datePicker("DateControlBeginnDate", 295);
    DateControlEndeDate = datePicker("DateControlEndeDate", 345);
    DateControlKDate = datePicker("DateControlKDate", 393);
    SegmentedControl1 = place(
        new SegmentedControl(LanguageModule::langEinnahmen(), LanguageModule::langAusgaben(), g),
        "SegmentedControl1", g, QRect(193, 425, 196, 24));
    PushButton2 = place(new QPushButton(QStringLiteral("Button"), g), "PushButton2", g,
                        QRect(423, 428, 80, 20));
    PushButton2->hide();

    connect(cvCalender, &IconCanvas::constructContextualMenu, this,
            &ContDetails::cvCalender_ConstructContextualMenu);
    connect(cvCalender, &IconCanvas::contextualMenuAction, this,
            &ContDetails::cvCalender_ContextualMenuAction);
    // The signal carries a pointer and the handler takes a reference, hence the lambda in between.
    connect(cvCalender, &IconCanvas::paint, this,
            [this](QPainter *painter) { cvCalender_Paint(*painter); });
    connect(cvCalender, &IconCanvas::mouseExit, this, &ContDetails::cvCalender_MouseExit);
    connect(DateControlKDate, &DateControl::valueChanged, this,
            &ContDetails::DateControlKDate_ValueChanged);
    connect(PushButton2, &QPushButton::clicked, this, &ContDetails::PushButton2_Action);

    // Anchored at top and bottom, this is the one group that grows when the pane becomes taller.
    // The text area inside is anchored on all sides and takes up the gain.
    gbNotes = makeGroup(CanvasDetails, "gbNotes", LanguageModule::langNotes(),
                        QRect(0, 636, 528, 185), A::Left | A::Top | A::Bottom);
    taBemerkung = place(new DetailsTextArea(gbNotes), "taBemerkung", gbNotes,
                        QRect(10, 660, 508, 152), A::All);
    taBemerkung->setTabChangesFocus(true);
    taBemerkung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    taBemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    taBemerkung->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    {
        // The selection shows only while the area has the focus.
        QPalette palette = taBemerkung->palette();
        // The selected text gets the area's own text colour and not a fixed one, so it stays
        // readable on a light and on a dark background.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
        taBemerkung->setPalette(palette);
    }
    addSpellCheck(taBemerkung->document());

    gbGenerally = makeGroup(CanvasDetails, "gbGenerally", LanguageModule::langAllgemein(),
                            QRect(0, 12, 528, 230), A::Left | A::Top);
}

void ContDetails::_CreateControls1() {
    QWidget *g = gbGenerally;
    cvVPartner = makeIcon(g, "cvVPartner", vCard24(), LanguageModule::langShowVPartner(),
                          QRect(490, 203, 24, 24));
    lbVertragspartner = makeLabel(g, "lbVertragspartner", LanguageModule::langVertragspartner(),
                                  QRect(10, 185, 340, 20));
    cbKundenNR = makeTypedBox(g, "cbKundenNR", QRect(274, 155, 201, 20));
    lbKundenNR =
        makeLabel(g, "lbKundenNR", LanguageModule::langKundenNR(), QRect(274, 135, 234, 20));
    cbVPerson = makeTypedBox(g, "cbVPerson", QRect(10, 155, 245, 20));
    lbVertragsPerson = makeLabel(g, "lbVertragsPerson", LanguageModule::langVertragsPerson(),
                                 QRect(10, 135, 245, 20));
    lbKat = makeLabel(g, "lbKat", LanguageModule::langKategorie(), QRect(274, 83, 234, 20));
    lbID = makeLabel(g, "lbID", QStringLiteral("ID:"), QRect(401, 31, 77, 20));
    lbID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbKategorie = makeTypedBox(g, "cbKategorie", QRect(274, 103, 201, 20));
    tfVertrag = place(new tfChangeContractBezeichnung(g), "tfVertrag", g, QRect(10, 51, 465, 22));
    tfVNummer = makeField(g, "tfVNummer", QRect(10, 103, 245, 22));
    cvAttachment = makeIcon(g, "cvAttachment", Attachment24(), LanguageModule::langShowAttachment(),
                            QRect(490, 50, 24, 24));
    lbVertrag = makeLabel(g, "lbVertrag", LanguageModule::langVertrag(), QRect(10, 31, 395, 20));
    lbVertragNr =
        makeLabel(g, "lbVertragNr", LanguageModule::langVertragNr(), QRect(10, 85, 245, 20));
    tfContractor = makeField(g, "tfContractor", QRect(10, 205, 468, 22));
    // Typing is refused, so the partner changes through clicks and drops. Those arrive in
    // eventFilter, which is why the filter is installed on this field.
    tfContractor->setReadOnly(true);
    tfContractor->setToolTip(LanguageModule::langShowContact());
    tfContractor->installEventFilter(this);
    tfContractor_Open();
    cvKategorien = makeIcon(g, "cvKategorien", Options24(), LanguageModule::langManageKategorien(),
                            QRect(490, 102, 24, 24));
    // Made after tfContractor because it overlaps the field's upper right corner: it starts at x
    // 470 while the field reaches to 478. Of two siblings the later one lies on top and gets the
    // clicks.
    cvRemoveContact = makeIcon(g, "cvRemoveContact", DeleteContact12(),
                               LanguageModule::langRemoveContact(), QRect(470, 200, 12, 12));
    cvEmail = makeIcon(g, "cvEmail", email24(), LanguageModule::langSendEmailNotificationHT(),
                       QRect(490, 154, 24, 24));

    connect(cvVPartner, &IconCanvas::mouseDown, this, &ContDetails::cvVPartner_MouseDown);
    connect(cvVPartner, &IconCanvas::mouseEnter, this, &ContDetails::cvVPartner_MouseEnter);
    connect(cvVPartner, &IconCanvas::mouseExit, this, &ContDetails::cvVPartner_MouseExit);
    connect(cvAttachment, &IconCanvas::mouseDown, this, &ContDetails::cvAttachment_MouseDown);
    connect(cvKategorien, &IconCanvas::mouseDown, this, &ContDetails::cvKategorien_MouseDown);
    connect(cvRemoveContact, &IconCanvas::mouseDown, this, &ContDetails::cvRemoveContact_MouseDown);
    connect(cvEmail, &IconCanvas::contextualMenuAction, this,
            &ContDetails::cvEmail_ContextualMenuAction);
    connect(cvEmail, &IconCanvas::constructContextualMenu, this,
            &ContDetails::cvEmail_ConstructContextualMenu);
    connect(cvEmail, &IconCanvas::mouseEnter, this, &ContDetails::cvEmail_MouseEnter);
    connect(cvEmail, &IconCanvas::mouseExit, this, &ContDetails::cvEmail_MouseExit);

    gbPortal = makeGroup(CanvasDetails, "gbPortal", LanguageModule::langPortalLogin(),
                         QRect(0, 473, 528, 120), A::Left | A::Top);
    QWidget *p = gbPortal;
    lbPortalUser =
        makeLabel(p, "lbPortalUser", LanguageModule::langLogin(), QRect(10, 491, 245, 20));
    lbPortalPassword =
        makeLabel(p, "lbPortalPassword", LanguageModule::langPassword(), QRect(267, 491, 118, 20));
    const A::Anchors stretch = A::Left | A::Top | A::Right;
    tfBenutzer = makeField(p, "tfBenutzer", QRect(10, 511, 245, 22), stretch);
    tfKennwort = makeField(p, "tfKennwort", QRect(267, 511, 210, 22), stretch);
    tfKennwort->setEchoMode(QLineEdit::Password);
    // Its picture follows the appearance: cvShowPW_Open gives it.
    cvShowPW = makeIcon(p, "cvShowPW", QPixmap(), LanguageModule::langShowPassword(),
                        QRect(489, 509, 24, 24));
    tfPortalURL = makeField(p, "tfPortalURL", QRect(10, 555, 467, 22), stretch);
    lbPortalURL = makeLabel(p, "lbPortalURL", QStringLiteral("URL"), QRect(10, 535, 245, 20));
    cvOpenURL = makeIcon(p, "cvOpenURL", OpenURL24(), LanguageModule::langShowURL(),
                         QRect(489, 553, 24, 24));

    CheckBoxInactive = place(new QCheckBox(LanguageModule::langMarkAsInactive(), CanvasDetails),
                             "CheckBoxInactive", CanvasDetails, QRect(10, 607, 518, 20));
    PushButton1 = place(new QPushButton(QStringLiteral("Check Alarm"), CanvasDetails),
                        "PushButton1", CanvasDetails, QRect(349, 618, 172, 20));
    PushButton1->hide();
    lbDown = place(new ScrollHintLabel(QChar(0x2B07), CanvasDetails), "lbDown", CanvasDetails,
                   QRect(533, 3, 16, 20), A::Top | A::Right);
    lbDown->setToolTip(LanguageModule::langScrollToBottom());
    lbDown->hide();

    connect(PushButton1, &QPushButton::clicked, this, &ContDetails::PushButton1_Action);
    connect(lbDown, &ScrollHintLabel::mouseDown, this, &ContDetails::lbDown_MouseDown);
    connect(lbDown, &ScrollHintLabel::mouseExit, this, &ContDetails::lbDown_MouseExit);
    connect(lbDown, &ScrollHintLabel::mouseEnter, this, &ContDetails::lbDown_MouseEnter);
}

void ContDetails::_CreateControls2() {
    // Anchored right and bottom: its lower edge is at 821 of 827, and it stays 6 pixels above the
    // pane's edge when the height changes.
    lbUp = place(new ScrollHintLabel(QChar(0x2B06), CanvasDetails), "lbUp", CanvasDetails,
                 QRect(533, 801, 16, 20), A::Right | A::Bottom);
    lbUp->setToolTip(LanguageModule::langScrollToTop());
    lbUp->hide();
    lbDown1 = place(new ScrollHintLabel(QChar(0x2B07), CanvasDetails), "lbDown1", CanvasDetails,
                    QRect(533, 20, 16, 20), A::Top | A::Right);
    lbDown1->setColour(HoverColour);
    lbDown1->setToolTip(LanguageModule::langScrollToBottom());
    lbDown1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Sets the interval only. The timer does not run until it is started, and then fires every
    // five seconds until it is stopped.
    Timer1->setInterval(5000);
    // A child of the pane itself and made after CanvasDetails, so it lies above the whole canvas.
    // At (10, 206) it covers tfContractor, which stands at (10, 205), whenever it is shown.
    cbVPartner = place(new DetailsComboBox(this), "cbVPartner", this, QRect(10, 206, 465, 20));
    // "None" from the start, so the popup offers it also before the partner table was read.
    cbVPartner->addItem(LanguageModule::langKeiner(), qint64(0));
    cbVPartner->hide();

    connect(lbUp, &ScrollHintLabel::mouseDown, this, &ContDetails::lbUp_MouseDown);
    connect(lbUp, &ScrollHintLabel::mouseEnter, this, &ContDetails::lbUp_MouseEnter);
    connect(lbUp, &ScrollHintLabel::mouseExit, this, &ContDetails::lbUp_MouseExit);
    connect(lbDown1, &ScrollHintLabel::mouseDown, this, &ContDetails::lbDown1_MouseDown);
    connect(lbDown1, &ScrollHintLabel::mouseExit, this, &ContDetails::lbDown1_MouseExit);
    connect(lbDown1, &ScrollHintLabel::mouseEnter, this, &ContDetails::lbDown1_MouseEnter);
    connect(Timer1, &QTimer::timeout, this, &ContDetails::Timer1_Action);
    // Connected after the first row was added: a row added to an empty combo becomes the current
    // one and signals the change, which would run cbVPartner_Change during construction.
    connect(cbVPartner, &QComboBox::currentIndexChanged, this, &ContDetails::cbVPartner_Change);
    connect(cbVPartner, &DetailsComboBox::mouseExit, this, &ContDetails::cbVPartner_MouseExit);
}

void ContDetails::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_opened) {
        // Set before the call, so that a show event arising inside Event_Open does not start it a
        // second time.
        m_opened = true;
        Event_Open();
    }
}

void ContDetails::Event_Open() {
    CheckmacOSContactsUsing();
    CheckAllowedElements();
}

// Returning true keeps an event from the watched control. If commitEdit fails, the press on the
// icon is swallowed and nothing opens, because the contract would not yet hold what the form
// shows.
bool ContDetails::eventFilter(QObject *watched, QEvent *event) {
    // The form's icons take no focus: what they open or send acts on the contract with the field
    // being edited stored first.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu) &&
        qobject_cast<IconCanvas *>(watched) && !commitEdit())
        return true;
    // Entering and leaving are noted and passed on. A press is swallowed only if
    // tfContractor_MouseDown returns true; otherwise the field still gets it, for instance to
    // place its cursor.
    if (watched == tfContractor) {
        switch (event->type()) {
            case QEvent::Enter:
                tfContractor_MouseEnter();
                break;
            case QEvent::Leave:
                tfContractor_MouseExit();
                break;
            case QEvent::MouseButtonPress: {
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                if (tfContractor_MouseDown(at.x(), at.y()))
                    return true;
                break;
            }
            // A read-only field refuses drops by itself; the drop decides what it takes.
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
                auto *drag = static_cast<QDragMoveEvent *>(event);
                const QPoint at = drag->position().toPoint();
                const QString text = drag->mimeData() ? drag->mimeData()->text() : QString();
                if (tfContractor_DragOver(at.x(), at.y(), text, drag->dropAction())) {
                    // Copy is set whatever the source proposes. With a move, the source could
                    // remove its own data after the drop.
                    drag->setDropAction(Qt::CopyAction);
                    drag->accept();
                }
                // Taken also when the drag was not accepted, so that the field's own handling does
                // not answer a second time.
                return true;
            }
            case QEvent::Drop: {
                auto *drop = static_cast<QDropEvent *>(event);
                // A drop without text ends here without effect: it is neither accepted nor passed
                // on.
                if (drop->mimeData() && drop->mimeData()->hasText()) {
                    drop->setDropAction(Qt::CopyAction);
                    drop->accept();
                    tfContractor_DropObject(drop->mimeData()->text(), Qt::CopyAction);
                }
                return true;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Category box

namespace {

// Keeps two outcomes apart that both leave the id at 0: with found false the database could not be
// asked, with found true and count 0 the name is free.
struct CategoryMatch {
    bool found = false;  // the lookup ran
    qint64 count = 0;
    qint64 id = 0;
};

// Names match exactly: case and blanks count.
CategoryMatch findCategory(const QString &name) {
    CategoryMatch match;
    if (!Module1::MyDB)
        return match;
    // An aggregate without GROUP BY gives exactly one row even if nothing matches, then with count
    // 0 and, through IFNULL, id 0. If the same name is stored under ids 7 and 4, the count is 2
    // and the id 4. COLLATE BINARY overrules whatever collation the column has.
    platform::Statement st =
        Module1::MyDB->prepare(QStringLiteral("SELECT COUNT(*), IFNULL(MIN(kat_id), 0) FROM "
                                              "kategorie WHERE kat_name = ? COLLATE BINARY"));
    if (!st.isValid())
        return match;
    // Bound and not pasted into the statement, so quotes in a name do no harm. Parameters count
    // from 1, the result columns below from 0.
    st.bind(1, name);
    if (!st.step())
        return match;
    match.found = true;
    match.count = st.int64(0);
    match.id = st.int64(1);
    return match;
}

}  // namespace

// Turns the text of the box into a category of the current contract: an existing name is chosen,
// an unknown one is stored first. An empty text leaves the contract's category as it was, and so
// does a failed lookup or insert.
void ContDetails::Check4NewKategorie() {
    const QString name = cbKategorie->currentText();
    if (name.isEmpty())
        return;
    const CategoryMatch match = findCategory(name);
    if (!match.found) {
        Module1::ErrorText = LanguageModule::langDBKategorieError();
        Module1::ShowInfoLine(Module1::ErrorText);
        return;
    }
    // For an unknown name this is 0 until Add2Kategorie has the new id. If the insert fails it
    // stays 0, while the contract keeps its old kategorie_id.
    Module1::KategorieID = match.id;
    if (match.count != 0) {
        Module1::ShowInfoLine(name);
        // A typed name equal to a category chooses that category.
        if (Module1::CurrentContract)
            Module1::CurrentContract->kategorie_id = match.id;
        return;
    }
    Module1::ShowInfoLine(LanguageModule::langDBKategorieNew() + name);
    qint64 id = 0;
    if (!Add2Kategorie(name, &id))
        return;
    // Rereads the list so that the new category stands at its sorted place and the filter offers
    // it too. This empties the box and leaves no row chosen, so the row and the text are set again
    // below.
    GetKategorien();
    {
        const QSignalBlocker blocker(cbKategorie);
        // If the reread failed there is no row with this id and findData gives -1. Choosing -1
        // clears the text, and setEditText then still shows the name.
        const int row = cbKategorie->findData(id);
        cbKategorie->setCurrentIndex(row);
        cbKategorie->setEditText(name);
    }
    Module1::KategorieID = id;
    if (Module1::CurrentContract)
        Module1::CurrentContract->kategorie_id = id;
}

// Stores the name without looking for an equal one; Check4NewKategorie does that beforehand. The
// pointer id may be null, and on failure neither it nor KategorieID is changed.
bool ContDetails::Add2Kategorie(const QString &name, qint64 *id) {
    const std::optional<qint64> added = KategorieStore::insert(name);
    if (!added) {
        Module1::ErrorText = LanguageModule::langDBKategorieError();
        Module1::ShowInfoLine(Module1::ErrorText);
        return false;
    }
    Module1::KategorieID = *added;
    if (id)
        *id = Module1::KategorieID;
    Module1::InfoText = Texts::fillXX(LanguageModule::langDBKategorieAdd(), name);
    Module1::ShowInfoLine(Module1::InfoText);
    return true;
}

// Refills two boxes from one read, the filter of the contract list and the form's own cbKategorie.
// If the connection or the statement fails, both keep their old rows.
void ContDetails::GetKategorien() {
    if (!ConnectForList())
        return;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT * FROM kategorie ORDER BY kat_name"));
    if (!st.isValid())
        return;
    // The columns are looked up by name because SELECT * promises no order of them.
    const int idColumn = st.columnIndex(QStringLiteral("kat_id"));
    const int nameColumn = st.columnIndex(QStringLiteral("kat_name"));
    QStringList names;
    QList<qint64> ids;
    while (st.step()) {
        // A row whose id reads as empty text is left out, as it could not be found again by its
        // id.
        if (st.text(idColumn).isEmpty())
            continue;
        names.append(st.text(nameColumn));
        ids.append(st.int64(idColumn));
    }

    QComboBox *filter = m_window ? m_window->ContMenu1()->pmKategorie() : nullptr;
    if (filter) {
        // A category or the inactive filter the user chose stays chosen; "All" means none.
        const qint64 chosen =
            filter->currentIndex() >= 0 ? filter->currentData().toLongLong() : qint64(-1);
        const QSignalBlocker blocker(filter);
        filter->clear();
        // The filter's data are the category ids, with -1 for "All" and -2 for the inactive
        // contracts, so these two values must not occur as ids.
        filter->addItem(LanguageModule::langAll(), qint64(-1));
        filter->addItem(LanguageModule::langInactiveContract(), qint64(-2));
        for (qsizetype i = 0; i < names.size(); ++i)
            filter->addItem(names[i], ids[i]);
        // The choice is found again by id, because row numbers shift: category 7 in row 2 moves to
        // row 3 when a new name sorts before it. If the chosen category is gone, findData gives -1
        // and no entry is chosen.
        filter->setCurrentIndex(chosen == -1 ? 0 : filter->findData(chosen));
    }
    const QSignalBlocker blocker(cbKategorie);
    cbKategorie->clear();
    for (qsizetype i = 0; i < names.size(); ++i)
        cbKategorie->addItem(names[i], ids[i]);
    // The first addItem made row 0 current. Without this step the form would show the first
    // category of the alphabet as the contract's own. The text is cleared with it, so callers that
    // need it must set it again.
    cbKategorie->setCurrentIndex(-1);
}

// Returns 0 in two cases. A name that is not stored gives 0 without a message and sets KategorieID
// to 0; a lookup that could not run shows the message and leaves KategorieID alone.
qint64 ContDetails::GetKategorieID(const QString &name) {
    const CategoryMatch match = findCategory(name);
    if (!match.found) {
        Module1::ShowInfoLine(QStringLiteral("Fehler: Kategorie not found"));
        return 0;
    }
    Module1::KategorieID = match.id;
    return match.id;
}

// Clearing and enabling

void ContDetails::ClearAllFields() {
    // No signals are blocked in this method, so handlers connected to these controls see the
    // clearing as ordinary changes.
    tfVertrag->clear();
    tfVNummer->clear();
    cbKategorie->setCurrentIndex(-1);
    tfBeitrag->clear();
    tfBenutzer->clear();
    tfKennwort->clear();
    tfKuendigungsfrist->clear();
    tfLaufzeit->clear();
    tfSelbstbeteiligung->clear();
    pmZahlungsweise->setCurrentIndex(-1);
    taBemerkung->clear();
    cbVerlaengerung->setChecked(false);
    lbID->setText(QStringLiteral("ID:"));
    // The rows of these two lists stay for the next contract; only the text goes.
    cbVPerson->setEditText(QString());
    cbKundenNR->setEditText(QString());
    tfContractor->clear();
    // Reset before the repaint below, because repaint() draws at once and not when control returns
    // to the event loop.
    Module1::CurrentTerminDay = 0;
    cvCalender->repaint();
    CheckBoxInactive->setChecked(false);
}

void ContDetails::EnableAllFields(bool enabled) {
    // Acts on the controls listed here and no others; the date controls and the person box, for
    // example, keep their state.
    for (QWidget *w : std::initializer_list<QWidget *>{
             tfVertrag, tfVNummer, cbKategorie, tfBeitrag, tfBenutzer, tfKennwort,
             tfKuendigungsfrist, tfLaufzeit, tfSelbstbeteiligung, pmZahlungsweise, taBemerkung,
             cbVerlaengerung})
        w->setEnabled(enabled);
}

// Gives a text of its own for 0, the singular for 1 and the plural for the rest. No blank is put
// after the number, so it has to come with the language text.
QString ContDetails::countText(int rows) {
    if (rows == 0)
        return LanguageModule::langNoContracts();
    return QString::number(rows) +
           (rows == 1 ? LanguageModule::langContract() : LanguageModule::langContracts());
}

void ContDetails::CheckVertragsCount() {
    if (!m_window)
        return;
    // Counts the rows the list shows, not the contracts in the database, so a filtered list gives
    // the filtered number.
    m_window->VertragsInfo()->setText(
        ContDetails::countText(m_window->ContMenu1()->LBVertrag()->RowCount()));
}

// Person and customer-number lists

namespace {

// The distinct non-empty values of a fixed statement, in its order.
bool readValues(const QString &sql, QStringList *values) {
    // Values are appended to what the caller's list already holds. False means that the statement
    // could not be prepared; a table without rows gives true and adds nothing.
    platform::Statement st = Module1::db().prepare(sql);
    if (!st.isValid())
        return false;
    while (st.step()) {
        const QString value = st.text(0);
        if (!value.isEmpty())
            values->append(value);
    }
    return true;
}

// A list filled now needs no filling when its box first takes the focus.
void dismissFocusLoader(QWidget *box) {
    if (auto *loader = box->findChild<FirstFocusLoader *>(QString(), Qt::FindDirectChildrenOnly))
        loader->dismiss();
}

// New rows at once; the typed text stays and no row is chosen.
void refill(QComboBox *box, const QStringList &rows) {
    // Read before clear(), which also empties the line edit. setEditText has to be last: addItems
    // makes the first row current and puts its text into the box, and setCurrentIndex(-1) clears
    // the text again.
    const QString text = box->currentText();
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(rows);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

}  // namespace

void ContDetails::GetVPerson() {
    if (!ConnectForList())
        return;
    QStringList persons;
    // LOWER sorts "anna" before "Bert", where a plain binary order would put all capitals first.
    // The box keeps its rows if this read fails.
    if (!readValues(QStringLiteral("SELECT DISTINCT vperson FROM vertrag ORDER BY LOWER(vperson)"),
                    &persons))
        return;
    // Also called in the middle of a fill (the insert of a new contract): the flag stays as found.
    const bool loaded = Module1::DataLoaded;
    Module1::DataLoaded = false;
    refill(cbVPerson, persons);
    dismissFocusLoader(cbVPerson);
    Module1::DataLoaded = loaded;
}

void ContDetails::GetKundenNR() {
    if (!ConnectForList())
        return;
    QStringList numbers;
    const bool loaded = Module1::DataLoaded;
    Module1::DataLoaded = false;
    if (readValues(QStringLiteral("SELECT DISTINCT kunden_nr FROM vertrag ORDER BY kunden_nr"),
                   &numbers)) {
        refill(cbKundenNR, numbers);
        dismissFocusLoader(cbKundenNR);
    } else {
        // After a failed read the old rows stay, but no row is chosen any more. The text is saved
        // first because setCurrentIndex(-1) would clear it.
        const QString text = cbKundenNR->currentText();
        const QSignalBlocker blocker(cbKundenNR);
        cbKundenNR->setCurrentIndex(-1);
        cbKundenNR->setEditText(text);
    }
    Module1::DataLoaded = loaded;
}

// Icons and scroll labels

bool ContDetails::cvAttachment_MouseDown(int, int) {
    // Without a selected contract the attachments window does not open. The press still counts as
    // handled, which is why true is returned here too.
    if (!m_window || m_window->ContMenu1()->selectedRowCount() < 1)
        return true;
    WindowAttachments::instance()->Show();
    return true;
}

bool ContDetails::cvKategorien_MouseDown(int, int) {
    WindowKategorien::instance()->Show();
    return true;
}

bool ContDetails::lbDown_MouseDown(int, int) {
    // A scroll bar limits a value to its range, so the pane's full height leads to the end: with a
    // height of 827 and a maximum of 300 it stops at 300.
    if (m_window)
        m_window->ScrollBar1()->setValue(height());
    lbDown->setColour(ClickedColour);
    return true;
}

void ContDetails::lbDown_MouseExit() {
    lbDown->setColour(RestColour);
}

void ContDetails::lbDown_MouseEnter() {
    lbDown->setColour(HoverColour);
}

bool ContDetails::lbUp_MouseDown(int, int) {
    if (m_window)
        m_window->ScrollBar1()->setValue(0);
    lbUp->setColour(ClickedColour);
    return true;
}

void ContDetails::lbUp_MouseEnter() {
    lbUp->setColour(HoverColour);
}

void ContDetails::lbUp_MouseExit() {
    lbUp->setColour(RestColour);
}

bool ContDetails::lbDown1_MouseDown(int, int) {
    if (m_window)
        m_window->ScrollBar1()->setValue(height());
    lbDown1->setColour(ClickedColour);
    return true;
}

void ContDetails::lbDown1_MouseExit() {
    lbDown1->setColour(ClickedColour);
}

void ContDetails::lbDown1_MouseEnter() {
    lbDown1->setColour(Down1HoverColour);
}

void ContDetails::GetAllContractsDD() {
    if (!m_window || !ConnectForList())
        return;
    // The left join keeps contracts that have no partner, and IFNULL turns the missing name or
    // number into an empty text. A row reads like "Name|Partner:  Number", or "Name|:  " if both
    // are missing.
    platform::Statement st = Module1::db().prepare(QStringLiteral(
        "SELECT v.vID, v.vbezeichnung, IFNULL(p.vpartner_name, ''), IFNULL(v.vnummer, '') "
        "FROM vertrag v LEFT JOIN vpartner p ON p.vpartner_id = v.vpartner_id "
        "ORDER BY v.vbezeichnung"));
    if (!st.isValid())
        return;
    // Collected completely before the list is touched, so a statement that cannot be prepared
    // leaves the shown rows as they are.
    QList<VariableListRow> rows;
    while (st.step())
        rows.append(
            {st.text(1) + QLatin1Char('|') + st.text(2) + QStringLiteral(":  ") + st.text(3),
             st.int64(0)});
    m_window->ContMenu1()->LBVertrag()->setRows(std::move(rows));
    // Follows setRows because the count is taken from the list itself.
    CheckVertragsCount();
}

// Loading a contract

void ContDetails::ShowContract(qint64 id) {
    // Whole and editable, as a selected row shows it.
    if (m_window)
        m_window->ContMenu1()->showInPane(id);
}
