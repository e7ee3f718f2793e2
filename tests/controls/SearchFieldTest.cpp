/*
 * Tests the two search fields of the contract list: the toolbar's, and the header's, which adds a
 * placeholder held as its own text and recent searches kept in a file. Both get two callbacks, one
 * to refill the list by the search and one to list everything, and the tests only count these
 * calls. What was searched is read from Module1::SearchFilter, static state that outlives a field,
 * as do the pixmap cache and the state file. The tests therefore reset whichever of these they
 * depend on before they start.
 */
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QtTest/QtTest>

#include "controls/HeaderSearchField.h"
#include "controls/SearchField.h"
#include "core/Module1.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// The menus are filled when about to open, so the signal is sent by hand to get the current
// entries without popping anything up.
QStringList menuEntries(QMenu *menu) {
    Q_EMIT menu->aboutToShow();
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return out;
}

// The magnifier as the field should show it: a ring and a handle in the colour.
QImage drawn(const QColor &colour, qreal ratio) {
    // The pixmap is sized in device pixels, 32 x 32 at ratio 2. With the ratio set on it, the
    // painter still works in 16 x 16 logical units, so the same coordinates serve both ratios.
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colour, 1.6));
    g.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    g.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    g.end();
    return pixmap.toImage();
}

// The size asked for is the logical one; the icon has to deliver it multiplied by the ratio.
QImage shown(const QIcon &icon, qreal ratio) {
    return icon.pixmap(QSize(16, 16), ratio).toImage();
}

}  // namespace

// The field on its own, with the list's two refills counted.
class SearchFieldTest : public QObject {
    Q_OBJECT
    int m_searches = 0;
    int m_all = 0;
    std::unique_ptr<NSToolbarSearchField> m_field;

private Q_SLOTS:
    // The status line is the main window's.
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Counters and filter are cleared before the field exists, so whatever a test finds there came
    // from its own field.
    void init() {
        m_searches = m_all = 0;
        Module1::FilterContracts = false;
        Module1::SearchFilter.clear();
        m_field = std::make_unique<NSToolbarSearchField>(
            NSToolbarSearchField::ListActions{[this] { ++m_searches; }, [this] { ++m_all; }});
        m_field->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_field.get()));
    }
    void cleanup() { m_field.reset(); }
    void cleanupTestCase() { testsupport::closeAllWindows(); }

    // Ten keystrokes restart one pause: no search right after the last key, then exactly one.
    // Waiting two more pauses would bring to light a second one still pending.
    void typingSearchesOnceAfterThePause() {
        QTest::keyClicks(m_field.get(), QStringLiteral("versicheru"));
        QCOMPARE(m_searches, 0);
        QTRY_COMPARE(m_searches, 1);
        QTest::qWait(NSToolbarSearchField::PauseMs * 2);
        QCOMPARE(m_searches, 1);
        // The typed text becomes a prefix pattern, bound three times as a value.
        QCOMPARE(Module1::SearchFilter.values,
                 QVariantList(3, QVariant(QStringLiteral("versicheru%"))));
        // The text must reach the query only through the bound values, never as part of the SQL
        // itself.
        QVERIFY(!Module1::SearchFilter.sql.contains(QStringLiteral("versicheru")));
    }

    void returnSearchesAtOnceAndClearingListsAll() {
        m_field->setText(QStringLiteral("ver"));
        QTest::keyClick(m_field.get(), Qt::Key_Return);
        QCOMPARE(m_searches, 1);
        // Emptying the field lists everything at once, without the typing pause, hence no waiting
        // before the count.
        m_field->clear();
        QCOMPARE(m_all, 1);
        QVERIFY(Module1::SearchFilter.isEmpty());
    }

    void menuFollowsTheTemplate() {
        QMenu *menu = m_field->SearchMenu();
        QCOMPARE(menu->title(), QStringLiteral("Search Menu"));
        // The three kept items are not the whole template: its fourth entry, tagged 1001, is read
        // through menuTemplate() instead.
        QCOMPARE(m_field->items.size(), 3);
        QCOMPARE(m_field->items.at(0)->tag(), 1);
        QCOMPARE(m_field->items.at(1)->tag(), 1000);
        QCOMPARE(m_field->items.at(2)->tag(), 1000);
        QCOMPARE(SearchMenuTemplate::tagOf(m_field->menuTemplate().at(3)), 1001);
        // Without recent searches their heading is left out.
        QCOMPARE(menuEntries(menu), QStringList{QStringLiteral("Clear")});
        // "ver" is searched twice but may appear only once, moved to the front by the later
        // search, so the order is "ver", "car".
        for (const char *typed : {"ver", "car", "ver"}) {
            m_field->setText(QString::fromLatin1(typed));
            QTest::keyClick(m_field.get(), Qt::Key_Return);
        }
        QCOMPARE(menuEntries(menu), (QStringList{"Clear", "---", "Recent Searches", "ver", "car"}));
        // A recent search is put in and searched.
        m_searches = 0;
        // This lists everything but starts no search, so the count of 1 below comes from the menu
        // entry alone.
        m_field->clear();
        menuEntries(menu);
        // Index 4 counts the separator and the heading too: Clear is 0, the separator 1, the
        // heading 2, "ver" 3 and "car" 4.
        menu->actions().at(4)->trigger();
        QCOMPARE(m_field->text(), QStringLiteral("car"));
        QCOMPARE(m_searches, 1);
        QCOMPARE(Module1::SearchFilter.values.value(0), QVariant(QStringLiteral("car%")));
    }

    void clearMovesTheCheckMarkAndEmptiesTheRecents() {
        m_field->setText(QStringLiteral("ver"));
        QTest::keyClick(m_field.get(), Qt::Key_Return);
        // Remembered after the Return has searched, to show that Clear starts no further search.
        const int searches = m_searches;
        // The mark is first put on another item, otherwise its move to Clear could not be told
        // from a mark that was there all along.
        m_field->items.at(2)->setChecked(true);
        m_field->items.at(0)->trigger();
        QVERIFY(m_field->items.at(0)->isChecked());
        QVERIFY(!m_field->items.at(1)->isChecked());
        QVERIFY(!m_field->items.at(2)->isChecked());
        QVERIFY(m_field->recentSearches().isEmpty());
        QCOMPARE(m_field->text(), QStringLiteral("ver"));
        QCOMPARE(m_searches, searches);
        QCOMPARE(menuEntries(m_field->SearchMenu()), QStringList{QStringLiteral("Clear")});
    }

    // An item may be made with a null callback; once one is set, it is called with the item's own
    // tag, here 7.
    void aMenuItemWithoutCallbackDoesNothing() {
        NSSearchFieldMenuItem item(QStringLiteral("x"), 7, nullptr);
        item.trigger();
        qint64 got = 0;
        item.ActionMethod = [&got](qint64 tag) { got = tag; };
        item.trigger();
        QCOMPARE(got, 7);
    }

    // The magnifier is the same picture in every field and at every call: a ring and a
    // handle in the given colour, sharp at both pixel ratios.
    void magnifierIsDrawnInTheGivenColour() {
        const QColor fieldColour = m_field->palette().color(QPalette::PlaceholderText);
        for (int round = 0; round < 3; ++round) {
            // The last round after the pictures kept so far are gone.
            if (round == 2)
                QPixmapCache::clear();
            // The field's colour comes again after red, so a picture kept for one colour and
            // wrongly handed out for another would show up.
            for (const QColor &colour : {fieldColour, QColor(Qt::red), fieldColour}) {
                const QIcon icon = SearchMenuTemplate::magnifierIcon(colour);
                for (const qreal ratio : {1.0, 2.0}) {
                    const QImage picture = shown(icon, ratio);
                    QCOMPARE(picture.size(), QSize(16, 16) * ratio);
                    QCOMPARE(picture.devicePixelRatio(), ratio);
                    // Compared pixel by pixel, so a change to the icon's pen, ring or handle needs
                    // the same change in drawn().
                    QCOMPARE(picture, drawn(colour, ratio));
                }
            }
        }
        // The field's own button must show the same picture as an icon asked for directly.
        QAction *find = m_field->findChild<QAction *>(QStringLiteral("SearchMenuButton"));
        QVERIFY(find);
        QCOMPARE(shown(find->icon(), 1.0), drawn(fieldColour, 1.0));
        QCOMPARE(shown(find->icon(), 2.0), drawn(fieldColour, 2.0));
    }

    // A magnifier drawn ahead is what the next field of its colour shows; a field of another
    // colour draws its own, and the drawing ahead waits for its colour.
    void magnifierDrawnAheadIsTheNextFieldsPicture_data() {
        QTest::addColumn<bool>("fieldsColour");
        QTest::addRow("in the colour of a new field") << true;
        QTest::addRow("in another colour") << false;
    }
    void magnifierDrawnAheadIsTheNextFieldsPicture() {
        QFETCH(bool, fieldsColour);
        const QColor other(Qt::darkCyan);
        // Pictures kept from earlier tests would otherwise be found in the cache, and the one
        // drawn ahead might not be needed.
        QPixmapCache::clear();
        if (fieldsColour)
            NSToolbarSearchField::drawMagnifierAhead();
        else
            SearchMenuTemplate::drawMagnifierAhead(other);
        QVERIFY(SearchMenuTemplate::magnifierDrawnAhead());

        NSToolbarSearchField field({[] {}, [] {}});
        const QColor fieldColour = field.palette().color(QPalette::PlaceholderText);
        // The second row only means something if the two colours differ, so a palette that happens
        // to use this one fails here.
        QVERIFY(fieldColour != other);
        QAction *find = field.findChild<QAction *>(QStringLiteral("SearchMenuButton"));
        QVERIFY(find);
        // A field of the matching colour uses up the drawing ahead, so nothing is left waiting; a
        // field of another colour leaves it in place.
        QCOMPARE(SearchMenuTemplate::magnifierDrawnAhead(), !fieldsColour);
        for (const qreal ratio : {1.0, 2.0})
            QCOMPARE(shown(find->icon(), ratio), drawn(fieldColour, ratio));
        if (fieldsColour)
            return;
        // Asking for the waiting colour is what finally takes the drawing, after which none is
        // pending.
        const QIcon icon = SearchMenuTemplate::magnifierIcon(other);
        QVERIFY(!SearchMenuTemplate::magnifierDrawnAhead());
        for (const qreal ratio : {1.0, 2.0})
            QCOMPARE(shown(icon, ratio), drawn(other, ratio));
    }
};

PACTILO_TEST_CLASS(SearchFieldTest)

class HeaderSearchFieldTest : public QObject {
    Q_OBJECT
    int m_searches = 0;
    int m_all = 0;

    // Makes a shown header field set up with autosave name, menu template and a limit of 20 recent
    // searches. The menu stays the caller's and is not deleted here.
    std::unique_ptr<MyCustomNSSearchFieldMBS> made(QMenu *menu) {
        auto field = std::make_unique<MyCustomNSSearchFieldMBS>(
            NSToolbarSearchField::ListActions{[this] { ++m_searches; }, [this] { ++m_all; }});
        field->setRecentsAutosaveName(QStringLiteral("Pactilo"));
        field->setSearchMenuTemplate(menu);
        field->setMaximumRecents(20);
        field->resize(295, 22);
        field->show();
        return field;
    }
    // The menu has no parent, so its life is tied to the owner's: when that is destroyed,
    // deleteLater() removes the menu. Tests declare the owner before the field, so that the field
    // goes first and never outlives its template.
    static QMenu *headerTemplate(QObject *owner) {
        auto *menu = new QMenu(QStringLiteral("Search menu"));
        menu->setParent(nullptr);
        QObject::connect(owner, &QObject::destroyed, menu, &QObject::deleteLater);
        menu->addAction(QStringLiteral("Clear"))->setData(1002);
        // Separator and heading carry the same number, while Clear and the place of the recent
        // searches have their own.
        menu->addSeparator()->setData(1000);
        menu->addAction(QStringLiteral("Recent Searches"))->setData(1000);
        menu->addAction(QStringLiteral("Recent"))->setData(1001);
        return menu;
    }

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    void init() {
        m_searches = m_all = 0;
        Module1::FilterContracts = false;
        // Recent searches are written to this file, so without removing it a field would start
        // with those of the test before.
        QFile::remove(WindowState::StateFilePath());
    }
    void cleanupTestCase() { testsupport::closeAllWindows(); }

    void placeholderIsTheFieldsOwnText() {
        QObject owner;
        auto field = made(headerTemplate(&owner));
        QCOMPARE(field->text(), QStringLiteral("Search Contract"));
        QCOMPARE(field->focusPolicy(), Qt::ClickFocus);
        // A click takes it out, leaving puts it back while the field is empty.
        QTest::mouseClick(field.get(), Qt::LeftButton);
        QCOMPARE(field->text(), QString());
        // Sent directly, because the test doesn't move a real mouse pointer out of the field.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(field.get(), &leave);
        QCOMPARE(field->text(), QStringLiteral("Search Contract"));
        // Two blanks are a text of their own: the field doesn't count as empty, and the
        // placeholder must not replace them.
        field->setText(QStringLiteral("  "));
        QApplication::sendEvent(field.get(), &leave);
        QCOMPARE(field->text(), QStringLiteral("  "));
        QCOMPARE(m_searches + m_all, 0);  // what the program puts in is no search
    }

    void searchesLikeTheToolbarField() {
        QObject owner;
        auto field = made(headerTemplate(&owner));
        // The placeholder is recognised whatever its case, so Return on it lists everything
        // instead of searching for these words.
        field->setText(QStringLiteral("SEARCH contract"));
        QTest::keyClick(field.get(), Qt::Key_Return);
        QCOMPARE(m_all, 1);
        QVERIFY(Module1::SearchFilter.isEmpty());
        field->setText(QStringLiteral("ver"));
        QTest::keyClick(field.get(), Qt::Key_Return);
        QCOMPARE(m_searches, 1);
        QCOMPARE(Module1::SearchFilter.values.value(0), QVariant(QStringLiteral("ver%")));
    }

    void recentSearchesSurviveARestart() {
        QObject owner;
        {
            // The inner block destroys this field before the file is read, so the second field can
            // have its recent searches only from there.
            auto field = made(headerTemplate(&owner));
            // Searches s0 to s24 are five more than the limit; the oldest drop out, leaving s24
            // down to s5 with the newest first.
            for (int i = 0; i < 25; ++i) {
                field->setText(QStringLiteral("s%1").arg(i));
                QTest::keyClick(field.get(), Qt::Key_Return);
            }
            QCOMPARE(field->recentSearches().size(), 20);
        }
        QCOMPARE(WindowState::recents(QStringLiteral("Pactilo")).size(), 20);
        QCOMPARE(WindowState::recents(QStringLiteral("Pactilo")).first(), QStringLiteral("s24"));
        auto again = made(headerTemplate(&owner));
        QCOMPARE(again->recentSearches().first(), QStringLiteral("s24"));
        // The template's Clear empties them, also in the file.
        Q_EMIT again->shownMenu()->aboutToShow();
        // Clear, the separator and the heading, plus the 20 recent searches, make 23.
        QCOMPARE(again->shownMenu()->actions().size(), 23);
        // Triggered on the template, not on the menu shown: the field has to react to the
        // template's own action.
        again->searchMenuTemplate()->actions().first()->trigger();
        QVERIFY(again->recentSearches().isEmpty());
        QVERIFY(WindowState::recents(QStringLiteral("Pactilo")).isEmpty());
    }

    void mainWindowMakesTheUnseenHeaderField() {
        Window2 *w = Window2::instance();
        QVERIFY(w->cvHead && w->SearchMSB1 && w->n && w->searchmenu);
        // The header ends at -94 + 44 = -50 and the search control at -81 + 22 = -59, so both lie
        // wholly above the zero line and stay out of sight.
        QCOMPARE(w->cvHead->geometry(), QRect(0, -94, 1063, 44));
        QCOMPARE(w->SearchMSB1->geometry(), QRect(755, -81, 295, 22));
        // The field has exactly the size of SearchMSB1, 295 x 22.
        QCOMPARE(w->n->size(), QSize(295, 22));
        QCOMPARE(w->n->recentsAutosaveName(), QStringLiteral("Pactilo"));
        QCOMPARE(w->n->maximumRecents(), 20);
        QCOMPARE(w->SearchMSB1->toolTip(), QStringLiteral("Search Contract"));
        QCOMPARE(w->searchmenu->title(), QStringLiteral("Search menu"));
        QCOMPARE(w->n->focusPolicy(), Qt::ClickFocus);
        testsupport::closeAllWindows();
    }

    // Without a list, log() must drop the text rather than keep it for later: once a list is set,
    // only the second call shows, hence a count of 1.
    void logWithoutListDoesNothing() {
        QObject owner;
        auto field = made(headerTemplate(&owner));
        field->log(QStringLiteral("x"));
        QListWidget list;
        field->l = &list;
        field->log(QStringLiteral("x"));
        QCOMPARE(list.count(), 1);
    }
};

PACTILO_TEST_CLASS(HeaderSearchFieldTest)
#include "SearchFieldTest.moc"
