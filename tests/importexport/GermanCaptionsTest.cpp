// The windows in German (its ctest entry runs with a German desktop language): captions show
// whole.
#include <QPushButton>
#include <QtTest/QtTest>

#include "importexport/wImport.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

class GermanCaptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(Texts::userLanguage(), QStringLiteral("de")); }
    void cleanup() { testsupport::closeAllWindows(); }

    // Every button of the column assignment window is as wide as its caption needs, and none
    // runs into another or out of the window.
    void columnAssignmentButtonsShowTheirCaptions() {
        wImport *w = wImport::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->pbCSVImport()->text(), QStringLiteral("Vorschau des CSV-Imports"));
        const QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 4);
        QList<QRect> taken;
        for (QPushButton *button : buttons) {
            QVERIFY2(button->sizeHint().width() <= button->width(),
                     qPrintable(QStringLiteral("%1: %2 of %3")
                                    .arg(button->text())
                                    .arg(button->sizeHint().width())
                                    .arg(button->width())));
            const QRect r(button->mapTo(w, QPoint()), button->size());
            QVERIFY2(w->rect().contains(r), qPrintable(button->text()));
            for (const QRect &other : taken)
                QVERIFY2(!r.intersects(other), qPrintable(button->text()));
            taken << r;
        }
    }
};

PACTILO_TEST_CLASS(GermanCaptionsTest)
#include "GermanCaptionsTest.moc"
