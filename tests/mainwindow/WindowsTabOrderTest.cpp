// Tab runs through the fields of every window in the order they stand on the screen, in each
// state that shows other fields.
#include <QtTest/QtTest>

#include "support/EveryWindow.h"
#include "support/TabOrder.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

class WindowsTabOrderTest : public QObject {
    Q_OBJECT
public:
    explicit WindowsTabOrderTest(const QString &language = QStringLiteral("en"))
        : m_language(language) {}

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(Texts::userLanguage(), m_language);
        QVERIFY(testsupport::everyWindowDatabase());
    }
    void cleanup() { testsupport::closeEveryWindow(); }

    void tabFollowsTheScreen_data() {
        QTest::addColumn<int>("window");
        for (int i = 0; i < testsupport::everyWindow().size(); ++i)
            QTest::newRow(qPrintable(testsupport::everyWindow().at(i).name)) << i;
    }
    void tabFollowsTheScreen() {
        QFETCH(int, window);
        const testsupport::WindowOpener &entry = testsupport::everyWindow().at(window);
        QWidget *w = entry.open();
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        const QString fault = testsupport::tabOrderFault(w);
        // These show no field Tab stops at.
        if (entry.name != "about" && entry.name != "quick look")
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        else
            QVERIFY2(fault.startsWith("no field"), qPrintable(fault));
    }

private:
    const QString m_language;
};

// The same on a German desktop, whose longer texts move some fields.
class WindowsTabOrderGermanTest : public WindowsTabOrderTest {
    Q_OBJECT
public:
    WindowsTabOrderGermanTest() : WindowsTabOrderTest(QStringLiteral("de")) {}
};

PACTILO_TEST_CLASS(WindowsTabOrderTest)
PACTILO_TEST_CLASS(WindowsTabOrderGermanTest)
#include "WindowsTabOrderTest.moc"
