#include <QtTest/QtTest>

#include "controls/InfoStrip.h"
#include "support/TestSupport.h"

// A status line shows a message longer than itself by its start and its end, an ellipsis
// between them: a path or a count is never cut off where it would read as another.
class StatusLabelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longMessageShowsItsStartAndEnd_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("whole");
        QTest::newRow("short") << "The settings was saved" << true;
        QTest::newRow("a path") << "A calendar for the events was created: /home/someone/.local/"
                                   "share/Pactilo/calendars/pactilo-reminders"
                                << false;
    }
    void longMessageShowsItsStartAndEnd() {
        QFETCH(QString, message);
        QFETCH(bool, whole);
        InfoStrip strip(nullptr);
        StatusLabel *label = strip.addLabel(QStringLiteral("InfoLine"), QRect(12, 4, 300, 20),
                                            Qt::AlignLeft | Qt::AlignVCenter);
        strip.resize(330, InfoStrip::Height);
        label->setText(message);
        const QString shown = label->shownText();
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        if (whole) {
            QCOMPARE(shown, message);
            return;
        }
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        QVERIFY2(cut > 0 && cut < shown.size() - 1, qPrintable(shown));
        QVERIFY(message.startsWith(shown.left(cut)));
        QVERIFY(message.endsWith(shown.mid(cut + 1)));
        QVERIFY(shown.endsWith(QStringLiteral("reminders")));
        QCOMPARE(label->text(), message);
    }
};

PACTILO_TEST_CLASS(StatusLabelTest)
#include "StatusLabelTest.moc"
