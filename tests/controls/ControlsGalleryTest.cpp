/*
 * Places the shared controls in real windows and checks them by their pixels and by simulated
 * input. One test compares the painted faces of a two-segment switch under a light and a dark
 * palette. The other lays out list, divider, fields and table side by side, types into the fields,
 * drags the divider and can save a picture of the result. Both wait until the window is exposed
 * before they look at it or send input.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest/QtTest>

#include "controls/ARListBox.h"
#include "controls/NumericField.h"
#include "controls/SegmentedControl.h"
#include "controls/SmallSplitter.h"
#include "controls/TextFieldChangeVPartner.h"
#include "controls/VariableListBox.h"
#include "support/TestSupport.h"

// The shared controls together in one window, as a window of the program places them. Set
// PACTILO_GALLERY to a PNG path to keep a picture of it (also under QT_SCALE_FACTOR=2).
class ControlsGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The chosen segment of a two-way switch is told apart at a glance, also in dark palettes.
    void chosenSegmentStandsOut_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("button");
        QTest::addColumn<QColor>("text");
        // In both rows window and button have the same colour, so the switch cannot rely on a
        // contrast between those two.
        QTest::newRow("light") << QColor(0xEFEFEF) << QColor(0xEFEFEF) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x353535) << QColor(0x353535) << QColor(0xEEEEEE);
    }
    void chosenSegmentStandsOut() {
        QFETCH(QColor, window);
        QFETCH(QColor, button);
        QFETCH(QColor, text);
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::Highlight, QColor(0x3584E4));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        QWidget host;
        // The control takes these colours over from its parent.
        host.setPalette(palette);
        auto *control = new SegmentedControl(QStringLiteral("One"), QStringLiteral("Two"), &host);
        control->setGeometry(0, 0, 200, 24);
        control->setSelectedIndex(1);
        host.resize(200, 24);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A spot left of the caption, inside the bevel.
        const auto face = [](QWidget *w) {
            // Each segment is grabbed on its own, so x = 8 counts from that segment's left edge,
            // for the second one too.
            const QImage image = w->grab().toImage();
            return QColor(image.pixel(8, image.height() / 2));
        };
        const QColor plain = face(control->segment(0));
        const QColor chosen = face(control->segment(1));
        // The sum of the three channel differences, from 0 to 765. Between the plain button and
        // highlight colours it would be 186 + 107 + 11 = 304 in the light row and 0 + 79 + 175 =
        // 254 in the dark one, so a bound of 90 leaves room for shading.
        const int distance = qAbs(plain.red() - chosen.red()) +
                             qAbs(plain.green() - chosen.green()) +
                             qAbs(plain.blue() - chosen.blue());
        QVERIFY2(distance > 90, qPrintable(plain.name() + QStringLiteral(" / ") + chosen.name()));
    }

    void controlsWorkSideBySide() {
        QWidget window;
        window.resize(760, 420);

        auto *rows = new VariableListBox(&window);
        rows->setGeometry(10, 10, 330, 400);
        rows->bAlternateRows = true;
        RefreshLB(rows);
        QList<VariableListRow> contracts;
        for (int i = 1; i <= 12; ++i) {
            // arg replaces all three %1 at once: row 3 reads "Contract 3|Partner & Co:
            // 4711-3|Person 3".
            contracts << VariableListRow{
                QStringLiteral("Contract %1|Partner & Co: 4711-%1|Person %1").arg(i), i};
        }
        rows->setRows(contracts);
        rows->setCurrentIndex(rows->model()->index(1, 0));

        auto *splitter = new SmallSplitter(&window);
        // Fits flush between its neighbours: the list ends at 10 + 330 = 340, and the divider's 8
        // pixels reach to 348, where the group and the table begin.
        splitter->setGeometry(340, 10, 8, 400);

        auto *group = new QGroupBox(QStringLiteral("Fields"), &window);
        group->setGeometry(348, 10, 400, 120);
        auto *fee = new EditFieldDoubleAndInteger(group);
        fee->setGeometry(10, 30, 120, 24);
        auto *town = new TextFieldChangeVPartner(group);
        town->setGeometry(140, 30, 240, 24);
        town->Words = {QStringLiteral("Berlin"), QStringLiteral("Bonn")};

        auto *table = new ARListBox(&window);
        table->setGeometry(348, 140, 400, 270);
        // The table is the model's parent and deletes it; setModel alone would not take ownership.
        auto *model = new QStandardItemModel(8, 3, table);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 3; ++c)
                model->setItem(r, c, new QStandardItem(QStringLiteral("Cell %1.%2").arg(r).arg(c)));
        table->setModel(model);
        table->selectRow(2);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Called after all neighbours have their places and the window is shown, and before the
        // drag below.
        splitter->Initialize();

        // The letter and the second point are dropped as they are typed, while the keys after them
        // still count: 12, then the point, 5 and 0.
        QTest::keyClicks(fee, QStringLiteral("12a.5.0"));
        QCOMPARE(fee->text(), QStringLiteral("12.50"));
        town->setFocus();
        // One key is enough: "Berlin" comes before "Bonn" in the list. The added part is selected,
        // so that a further key would replace it.
        QTest::keyClicks(town, QStringLiteral("b"));
        QCOMPARE(town->text(), QStringLiteral("Berlin"));
        QCOMPARE(town->selectedText(), QStringLiteral("erlin"));

        // The divider moves its neighbours.
        const int listWidth = rows->width();
        // Positions are relative to the divider: from 4 to -36 is a drag of 40 pixels to the left.
        // The check asks only for a narrower list, not for an exact width.
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(4, 200));
        QTest::mouseMove(splitter, QPoint(-36, 200));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-36, 200));
        QVERIFY(rows->width() < listWidth);

        const QImage shot = window.grab().toImage();
        QVERIFY(!shot.isNull());
        // An unset variable gives an empty text, and then no file is written.
        const QString keep = qEnvironmentVariable("PACTILO_GALLERY");
        if (!keep.isEmpty())
            QVERIFY(shot.save(keep));
    }
};

PACTILO_TEST_CLASS(ControlsGalleryTest)
#include "ControlsGalleryTest.moc"
