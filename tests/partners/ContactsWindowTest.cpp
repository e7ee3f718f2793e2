/*
 * Runs the contact list and the contact cards against a folder of vCard files written anew for
 * each test. init() switches contacts on, fills the folder, points PACTILO_CONTACTS_DIR at it and
 * reloads the shared address book; the tests then open the list, type searches and compare rows,
 * counter and status lines. A card takes its person from the static Module1::ABuidToShow, so that
 * is set before the card is built. The main window is made once and stays for the whole run, while
 * cleanup() closes the list and the cards.
 */
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QtTest/QtTest>

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "partners/wABDetails.h"
#include "partners/wVPartnerAB.h"
#include "platform/addressbook/AddressBook.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

QStringList rowsOf(wVPartnerAB *w) {
    QStringList out;
    for (int r = 0; r < w->rows()->rowCount(); ++r) {
        const ContactListModel::Row &row = w->rows()->row(r);
        out << QStringList{row.cells[0], row.cells[1], row.cells[2], row.cells[3], row.tag}.join(
            QLatin1Char('/'));
    }
    return out;
}

QString mainStatus() {
    const auto *label = Window2::instance()->findChild<QLabel *>(QStringLiteral("InfoLine"));
    return label ? label->text() : QStringLiteral("<none>");
}

QList<wABDetails *> cards() {
    QList<wABDetails *> out;
    // Closed cards can stay among the top-level widgets until they are deleted, so only visible
    // ones count.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *card = qobject_cast<wABDetails *>(top); card && card->isVisible())
            out << card;
    return out;
}

}  // namespace

class ContactsWindowTest : public QObject {
    Q_OBJECT
    QString m_folder;
    // Set by openWindow(), so a test has to call that before it uses the list. cleanup() looks the
    // window up through existing() and does not rely on this pointer.
    wVPartnerAB *w = nullptr;

    // Waits until the window is active, because the focus and the keys sent by search() depend on
    // it. Called again after a close, it fetches the instance anew.
    void openWindow() {
        w = wVPartnerAB::instance();
        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Types a search as a user would. Selecting everything first makes the new text replace the
    // placeholder or the previous search. Typing an empty string would send no key at all, so an
    // empty search deletes the selection with Backspace. With returnKey the search is started by
    // Return; without it the helper waits for the timer, so callers can compare rows at once in
    // both cases.
    void search(const QString &text, bool returnKey) {
        w->n->setFocus(Qt::MouseFocusReason);
        w->n->selectAll();
        if (text.isEmpty())
            QTest::keyClick(w->n, Qt::Key_Backspace);
        else
            QTest::keyClicks(w->n, text);
        if (returnKey)
            QTest::keyClick(w->n, Qt::Key_Return);
        else  // the search comes once the pause has passed
            QTRY_VERIFY(!w->n->findChild<QTimer *>(QStringLiteral("SearchTimer"))->isActive());
    }

private Q_SLOTS:
    void initTestCase() {
        Window2::registerAsMainWindow();
        // The connection is static, so it is dropped first and StartupDatabase() begins without
        // one, whatever ran earlier in the process.
        Module1::MyDB.reset();
        QVERIFY(Module1::StartupDatabase());
        // The main window, whose status line the searches write to, opened before contacts are
        // on.
        Window2::instance();
    }
    // Resets the static switches as well as the files: settingsGateEveryRead() turns the first two
    // off and refusedAccessIsReportedOnce() leaves ABError set.
    void init() {
        Module1::AllowContactsAccess = true;
        Module1::UsemacOSContacts = true;
        Module1::ABError = false;
        Module1::PlaySound = false;
        m_folder = testsupport::freshDir(QStringLiteral("contacts"));
        qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(m_folder));
        // Jane's preferred address stands second, so a reader that simply takes the first mail
        // fails. The note carries markup to show that cards print it literally.
        testsupport::writeFile(m_folder + "/a.vcf",
                               "BEGIN:VCARD\nVERSION:3.0\nUID:jane\nN:Doe;Jane;;;\nFN:Jane Doe\n"
                               "ORG:Doe & Daughters\nEMAIL:other@doe.example\n"
                               "EMAIL;TYPE=pref:jane@doe.example\nTITLE:Owner\n"
                               "NOTE:<b>not bold</b>\nEND:VCARD\n");
        testsupport::writeFile(m_folder + "/b.vcf",
                               "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nN:Builder;Bob;;;\nFN:Bob\n"
                               "EMAIL:bob@build.example\nEND:VCARD\n");
        // Globex has a company but no name. The group in the same file must be left out of the
        // list, so the five cards in these files give four rows.
        testsupport::writeFile(m_folder + "/c.vcf",
                               "BEGIN:VCARD\nVERSION:4.0\nUID:globex\nORG:Globex\nEND:VCARD\n"
                               "BEGIN:VCARD\nVERSION:4.0\nUID:team\nKIND:group\nFN:Team\n"
                               "END:VCARD\n");
        // Puts "|" into both the UID and the company, since that character also separates the id
        // from the text when a row is dragged. In the id it becomes %7C; in the company it stays.
        testsupport::writeFile(m_folder + "/d.vcf",
                               "BEGIN:VCARD\nVERSION:4.0\nUID:p|ipe\nN:Pipe;;;;\nORG:A|B\n"
                               "END:VCARD\n");
        // The address book is shared by all tests, so it has to read again once the variable and
        // the files are in place.
        platform::AddressBook::shared().reload();
        // Recent searches are stored outside the window and would otherwise reach the next test.
        WindowState::setRecents(QStringLiteral("PactiloContacts"), {});
    }
    void cleanup() {
        // The main window stays open: made again with contacts on, it would ask about access.
        if (wVPartnerAB *contacts = wVPartnerAB::existing())
            contacts->close();
        // cards() returns a list of its own, so closing a card does not disturb the loop.
        for (wABDetails *card : cards())
            card->close();
        // Deletions asked for with deleteLater() normally wait for the event loop. Running them
        // here keeps windows of this test from being alive in the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("PACTILO_CONTACTS_DIR");
    }

    void opensWithThePersonsAndTheirCount() {
        openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Contractor Address Book"));
        QCOMPARE(w->centralWidget()->size(), QSize(790, 616));
        QStringList headings;
        for (int c = 0; c < 4; ++c)
            headings << w->rows()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Company", "First name", "Last name", "E-Mail"}));
        // The rows follow the files from a.vcf to d.vcf and are not sorted by a column. Jane's row
        // shows the preferred mail, and the last tag shows the escaped "|".
        QCOMPARE(rowsOf(w),
                 (QStringList{"Doe & Daughters/Jane/Doe/jane@doe.example/jane:ABPerson",
                              "/Bob/Builder/bob@build.example/bob:ABPerson",
                              "Globex////globex:ABPerson", "A|B//Pipe//p%7Cipe:ABPerson"}));
        QCOMPARE(w->ABCounter->text(), QStringLiteral("4 Contacts"));
        QCOMPARE(w->InfoLine->text(), QString());
        // The placeholder is real text in the field, so text() returns it. That is why search()
        // has to replace it.
        QCOMPARE(w->n->text(), QStringLiteral("Search Contact"));
        QCOMPARE(w->SearchKontakte->toolTip(), QStringLiteral("Search Contact"));
        // The columns share the width; the last person read is left in ABuidToShow.
        const int width = w->ListboxAB->horizontalHeader()->sectionSize(0);
        // Four equal columns in 790 pixels come to somewhat under 200 each, so 100 is a loose
        // lower bound that leaves room for a scroll bar and frame.
        QVERIFY(width > 100);
        QCOMPARE(w->ListboxAB->horizontalHeader()->sectionSize(3), width);
        QCOMPARE(Module1::ABuidToShow, QStringLiteral("p%7Cipe:ABPerson"));
        QVERIFY(wVPartnerAB::instance() == w);
    }

    // Both switches have to be on before contacts are read; these are the three combinations with
    // at least one off.
    void settingsGateEveryRead_data() {
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("use");
        QTest::newRow("access off") << false << true;
        QTest::newRow("partners not from contacts") << true << false;
        QTest::newRow("both off") << false << false;
    }
    void settingsGateEveryRead() {
        QFETCH(bool, allow);
        QFETCH(bool, use);
        Module1::AllowContactsAccess = allow;
        Module1::UsemacOSContacts = use;
        testsupport::DialogCatcher catcher;
        openWindow();
        QCOMPARE(w->rows()->rowCount(), 0);
        QCOMPARE(w->ABCounter->text(), QString());
        QCOMPARE(w->InfoLine->text(), QString());
        // Filtering is a second way to the contacts and must obey the switches too. The info line
        // stays empty here, whereas a real search without a hit writes "No contact found".
        w->FilterAB(QStringLiteral("doe"));
        QCOMPARE(w->rows()->rowCount(), 0);
        QCOMPARE(w->InfoLine->text(), QString());
        // Contacts switched off are a choice of the user, so no message appears, unlike when the
        // system refuses access.
        QVERIFY(catcher.messages.isEmpty());
    }

    void refusedAccessIsReportedOnce() {
        if (geteuid() == 0)
            QSKIP("root reads every folder");
        // With only the write permission left, the folder can be neither listed nor entered, which
        // stands for refused access.
        QVERIFY(QFile::setPermissions(m_folder, QFileDevice::WriteOwner));
        // The guard also runs when a failing check leaves the test early, so the folder does not
        // stay locked for whoever cleans it up.
        const auto restore = qScopeGuard([this] {
            QFile::setPermissions(
                m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        // Has to exist before the window opens, because the message comes up during opening.
        testsupport::DialogCatcher catcher;
        openWindow();
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.messages.first().contains(QLatin1String("address book")));
        QVERIFY(Module1::ABError);
        // Filtering, loading and a second opening all meet the same locked folder, yet the count
        // below stays at one message. ABError remains set until init() clears it.
        w->FilterAB(QStringLiteral("x"));
        w->LoadAB();
        w->close();
        openWindow();
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(w->rows()->rowCount(), 0);
    }

    void searchAndCounter() {
        openWindow();
        search(QStringLiteral("DOE"), false);
        QCOMPARE(w->rows()->rowCount(), 1);
        // One hit takes the singular. No hit leaves the counter empty instead of showing a zero.
        QCOMPARE(w->ABCounter->text(), QStringLiteral("1 Contact"));
        QCOMPARE(mainStatus(), QStringLiteral("Search Contract DOE"));
        // The company, the first name and the mail are searched; the last name is not.
        search(QStringLiteral("build.example"), false);
        QCOMPARE(rowsOf(w).value(0).section('/', 1, 1), QStringLiteral("Bob"));
        // Builder is Bob's last name and occurs in no company, first name or mail of the list;
        // "build.example" lacks the "er".
        search(QStringLiteral("Builder"), false);
        QCOMPARE(w->rows()->rowCount(), 0);
        QCOMPARE(w->InfoLine->text(), QStringLiteral("No contact found"));
        QCOMPARE(w->ABCounter->text(), QString());
        QCOMPARE(mainStatus(), QStringLiteral("Search Contract 'Builder' not found"));
        // The text whole: two words find nobody.
        search(QStringLiteral("Jane Doe"), true);
        // The formatted name of the card is "Jane Doe", but it is not among the searched fields,
        // and none of those holds both words in a row.
        QCOMPARE(w->rows()->rowCount(), 0);
        // A new card shows at the next search; an empty field lists everybody.
        testsupport::writeFile(m_folder + "/e.vcf",
                               "BEGIN:VCARD\nVERSION:3.0\nUID:eve\nN:E;Eve;;;\nEND:VCARD\n");
        platform::AddressBook::shared().reload();
        search(QString(), false);
        // The four contacts from init() plus Eve, who was added while the window was open.
        QCOMPARE(w->rows()->rowCount(), 5);
        QCOMPARE(w->ABCounter->text(), QStringLiteral("5 Contacts"));
        // The placeholder typed by the user lists everybody too.
        search(QStringLiteral("search contact"), true);
        // The placeholder reads "Search Contact" and the typed text is in small letters, so the
        // two are compared without regard to case.
        QCOMPARE(w->rows()->rowCount(), 5);
        // Text set by the program searches nothing.
        w->n->setText(QStringLiteral("globex"));
        // A search for "globex" would leave one row. Five rows after this wait show that setText()
        // did not set off a delayed search.
        QTest::qWait(400);
        QCOMPARE(w->rows()->rowCount(), 5);
    }

    // A click empties the field only while it shows the placeholder. When the mouse leaves, an
    // empty field gets the placeholder back, and typed text such as "glob" survives both.
    void placeholderFollowsTheMouse() {
        openWindow();
        QTest::mouseClick(w->n, Qt::LeftButton);
        QCOMPARE(w->n->text(), QString());
        // The Leave event is sent by hand, so the result does not depend on where the real pointer
        // is.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w->n, &leave);
        QCOMPARE(w->n->text(), QStringLiteral("Search Contact"));
        search(QStringLiteral("glob"), true);
        QTest::mouseClick(w->n, Qt::LeftButton);
        QApplication::sendEvent(w->n, &leave);
        QCOMPARE(w->n->text(), QStringLiteral("glob"));
    }

    void recentsAcrossRunsWithClearAndCap() {
        openWindow();
        QCOMPARE(w->n->recentSearches(), QStringList());
        search(QStringLiteral("doe"), true);
        search(QStringLiteral("glob"), true);
        // Repeating "doe" moves it to the front and adds no second entry, so three searches leave
        // two.
        search(QStringLiteral("doe"), true);
        QCOMPARE(w->n->recentSearches(), (QStringList{"doe", "glob"}));
        w->close();
        openWindow();
        QCOMPARE(w->n->recentSearches(), (QStringList{"doe", "glob"}));
        // The menu in the template's order: Clear, separator, heading, recents newest first.
        QMenu *menu = w->n->shownMenu();
        // Runs whatever is tied to the opening of the menu without popping it up, so its entries
        // can be read in a quiet test.
        Q_EMIT menu->aboutToShow();
        QStringList shown;
        for (QAction *a : menu->actions())
            shown << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + (a->isEnabled() ? "" : " (off)"));
        QCOMPARE(shown, (QStringList{"Clear", "-", "Recent Searches (off)", "doe", "glob"}));
        // Clear has to empty both the list held by the field and the stored one; otherwise the old
        // searches would return with the next window.
        menu->actions().first()->trigger();
        QCOMPARE(w->n->recentSearches(), QStringList());
        QCOMPARE(WindowState::recents(QStringLiteral("PactiloContacts")), QStringList());
        // The searches s0 to s24 are 25 against a cap of 20. s24 has to come first, so the cap
        // must not cut off the newest.
        for (int i = 0; i < 25; ++i)
            search(QStringLiteral("s%1").arg(i), true);
        QCOMPARE(w->n->recentSearches().size(), 20);
        QCOMPARE(w->n->recentSearches().first(), QStringLiteral("s24"));
        QCOMPARE(WindowState::recents(QStringLiteral("PactiloContacts")).size(), 20);
    }

    // The leading button opens the recent searches, so it must be seen.
    void searchMenuButtonIsSeenAndOpensTheMenu() {
        openWindow();
        auto *button = w->n->findChild<QAction *>(QStringLiteral("SearchMenuButton"));
        QVERIFY(button);
        // A button without an icon could still be triggered from code, so the icon is checked
        // separately.
        QVERIFY(!button->icon().isNull());
        search(QStringLiteral("doe"), true);  // the menu opens once there are recent searches
        button->trigger();
        // Retried because the menu may appear only after the event loop has run.
        QTRY_VERIFY(w->n->shownMenu()->isVisible());
        // An open popup grabs mouse and keyboard, which would spoil the input of later tests.
        w->n->shownMenu()->close();
    }

    void dragText_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("display");
        // The bullet appears only between a company and at least one part of a name; a company
        // alone or a name alone goes without it.
        const QString b = QStringLiteral(" \u2022 ");
        QTest::newRow("all three") << "Acme"
                                   << "Jane"
                                   << "Doe"
                                   << "Acme" + b + "Jane Doe";
        QTest::newRow("company alone") << "Acme"
                                       << ""
                                       << ""
                                       << "Acme";
        // First and last name are joined by a space even when one is missing. The bullet's own
        // space comes before that one, so two spaces stand in front of "Doe"; with only a first
        // name, a space trails.
        QTest::newRow("company and last") << "Acme"
                                          << ""
                                          << "Doe"
                                          << "Acme" + b + " Doe";
        QTest::newRow("company and first") << "Acme"
                                           << "Jane"
                                           << ""
                                           << "Acme" + b + "Jane ";
        QTest::newRow("no company") << ""
                                    << "Jane"
                                    << "Doe"
                                    << "Jane Doe";
        // Without any name or company just the joining space is left, so the text after the id is
        // never quite empty.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << " ";
        QTest::newRow("pipe unescaped") << "A|B"
                                        << ""
                                        << ""
                                        << "A|B";
    }
    void dragText() {
        QFETCH(QString, company);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, display);
        // The id comes first, then "|", then the text to show. The company is not escaped, as the
        // "A|B" row proves.
        QCOMPARE(ContactDragText(QStringLiteral("x:ABPerson"), company, first, last),
                 QStringLiteral("x:ABPerson|") + display);
    }

    void dragRowsOfTheList() {
        openWindow();
        QCOMPARE(w->ListboxAB_DragRow(0),
                 QStringLiteral("jane:ABPerson|Doe & Daughters \u2022 Jane Doe"));
        // The "|" of a UID is escaped in the id, so the text splits where it should.
        const QString pipe = w->ListboxAB_DragRow(3);
        QCOMPARE(pipe, QStringLiteral("p%7Cipe:ABPerson|A|B \u2022  Pipe"));
        // Only the first "|" separates id and text. The company brings its own, so whoever
        // receives the text must not take the second part of a full split for the whole name.
        QCOMPARE(pipe.split(QLatin1Char('|')).first(), QStringLiteral("p%7Cipe:ABPerson"));
        QVERIFY(w->ListboxAB->dragEnabled());
        // Rows can be dragged out but nothing can be dropped in. With sorting off, a row number
        // handed to ListboxAB_DragRow() keeps meaning the same contact.
        QCOMPARE(w->ListboxAB->dragDropMode(), QAbstractItemView::DragOnly);
        QVERIFY(!w->ListboxAB->isSortingEnabled());
    }

    void screenshots() {
        const QString dir = qEnvironmentVariable("PACTILO_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("PACTILO_SCREENSHOTS names no folder");
        // Replaces the folder from init() with the fixture cards, so the book has to be reloaded.
        // cleanup() removes the variable again.
        qputenv("PACTILO_CONTACTS_DIR", PACTILO_SOURCE_DIR "/tests/fixtures/contacts");
        platform::AddressBook::shared().reload();
        for (const bool dark : {false, true}) {
            // Each pass begins from the standard palette, so the dark colours are laid over known
            // values.
            QPalette palette = QApplication::style()->standardPalette();
            if (dark) {
                palette.setColor(QPalette::Window, QColor(0x202020));
                palette.setColor(QPalette::WindowText, Qt::white);
                palette.setColor(QPalette::Base, QColor(0x2a2a2a));
                palette.setColor(QPalette::Text, Qt::white);
            }
            QApplication::setPalette(palette);
            openWindow();
            w->ListboxAB->selectRow(2);
            QTest::qWait(100);
            w->grab().save(dir + (dark ? "/contacts-dark.png" : "/contacts.png"));
            if (!dark) {
                search(QStringLiteral("acme"), true);
                QTest::qWait(100);
                w->grab().save(dir + "/contacts-search.png");
            }
            w->close();
        }
        // The palette belongs to the whole application and would otherwise stay dark for the tests
        // that follow.
        QApplication::setPalette(QApplication::style()->standardPalette());
        for (const char *id : {"photo-inline:ABPerson", "labels-1:ABPerson"}) {
            Module1::ABuidToShow = QString::fromUtf8(id);
            auto *card = new wABDetails();
            card->show();
            QVERIFY(QTest::qWaitForWindowExposed(card));
            // The part of the id before ":" names the picture, so photo-inline:ABPerson is saved
            // as card-photo-inline.png.
            card->grab().save(dir + "/card-" + QString::fromUtf8(id).section(':', 0, 0) + ".png");
            card->close();
        }
    }

    // A short card keeps its rows under the header, the free height below them.
    void cardRowsFollowTheHeader() {
        // The fixture is copied next to the cards from init(), and the reload makes it known
        // before the card looks it up.
        QVERIFY(QFile::copy(PACTILO_SOURCE_DIR "/tests/fixtures/contacts/photo-inline.vcf",
                            m_folder + QStringLiteral("/photo.vcf")));
        platform::AddressBook::shared().reload();
        Module1::ABuidToShow = QStringLiteral("photo-inline:ABPerson");
        auto *card = new wABDetails();
        // Closes the card even when one of the checks below ends the test early.
        const auto closeCard = qScopeGuard([card] { card->close(); });
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        auto *photo = card->m->findChild<QLabel *>(QStringLiteral("Photo"));
        QVERIFY(photo);
        QLabel *note = nullptr;
        // Several labels may share the name "Value", so the note is picked by its text.
        for (QLabel *l : card->m->findChildren<QLabel *>(QStringLiteral("Value")))
            if (l->text() == QLatin1String("Has a photo"))
                note = l;
        QVERIFY(note);
        // Both points are translated to the same parent, since the labels may sit in different
        // containers. The result is the top of the note minus the bottom of the photo: a photo
        // ending at 100 and a note starting at 120 give 20, which passes. A negative value means
        // they overlap, and 40 or more means free height has slipped in between.
        const int below = note->mapTo(card->m, QPoint()).y() -
                          photo->mapTo(card->m, QPoint(0, photo->height())).y();
        QVERIFY2(below >= 0 && below < 40, qPrintable(QString::number(below)));
    }

    // A card is titled by the name it shows above its fields; one without a person has no
    // title of its own.
    void cardIsTitledByItsPerson_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        // Bob's formatted name is just "Bob", so the expected "Bob Builder" can only come from the
        // separate name parts.
        QTest::newRow("name parts") << "bob:ABPerson"
                                    << "Bob Builder";
        QTest::newRow("company only") << "globex:ABPerson"
                                      << "Globex";
        QTest::newRow("person gone") << "gone:ABPerson"
                                     << "";
    }
    void cardIsTitledByItsPerson() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        Module1::ABuidToShow = id;
        // The card is never shown: the title and the name must be in place as soon as it is
        // constructed.
        wABDetails card;
        QCOMPARE(card.windowTitle(), title);
        auto *name = card.m->findChild<QLabel *>(QStringLiteral("Name"));
        // A card without a person may have no name label at all, which counts as an empty name
        // here.
        QCOMPARE(name ? name->text() : QString(), title);
    }

    void doubleClickOpensACard() {
        openWindow();
        QCOMPARE(cards().size(), 0);
        w->ListboxAB_DoubleClick();  // no row selected: nothing
        QCOMPARE(cards().size(), 0);
        w->ListboxAB->selectRow(0);
        // visualRect() is measured in the viewport, so the double click goes there; sent to the
        // list itself it would be shifted by the header.
        const QRect cell = w->ListboxAB->visualRect(w->rows()->index(0, 1));
        QTest::mouseDClick(w->ListboxAB->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(cards().size(), 1);
        wABDetails *card = cards().first();
        QCOMPARE(card->windowTitle(), QStringLiteral("Jane Doe"));
        QCOMPARE(card->personId(), QStringLiteral("jane:ABPerson"));
        QStringList values;
        for (QLabel *l : card->m->findChildren<QLabel *>()) {
            // Plain text is demanded of all labels on the card, because with automatic detection a
            // note from a vCard could be rendered as markup.
            QCOMPARE(l->textFormat(), Qt::PlainText);
            values << l->text();
        }
        QVERIFY(values.contains(QStringLiteral("Jane Doe")));
        QVERIFY(values.contains(QStringLiteral("Owner")));
        QVERIFY(values.contains(QStringLiteral("<b>not bold</b>")));
        // The primary mail first.
        QVERIFY(values.indexOf(QStringLiteral("jane@doe.example")) <
                values.indexOf(QStringLiteral("other@doe.example")));
        QVERIFY(!card->CheckBox1->isVisible());
        QVERIFY(!card->PushButton1->isDefault());
        // A second opening makes a second card; Escape closes one.
        w->ListboxAB_DoubleClick();
        QTRY_COMPARE(cards().size(), 2);
        cards().last()->activateWindow();
        // Escape is sent only once the card is active. Either of the two cards will do, since just
        // the number left is checked.
        QVERIFY(QTest::qWaitForWindowActive(cards().last()));
        QTest::keyClick(cards().last(), Qt::Key_Escape);
        QTRY_COMPARE(cards().size(), 1);
        // A person that is gone gives an empty card.
        Module1::ABuidToShow = QStringLiteral("gone:ABPerson");
        auto *empty = new wABDetails();
        QVERIFY(!empty->m->person());
        QVERIFY(empty->m->findChildren<QLabel *>().isEmpty());
        // This card was never shown, so cards() does not list it and cleanup() would not close it.
        delete empty;
    }
};

PACTILO_TEST_CLASS(ContactsWindowTest)
#include "ContactsWindowTest.moc"
