/*
 * Checks a date picker made of a check box, a text field and a calendar, from its static parser up
 * to clicks and keys in an active window. The picker keeps two things apart: the date on view and
 * whether the box lets it count as the value. Most tests therefore compare dateValue, the field's
 * text and the number of valueChanged signals after each step. The expected texts are German, so
 * initTestCase sets the default locale first, and the one test that changes it puts it back.
 */
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "controls/DateControl.h"
#include "support/TestSupport.h"
#include "support/TextRoom.h"

// The date picker that may hold no date, in the German short format (dd.MM.yyyy).
class DateControlTest : public QObject {
    Q_OBJECT

private:
    // The time is not midnight, so a change of day that lost the time of day would be noticed.
    const QDateTime start{QDate(2024, 3, 15), QTime(14, 30)};

    // A picker holding the start date, shown and focused in an active window.
    std::unique_ptr<QWidget> makeWindow(DateControl **picker) {
        // The window owns the picker and the second field. The pointer handed out through the
        // parameter is valid only as long as the caller keeps the returned window.
        auto window = std::make_unique<QWidget>();
        *picker = new DateControl(window.get());
        (*picker)->setGeometry(10, 10, 160, 26);
        (*picker)->setDateValue(start);
        // A place for the focus to go to, so that a test can end an edit by leaving the picker.
        // Tests find it by its object name.
        auto *other = new QLineEdit(window.get());
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(10, 50, 100, 24);
        window->resize(200, 100);
        window->show();
        window->activateWindow();
        // QVERIFY returns without a value and so cannot be used in this function. A window that
        // stays inactive gives a warning here, and the checks on focus fail later.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
        (*picker)->field()->setFocus();
        return window;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void parsesTypedDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("four-digit year") << "03.01.2025" << QDate(2025, 1, 3);
        QTest::newRow("blanks around") << "  03.01.2025 " << QDate(2025, 1, 3);
        // This row and the next fix the border for two-digit years: up to 69 they belong to 2000,
        // from 70 to 1900.
        QTest::newRow("two-digit year 69 is 2069") << "03.01.69" << QDate(2069, 1, 3);
        QTest::newRow("two-digit year 70 is 1970") << "03.01.70" << QDate(1970, 1, 3);
        // The leap day tells the centuries apart: 2000 had a 29 February, 1900 had none.
        QTest::newRow("two-digit year 00") << "29.02.00" << QDate(2000, 2, 29);
        // A text that is no date gives a null QDate, which compares equal to QDate(). The day is
        // not moved on into March.
        QTest::newRow("no such day") << "31.02.2025" << QDate();
        QTest::newRow("not a date") << "morgen" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parsesTypedDates() {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QCOMPARE(DateControl::parseDate(typed), expected);
    }

    void startsWithoutDate() {
        DateControl picker;
        QVERIFY(!picker.isChecked());
        QVERIFY(!picker.dateValue().isValid());
        QVERIFY(picker.field()->text().isEmpty());
    }

    // One signal per change by the program, none for the same value again.
    void programChangesSignalOnce() {
        DateControl picker;
        QSignalSpy changed(&picker, &DateControl::valueChanged);
        picker.setDateValue(start);
        QCOMPARE(changed.count(), 1);
        QVERIFY(picker.isChecked());
        QCOMPARE(picker.dateValue(), start);
        QCOMPARE(picker.field()->text(), QStringLiteral("15.03.2024"));
        picker.setDateValue(start);
        QCOMPARE(changed.count(), 1);

        // Clearing the box takes the value away but not the date behind it. That is why checking
        // it again below brings back the start date with its 14:30.
        picker.setChecked(false);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!picker.dateValue().isValid());
        // The date stays on view, greyed.
        QCOMPARE(picker.field()->text(), QStringLiteral("15.03.2024"));
        // The box is already clear, so neither call changes the value, and the count has to stay
        // at 2.
        picker.setChecked(false);
        picker.setDateValue(QDateTime());
        QCOMPARE(changed.count(), 2);

        picker.setChecked(true);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(picker.dateValue(), start);
    }

    // A shown date leaves the box as it is: unchecked, the date is on view greyed and is held
    // once the box is checked; checked, it is held at once.
    void shownDateLeavesTheBox() {
        DateControl picker;
        QSignalSpy changed(&picker, &DateControl::valueChanged);
        // The value is no date before and after this call, so there is no signal, although the
        // text on view changes.
        picker.setShownDate(start);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!picker.isChecked());
        QVERIFY(!picker.checkBox()->isChecked());
        QVERIFY(!picker.dateValue().isValid());
        QCOMPARE(picker.shownDate(), start);
        QCOMPARE(picker.field()->text(), QStringLiteral("15.03.2024"));
        // The grey is compared with the picker's own palette rather than a fixed colour, so the
        // check holds in other themes too.
        QCOMPARE(picker.field()->palette().color(QPalette::Text),
                 picker.palette().color(QPalette::Disabled, QPalette::Text));

        picker.setChecked(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.dateValue(), start);
        QCOMPARE(picker.field()->palette().color(QPalette::Text),
                 picker.palette().color(QPalette::Active, QPalette::Text));

        // With the box checked, the same call changes the value and signals once.
        picker.setShownDate(start.addDays(3));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(picker.dateValue(), start.addDays(3));
        QCOMPARE(picker.field()->text(), QStringLiteral("18.03.2024"));
        // An invalid date is ignored here: it neither empties the field nor clears the box.
        picker.setShownDate(QDateTime());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(picker.dateValue(), start.addDays(3));
    }

    // At the picker's least width its field shows any date whole, in any font size: the longest
    // month's name, each digit as wide as any. So "30 Nov 2027" never shows as "0 Nov 2027".
    void leastWidthShowsEveryDate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("pixels");
        // Two locales by three font sizes give six rows.
        for (const char *locale : {"de_DE", "en_US"})
            for (int pixels : {11, 16, 23})
                QTest::addRow("%s, %d px", locale, pixels) << QString::fromLatin1(locale) << pixels;
    }
    void leastWidthShowsEveryDate() {
        QFETCH(QString, locale);
        QFETCH(int, pixels);
        QLocale::setDefault(QLocale(locale));
        // Runs on each way out, also when a failed check returns early. Otherwise the tests after
        // this one would parse and show dates in another format.
        const auto german =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); });
        QWidget window;
        QFont font = window.font();
        font.setPixelSize(pixels);
        // Set before the picker is made, so that its minimumSizeHint is worked out with this font.
        window.setFont(font);
        auto *picker = new DateControl(&window);
        picker->setGeometry(QRect(QPoint(0, 0), picker->minimumSizeHint()));
        window.resize(picker->size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int month = 1; month <= 12; ++month) {
            // One day with a single digit and one with two, in each month: 24 dates per row. Day
            // 28 exists in February 2027 too.
            for (int day : {1, 28}) {
                picker->setDateValue(QDateTime(QDate(2027, month, day), QTime(0, 0)));
                const QStringList faults = testsupport::textRoomFaults(&window);
                QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
            }
        }
    }

    void withoutEmptyDatesAlwaysHoldsADate() {
        DateControl picker;
        picker.setEmptyDates(false);
        // isHidden asks whether the box itself was hidden. isVisible would be false in any case,
        // as the picker is not shown here.
        QVERIFY(picker.checkBox()->isHidden());
        QVERIFY(picker.dateValue().isValid());
        picker.setDateValue(start);
        // With empty dates off, an invalid date is ignored and the last one stays.
        picker.setDateValue(QDateTime());
        QCOMPARE(picker.dateValue(), start);
    }

    // Typed text counts when editing ends, not per keystroke; the time of day stays.
    void typedTextCountsWhenEditingEnds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<QString>("shown");
        const QTime time(14, 30);
        QTest::newRow("new date, Return")
            << "01.02.2025" << true << QDateTime(QDate(2025, 2, 1), time) << 1 << "01.02.2025";
        QTest::newRow("new date, focus out")
            << "01.02.2025" << false << QDateTime(QDate(2025, 2, 1), time) << 1 << "01.02.2025";
        // The value counts as soon as it is read, and the field then shows the year with four
        // digits.
        QTest::newRow("two-digit year")
            << "01.02.25" << true << QDateTime(QDate(2025, 2, 1), time) << 1 << "01.02.2025";
        QTest::newRow("same date") << "15.03.2024" << true << start << 0 << "15.03.2024";
        // Text that cannot be read is replaced by the date held before, without a signal.
        QTest::newRow("not a date is undone") << "xx" << false << start << 0 << "15.03.2024";
        // An emptied field means no date, not an error: the value goes, one signal follows, and
        // the old date returns to view as it does when the box is cleared.
        QTest::newRow("emptied clears the box") << "" << false << QDateTime() << 1 << "15.03.2024";
    }
    void typedTextCountsWhenEditingEnds() {
        QFETCH(QString, typed);
        QFETCH(bool, byReturn);
        QFETCH(QDateTime, expected);
        QFETCH(int, signalCount);
        QFETCH(QString, shown);
        DateControl *picker = nullptr;
        auto window = makeWindow(&picker);
        QSignalSpy changed(picker, &DateControl::valueChanged);
        picker->field()->selectAll();
        // Typing an empty text sends no keys at all, so the Delete key makes the row with the
        // emptied field a real edit.
        QTest::keyClick(picker->field(), Qt::Key_Delete);
        QTest::keyClicks(picker->field(), typed);
        // The picker stays silent while keys arrive, so a listener does not see half a date such
        // as "01.0".
        QCOMPARE(changed.count(), 0);
        if (byReturn)
            QTest::keyClick(picker->field(), Qt::Key_Return);
        else
            window->findChild<QLineEdit *>(QStringLiteral("other"))->setFocus();
        // In an active window setFocus sends the focus-out at once, so the count can be compared
        // without waiting. This depends on the wait in makeWindow.
        QCOMPARE(changed.count(), signalCount);
        QCOMPARE(picker->dateValue(), expected);
        QCOMPARE(picker->field()->text(), shown);
    }

    // Works the picker by mouse and keyboard only: two clicks on the box take the value away and
    // bring it back, Up and Down move it by one day, and the time of day stays.
    void userChecksAndSteps() {
        DateControl *picker = nullptr;
        auto window = makeWindow(&picker);
        QSignalSpy changed(picker, &DateControl::valueChanged);
        QTest::mouseClick(picker->checkBox(), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!picker->dateValue().isValid());
        QTest::mouseClick(picker->checkBox(), Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(picker->dateValue(), start);

        QTest::keyClick(picker->field(), Qt::Key_Up);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(picker->dateValue(), start.addDays(1));
        QTest::keyClick(picker->field(), Qt::Key_Down);
        QCOMPARE(picker->dateValue(), start);

        // A date typed into an unchecked picker checks it.
        picker->setChecked(false);
        // Clearing the box has just sent a signal of its own, which must not count towards the one
        // expected below.
        changed.clear();
        // The unchecked field still shows the old date, so it has to be selected for the typing to
        // replace it.
        picker->field()->selectAll();
        QTest::keyClicks(picker->field(), QStringLiteral("20.03.2024"));
        QTest::keyClick(picker->field(), Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker->dateValue(), QDateTime(QDate(2024, 3, 20), QTime(14, 30)));
    }

    void pickedDayKeepsTimeOfDay() {
        DateControl *picker = nullptr;
        auto window = makeWindow(&picker);
        picker->setChecked(false);
        QSignalSpy changed(picker, &DateControl::valueChanged);
        picker->showCalendar();
        // The calendar opens at the date still on view, although the box is clear and the picker
        // holds no value.
        QCOMPARE(picker->calendar()->selectedDate(), start.date());
        // Sending the calendar's own signal takes the place of a click on a day, whose position
        // depends on the layout of the month. The pick checks the box, keeps 14:30 and closes the
        // calendar, all with one signal.
        Q_EMIT picker->calendar()->clicked(QDate(2024, 4, 2));
        QCOMPARE(changed.count(), 1);
        QVERIFY(picker->isChecked());
        QCOMPARE(picker->dateValue(), QDateTime(QDate(2024, 4, 2), QTime(14, 30)));
        QVERIFY(!picker->calendar()->isVisible());
    }
};

PACTILO_TEST_CLASS(DateControlTest)
#include "DateControlTest.moc"
