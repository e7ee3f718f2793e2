/*
 * Checks the application's touch bar in three stages: how AppCommands configures the bar, which
 * item MyNSTouchBarMBS makes for an identifier, and what pressing that item's button does. The
 * data tables pair with the test functions of the same name, and each row builds its own bar.
 * Button presses act on Module1's global state and on a FakeMainWindow, which records calls and
 * info lines, while a replaced sound player records file names. The caption texts serve as item
 * identifiers throughout, so the same helpers supply both lookup keys and expected titles.
 */
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/media/ProjectMedia.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/TouchBarItems.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using platform::TouchBarColor;
using platform::TouchBarItem;

// QTest::addColumn and QFETCH carry their values through Qt's meta type system, which has to know
// the colour type.
Q_DECLARE_METATYPE(TouchBarColor)

namespace {
// Expected both as background and as bezel of the add button, so a change of the shade is made
// here once.
TouchBarColor green() {
    return TouchBarColor::deviceRGB(0.35, 1.0, 0.2, 0.9);
}
// This text is identifier, customization label and button title at once; itemsForIdentifiers
// compares all three with it.
QString add() {
    return LanguageModule::langAddVertrag();
}
QString duplicate() {
    return LanguageModule::langCopyVertrag();
}
QString remove() {
    return LanguageModule::langDeleteVertrag();
}
}  // namespace

class TouchBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barIsConfigured() {
        const auto bar = AppCommands::MakeAppTouchBar();
        QCOMPARE(bar->customizationIdentifier(), QStringLiteral("Pactilo.TouchBar.app"));
        QCOMPARE(bar->principalItemIdentifier(), QStringLiteral("Pactilo"));
        QCOMPARE(bar->defaultItemIdentifiers(),
                 (QStringList{add(), duplicate(), remove(), TouchBarItem::FixedSpaceSmall(),
                              TouchBarItem::OtherItemsProxy()}));
        // The palette offers the three contract buttons; "Pactilo" is required but no default.
        QCOMPARE(bar->customizationAllowedItemIdentifiers(),
                 (QStringList{add(), duplicate(), remove()}));
        QCOMPARE(bar->customizationRequiredItemIdentifiers(), QStringList{"Pactilo"});
        // Configuring the bar only names identifiers. Items come into being when
        // makeItemForIdentifier is asked for one.
        QVERIFY(bar->Items().empty());
    }

    // The first check is a precondition: on a machine that offers a Touch Bar this test fails
    // there, before anything is built. Otherwise the build call must leave both the kept bar and
    // the application's bar null.
    void nothingIsBuiltWithoutATouchBar() {
        QVERIFY(!platform::TouchBar::isAvailable());
        AppCommands::BuildAppTouchBar();
        QVERIFY(!AppCommands::myTouchBar());
        QVERIFY(!platform::TouchBar::applicationTouchBar());
    }

    void itemsForIdentifiers_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("priority");
        QTest::addColumn<TouchBarColor>("background");
        QTest::addColumn<TouchBarColor>("bezel");
        // A default TouchBarColor stands for a colour that was not set. This is the one row with a
        // priority other than 0.
        QTest::newRow("application") << "Pactilo"
                                     << "Test Item" << 1000.0 << TouchBarColor{} << TouchBarColor{};
        QTest::newRow("add") << add() << add() << 0.0 << green() << green();
        // Only the add button has a background; the others colour their bezel.
        QTest::newRow("duplicate") << duplicate() << duplicate() << 0.0 << TouchBarColor{}
                                   << TouchBarColor::systemBlue();
        QTest::newRow("delete") << remove() << remove() << 0.0 << TouchBarColor{}
                                << TouchBarColor::systemRed();
    }
    void itemsForIdentifiers() {
        QFETCH(QString, identifier);
        QFETCH(QString, label);
        QFETCH(double, priority);
        QFETCH(TouchBarColor, background);
        QFETCH(TouchBarColor, bezel);
        MyNSTouchBarMBS bar;
        // The cast yields null both when no item was made and when it is of another type, so the
        // check below covers both cases.
        auto *item =
            dynamic_cast<MyNSCustomTouchBarItemMBS *>(bar.makeItemForIdentifier(identifier));
        QVERIFY(item);
        QCOMPARE(bar.Items().size(), size_t(1));
        // The bar holds the item and the call returns a plain pointer to that same object, which
        // must not be used after the bar is gone.
        QCOMPARE(bar.Items().front().get(), item);
        QCOMPARE(item->identifier(), identifier);
        QCOMPARE(item->customizationLabel(), label);
        QCOMPARE(item->visibilityPriority(), priority);
        QVERIFY(item->Button());
        QCOMPARE(item->view(), item->Button());
        QCOMPARE(item->Button()->title(), identifier);
        QVERIFY(item->Button()->backgroundColor() == background);
        QVERIFY(item->Button()->bezelColor() == bezel);
    }

    // An identifier that the bar does not know gives null and adds nothing to Items(), whether it
    // is a system item or plain nonsense.
    void systemItemsAreLeftToTheSystem() {
        MyNSTouchBarMBS bar;
        QVERIFY(!bar.makeItemForIdentifier(TouchBarItem::FixedSpaceSmall()));
        QVERIFY(!bar.makeItemForIdentifier(TouchBarItem::OtherItemsProxy()));
        QVERIFY(!bar.makeItemForIdentifier(QStringLiteral("Something else")));
        QVERIFY(bar.Items().empty());
    }

    // The rows show the order of the guards for duplicate and delete. Without a contract id (0 or
    // -1) nothing happens at all, not even a sound. With id 7 but 0, 2 or 3 selected rows, the
    // wrong sound plays and an info line appears, yet no call is made. Only id 7 with exactly one
    // row reaches the window. Adding has neither guard: it runs with id 0 and no row.
    void buttonActions_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("vertragId");
        QTest::addColumn<int>("selectedRows");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("infoLines");
        QTest::addColumn<bool>("insertWorks");
        const QStringList none;
        const QStringList noContractor{LanguageModule::langNoContractorSelected()};
        QTest::newRow("add, nothing selected")
            << add() << qint64(0) << 0 << QStringList{"sound_Add.wav"} << QStringList{"AddVertrag"}
            << none << true;
        QTest::newRow("duplicate, no contract")
            << duplicate() << qint64(0) << 1 << none << none << none << true;
        QTest::newRow("duplicate, one row")
            << duplicate() << qint64(7) << 1 << QStringList{"sound_Add.wav"}
            << QStringList{"CopyVertrag"} << none << true;
        QTest::newRow("duplicate, two rows")
            << duplicate() << qint64(7) << 2 << QStringList{"SoundWrong.wav"} << none
            << noContractor << true;
        QTest::newRow("duplicate, no row") << duplicate() << qint64(7) << 0
                                           << QStringList{"SoundWrong.wav"} << none << noContractor << true;
        QTest::newRow("delete, no contract") << remove() << qint64(-1) << 1 << none << none << none << true;
        // Deleting plays the sound of adding.
        QTest::newRow("delete, one row")
            << remove() << qint64(7) << 1 << QStringList{"sound_Add.wav"}
            << QStringList{"DeleteVertrag"} << none << true;
        QTest::newRow("delete, three rows")
            << remove() << qint64(7) << 3 << QStringList{"SoundWrong.wav"} << none << noContractor << true;
        // A failed insert plays nothing: the sound follows success.
        QTest::newRow("add, insert fails") << add() << qint64(0) << 0 << none
                                           << QStringList{"AddVertrag"} << none << false;
        QTest::newRow("duplicate, insert fails") << duplicate() << qint64(7) << 1 << none
                                                 << QStringList{"CopyVertrag"} << none << false;
        // Even with a contract and one selected row, this button has no effect.
        QTest::newRow("application button") << "Pactilo" << qint64(7) << 1 << none << none << none << true;
    }
    void buttonActions() {
        QFETCH(QString, title);
        QFETCH(qint64, vertragId);
        QFETCH(int, selectedRows);
        QFETCH(QStringList, sounds);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, infoLines);
        QFETCH(bool, insertWorks);
        // Declared before the bar, so it is destroyed after it and outlives the button that acts
        // on it.
        testsupport::FakeMainWindow window;
        window.selectedCount = selectedRows;
        window.insertSucceeds = insertWorks;
        QStringList played;
        // The player keeps a reference to the local list, so it must not stay installed beyond
        // this function.
        ProjectMedia::setSoundPlayer(
            [&played](ProjectSound &sound) { played << sound.fileName(); });
        Module1::PlaySound = true;
        // Module1's values are global and survive a row, so each row sets them anew.
        Module1::VertragID = vertragId;

        MyNSTouchBarMBS bar;
        auto *item = dynamic_cast<MyNSCustomTouchBarItemMBS *>(bar.makeItemForIdentifier(title));
        QVERIFY(item);
        item->Button()->press();
        // Removed before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the player with a dangling reference.
        ProjectMedia::setSoundPlayer({});

        // The press has done its work by the time it returns; no event loop runs in between.
        QCOMPARE(played, sounds);
        QCOMPARE(window.calls, calls);
        QCOMPARE(window.infoLines, infoLines);
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
PACTILO_TEST_CLASS(TouchBarTest)
#include "TouchBarTest.moc"
