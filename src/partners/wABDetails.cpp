/*
 * Shows one person from the address book as a card in a window of its own. The window's
 * constructor reads the id in Module1::ABuidToShow, so that id has to be set before the window is
 * made. It fetches the card once and passes it to setPerson, which builds the header and a
 * two-column grid from scratch. Labels and the name come from two static helpers, and the window
 * title uses the same name as the card.
 */
#include "partners/wABDetails.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/Module1.h"
#include "mainwindow/AnchorLayout.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

// Plain text keeps card content such as "<b>" literal, where Qt's automatic format detection could
// render it as markup.
QLabel *valueLabel(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    l->setWordWrap(true);
    return l;
}

// Empty parts are dropped, so the address has no blank lines. A card with only a street, postal
// code and town gives two lines; an address with nothing in it gives an empty text, which
// setPerson leaves out of the grid.
QString addressText(const platform::ContactCard::Address &a) {
    QStringList lines;
    for (const QString &part : {a.poBox, a.extended, a.street})
        if (!part.isEmpty())
            lines << part;
    // Trimming removes the joining blank when one half is missing: an empty code and "Wien" join
    // to " Wien" and end as "Wien". With both missing the result is empty and no line is added.
    const QString town = QStringList{a.postalCode, a.locality}.join(QLatin1Char(' ')).trimmed();
    if (!town.isEmpty())
        lines << town;
    for (const QString &part : {a.region, a.country})
        if (!part.isEmpty())
            lines << part;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// An explicit label wins over the types, then fax is checked, then the first known type counts,
// and the fallback comes last. For {"voice", "cell"} the first is unknown and is skipped, so the
// mobile text is returned.
QString PersonCardView::labelFor(const QStringList &types, const QString &label,
                                 const QString &fallback) {
    struct Known {
        const char *name;
        // Holds the text function, not its result: the table is built once, yet each lookup asks
        // for the text again.
        QString (*text)(const QString &);
    };
    static const Known known[] = {
        {"home", PersonCardLanguage::langHome},
        {"work", PersonCardLanguage::langWork},
        {"other", PersonCardLanguage::langOther},
        {"cell", PersonCardLanguage::langMobile},
        {"mobile", PersonCardLanguage::langMobile},
        {"main", PersonCardLanguage::langMain},
        {"pager", PersonCardLanguage::langPager},
        {"homefax", PersonCardLanguage::langHomeFax},
        {"workfax", PersonCardLanguage::langWorkFax},
        {"homepage", PersonCardLanguage::langHomePage},
        {"anniversary", PersonCardLanguage::langAnniversary},
        {"spouse", PersonCardLanguage::langSpouse},
        {"child", PersonCardLanguage::langChild},
        {"parent", PersonCardLanguage::langParent},
        {"father", PersonCardLanguage::langFather},
        {"mother", PersonCardLanguage::langMother},
        {"friend", PersonCardLanguage::langFriend},
        {"assistant", PersonCardLanguage::langAssistant},
        {"manager", PersonCardLanguage::langManager},
    };
    // An empty result means the name is not in the table; both uses below test for that.
    const auto lookup = [](const QString &name) -> QString {
        for (const Known &k : known)
            if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
                return k.text({});
        return {};
    };
    // A label found in the table is translated whatever its case; any other is shown exactly as
    // the card has it, so "Boat" stays "Boat".
    if (!label.isEmpty()) {
        const QString text = lookup(label);
        return text.isEmpty() ? label : text;
    }
    // Has to come before the loop: {"work", "fax"} would otherwise stop at "work" and lose the
    // fax. A fax without "home" counts as a work fax.
    if (types.contains(QLatin1String("fax")))
        return types.contains(QLatin1String("home")) ? PersonCardLanguage::langHomeFax()
                                                     : PersonCardLanguage::langWorkFax();
    for (const QString &type : types) {
        if (const QString text = lookup(type); !text.isEmpty())
            return text;
    }
    return fallback;
}

// Joining empty parts leaves surplus blanks, which simplified() removes: " Anna  Berg " becomes
// "Anna Berg". The result is empty when the card has no name, formatted name or company.
QString PersonCardView::nameOf(const platform::ContactCard &c) {
    const QString name = QStringList{c.honorificPrefixes, c.givenName, c.additionalNames,
                                     c.familyName, c.honorificSuffixes}
                             .join(QLatin1Char(' '))
                             .simplified();
    if (!name.isEmpty())
        return name;
    return c.formattedName.isEmpty() ? c.organization : c.formattedName;
}

// The page must follow the width of the scroll area, or the wrapped labels would not adapt to it.
// Setting no person installs the empty page from the start.
PersonCardView::PersonCardView(QWidget *parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    setPerson(std::nullopt);
}

// Each call builds a new page; setWidget takes ownership of it and deletes the previous one, so
// pointers to labels of an earlier page must not be kept. Without a card the page holds nothing
// but a stretch.
void PersonCardView::setPerson(const std::optional<platform::ContactCard> &card) {
    m_person = card;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PersonCardPage"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 16);
    if (!card) {
        outer->addStretch();
        setWidget(page);
        return;
    }
    const platform::ContactCard &c = *card;

    // Header: photo, names, title, company.
    auto *header = new QHBoxLayout;
    QPixmap photo;
    // Data that cannot be decoded is treated like a missing photo: no label is made and the names
    // begin at the left edge.
    if (!c.photo.isEmpty() && photo.loadFromData(c.photo)) {
        auto *picture = new QLabel(page);
        picture->setObjectName(QStringLiteral("Photo"));
        // The longer side becomes 72 and the proportions stay: 200 by 100 turns into 72 by 36,
        // centred in the fixed 76 by 76 label.
        picture->setPixmap(photo.scaled(72, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture->setFixedSize(76, 76);
        picture->setAlignment(Qt::AlignCenter);
        header->addWidget(picture, 0, Qt::AlignTop);
    }
    auto *names = new QVBoxLayout;
    const QString name = nameOf(c);
    auto *title = valueLabel(name, page);
    title->setObjectName(QStringLiteral("Name"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    names->addWidget(title);
    const auto joined = [](const QStringList &parts, const QString &separator) {
        QStringList kept;
        for (const QString &p : parts)
            if (!p.isEmpty())
                kept << p;
        return kept.join(separator);
    };
    // A line equal to the name is skipped, because nameOf falls back to the company and the card
    // would show it twice. With a unit appended the line differs from the name and stays.
    for (const QString &line :
         {joined({c.title, c.role}, QStringLiteral(", ")),
          joined(QStringList{c.organization} + c.organizationUnits, QStringLiteral(" – "))}) {
        if (!line.isEmpty() && line != name)
            names->addWidget(valueLabel(line, page));
    }
    names->addStretch();
    header->addLayout(names, 1);
    outer->addLayout(header);

    // The fields by kind, each a label column and a value column.
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    int row = 0;
    // The row advances only after a value was placed, so empty fields leave no gap in the grid.
    const auto add = [&](const QString &label, const QString &value) {
        if (value.isEmpty())
            return;
        auto *l = new QLabel(label, page);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        l->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(l, row, 0);
        auto *v = valueLabel(value, page);
        v->setObjectName(QStringLiteral("Value"));
        grid->addWidget(v, row, 1);
        ++row;
    };
    using V = platform::ContactCard::Value;
    const auto addValues = [&](const QList<V> &values, const QString &fallback) {
        for (const V &v : values)
            add(labelFor(v.types, v.label, fallback), v.value);
    };
    // The primary mail first, the others in file order.
    const QString primary = platform::primaryEmail(c);
    QList<V> mails;
    // Only the first match moves to the front. With a, b, c, b and b as primary the order becomes
    // b, a, c, b; without the flag the second b would be moved forward as well.
    bool primaryTaken = false;
    for (const V &v : c.emails) {
        if (!primaryTaken && v.value == primary) {
            mails.prepend(v);
            primaryTaken = true;
        } else {
            mails.append(v);
        }
    }
    addValues(c.phones, PersonCardLanguage::langPhone());
    addValues(mails, PersonCardLanguage::langEmail());
    addValues(c.urls, PersonCardLanguage::langHomePage());
    // Addresses have several parts instead of one value, so they bypass addValues and are turned
    // into text first.
    for (const platform::ContactCard::Address &a : c.addresses)
        add(labelFor(a.types, a.label, PersonCardLanguage::langAddress()), addressText(a));
    addValues(c.impps, PersonCardLanguage::langInstantMessage());
    add(PersonCardLanguage::langBirthday(), c.birthday);
    add(PersonCardLanguage::langAnniversary(), c.anniversary);
    addValues(c.related, PersonCardLanguage::langRelated());
    add(PersonCardLanguage::langNote(), c.note);
    outer->addSpacing(12);
    outer->addLayout(grid);
    // The rows stay under the header; only the end takes the free height (the header's own
    // stretch would share it otherwise).
    outer->addStretch(1);
    // Comes last because the page needs its layout before QScrollArea takes it over.
    setWidget(page);
}

// The id is copied, so a later change of Module1::ABuidToShow does not affect a window already
// open.
wABDetails::wABDetails() : m_personId(Module1::ABuidToShow) {
    setObjectName(QStringLiteral("wABDetails"));
    // Closing deletes the window, so it has to be created with new, and pointers to it are invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    auto *content = new QWidget(this);
    setCentralWidget(content);
    content->resize(528, 572);
    auto *anchors = new AnchorLayout(content);

    // CocoaControlMBS1_GetView: the person of the id read once, now.
    m = new PersonCardView(content);
    m->setObjectName(QStringLiteral("CocoaControlMBS1"));
    m->shouldShowLinkedPeople = true;
    m->setPerson(platform::AddressBook::shared().cardByUid(m_personId));
    // Titled by the person; without one the desktop names the program.
    if (m->person())
        setWindowTitle(PersonCardView::nameOf(*m->person()));
    // A second name for the same view, not a second widget.
    CocoaControlMBS1 = m;
    // The positions belong to the 528 by 572 content: the card ends at 20 + 488 = 508, as does the
    // button at 400 + 108, leaving 20 on the right.
    anchors->add(m, QRect(20, 20, 488, 500), A::All);

    PushButton1 = new QPushButton(Texts::mnemonicForm(PrintingLanguage::langClose()), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);
    anchors->add(PushButton1, QRect(400, 532, 108, 20), A::Right | A::Bottom);
    connect(PushButton1, &QPushButton::clicked, this, &wABDetails::PushButton1_Action);
    // The cancel button: Escape presses it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button's click, so Escape and the mouse share PushButton1_Action.
    connect(escape, &QShortcut::activated, PushButton1, &QPushButton::click);

    CheckBox1 = new QCheckBox(QStringLiteral("Edit"), content);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    anchors->add(CheckBox1, QRect(20, 531, 211, 20), A::Left | A::Bottom);
    CheckBox1->setVisible(false);
    connect(CheckBox1, &QCheckBox::toggled, this, &wABDetails::CheckBox1_Action);

    resize(528, 572);
}

void wABDetails::PushButton1_Action() {
    // Deletion follows from the close, so nothing here may rely on the window living on.
    close();
}

void wABDetails::CheckBox1_Action() {
    m->editing = CheckBox1->isChecked();
}
