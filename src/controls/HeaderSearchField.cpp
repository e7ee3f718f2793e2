/*
 * Lets a line edit search while the user types. An edit restarts a single-shot pause, and the end
 * of that pause, Return, an emptied field or a chosen recent search leads to Action(), which
 * passes the text to the toolbar field's shared search. The placeholder is real text in the field,
 * so it is put in and taken out through setProgramText(), which keeps signals quiet. The recent
 * searches in m_recent feed a menu that is rebuilt from the template whenever it is about to show.
 */
#include "controls/HeaderSearchField.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "mainwindow/WindowState.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

MyCustomNSSearchFieldMBS::MyCustomNSSearchFieldMBS(NSToolbarSearchField::ListActions actions,
                                                   QWidget *parent)
    : QLineEdit(parent),
      m_actions(std::move(actions)),
      m_placeholder(LanguageModule::langSucheVertrag()) {
    setObjectName(QStringLiteral("MyCustomNSSearchFieldMBS"));
    // Out of the Tab order: the field lies above the visible area.
    setFocusPolicy(Qt::ClickFocus);
    setUp();
}

MyCustomNSSearchFieldMBS::MyCustomNSSearchFieldMBS(const QString &placeholder, QWidget *parent)
    : QLineEdit(parent), m_placeholder(placeholder) {
    setUp();
}

bool MyCustomNSSearchFieldMBS::isPlaceholder(const QString &value) const {
    return Texts::sameText(value, m_placeholder);
}

void MyCustomNSSearchFieldMBS::setUp() {
    setClearButtonEnabled(true);
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &MyCustomNSSearchFieldMBS::fillMenu);
    QAction *find =
        addAction(SearchMenuTemplate::magnifierIcon(palette().color(QPalette::PlaceholderText)),
                  QLineEdit::LeadingPosition);
    find->setObjectName(QStringLiteral("SearchMenuButton"));
    connect(find, &QAction::triggered, this, [this] {
        // Asked at each click, not at set-up, so a derived field can open its menu at some times
        // and not at others.
        if (showsMenu())
            m_menu->popup(mapToGlobal(QPoint(0, height())));
    });
    m_pause = new QTimer(this);
    m_pause->setObjectName(QStringLiteral("SearchTimer"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(NSToolbarSearchField::PauseMs);
    // Action() is virtual and the call through its pointer is resolved when the timer fires, so a
    // derived field's override runs although the connection is made in the base constructor.
    connect(m_pause, &QTimer::timeout, this, &MyCustomNSSearchFieldMBS::Action);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // An emptied field searches at once. Stopping the pause keeps a search pending from the
        // earlier letters from running after it.
        if (typed.isEmpty()) {
            m_pause->stop();
            Action();
        } else {
            m_pause->start();
        }
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // Without the stop, the pause begun by the last letter would run the same search a second
        // time.
        m_pause->stop();
        remember(text());
        Action();
    });
    Open();
}

MyCustomNSSearchFieldMBS::~MyCustomNSSearchFieldMBS() {
    Close();
}

void MyCustomNSSearchFieldMBS::setProgramText(const QString &value) {
    const QSignalBlocker blocker(this);
    setText(value);
}

void MyCustomNSSearchFieldMBS::Open() {
    setProgramText(m_placeholder);
}

void MyCustomNSSearchFieldMBS::Close() {
    if (text().isEmpty())
        setProgramText(m_placeholder);
}

void MyCustomNSSearchFieldMBS::mouseExited() {
    if (text().isEmpty())
        setProgramText(m_placeholder);
}

void MyCustomNSSearchFieldMBS::mousePressEvent(QMouseEvent *event) {
    // The placeholder goes before the base class handles the press, so the cursor lands in an
    // empty field.
    if (isPlaceholder(text()))
        setProgramText(QString());
    QLineEdit::mousePressEvent(event);
}

void MyCustomNSSearchFieldMBS::leaveEvent(QEvent *event) {
    mouseExited();
    QLineEdit::leaveEvent(event);
}

void MyCustomNSSearchFieldMBS::Action() {
    NSToolbarSearchField::search(text(), m_actions);
}

// With a name, the stored list replaces the one in memory, cut to the maximum. An empty name
// leaves m_recent as it is and ends the saving.
void MyCustomNSSearchFieldMBS::setRecentsAutosaveName(const QString &name) {
    m_autosaveName = name;
    if (!name.isEmpty())
        m_recent = WindowState::recents(name).mid(0, m_maximumRecents);
}

void MyCustomNSSearchFieldMBS::setMaximumRecents(int count) {
    // A negative count becomes 0, which keeps no searches.
    m_maximumRecents = qMax(0, count);
    // The kept list may hold more than the old maximum let through.
    const QStringList kept =
        m_autosaveName.isEmpty() ? m_recent : WindowState::recents(m_autosaveName);
    m_recent = kept.mid(0, m_maximumRecents);
}

void MyCustomNSSearchFieldMBS::setSearchMenuTemplate(QMenu *menu) {
    m_template = menu;
    if (!menu)
        return;
    m_menu->setTitle(menu->title());
    // The items are looked up here once, so the clearing item must be in the template before the
    // template is set.
    for (QAction *item : menu->actions()) {
        if (SearchMenuTemplate::tagOf(item) == SearchMenuTemplate::ClearRecentsTag)
            connect(item, &QAction::triggered, this, [this] { setRecentSearches({}); });
    }
}

void MyCustomNSSearchFieldMBS::setRecentSearches(const QStringList &searches) {
    m_recent = searches.mid(0, m_maximumRecents);
    if (!m_autosaveName.isEmpty())
        WindowState::setRecents(m_autosaveName, m_recent);
}

void MyCustomNSSearchFieldMBS::remember(const QString &value) {
    if (value.isEmpty() || isPlaceholder(value))
        return;
    QStringList list = m_recent;
    // Removing before prepending moves a repeated search to the front: C searched again in A, B, C
    // gives C, A, B. The cut to the maximum in setRecentSearches() then drops the oldest.
    list.removeAll(value);
    list.prepend(value);
    setRecentSearches(list);
}

void MyCustomNSSearchFieldMBS::fillMenu() {
    const QList<QAction *> items = m_template ? m_template->actions() : QList<QAction *>();
    SearchMenuTemplate::fill(m_menu, items, m_recent, [this](const QString &recent) {
        setProgramText(recent);
        m_pause->stop();
        Action();
    });
}

void MyCustomNSSearchFieldMBS::log(const QString &value) {
    if (!l)
        return;
    l->addItem(value);
    l->scrollToBottom();
}
