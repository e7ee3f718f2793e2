// Every window shows its texts whole in the font in force: the desktop's, and one two points
// larger in the Fusion style, in English and German; ctest runs each at 100 % and at 200 %.
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest/QtTest>

#include "support/EveryWindow.h"
#include "support/TestSupport.h"
#include "support/TextRoom.h"
#include "texts/Texts.h"

class WindowsTextRoomTest : public QObject {
    Q_OBJECT
public:
    explicit WindowsTextRoomTest(const QString &language = QStringLiteral("en"))
        : m_language(language) {}

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(Texts::userLanguage(), m_language);
        QVERIFY(testsupport::everyWindowDatabase());
        m_font = QApplication::font();
        m_style = QApplication::style()->name();
    }
    void cleanup() {
        testsupport::closeEveryWindow();
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setFont(m_font);
    }

    void textsShowWhole_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("larger");  // points above the desktop font, in the Fusion style
        for (int larger : {0, 2})
            for (int i = 0; i < testsupport::everyWindow().size(); ++i)
                QTest::newRow(qPrintable(testsupport::everyWindow().at(i).name +
                                         (larger ? QStringLiteral(", larger font") : QString())))
                    << i << larger;
    }
    void textsShowWhole() {
        QFETCH(int, window);
        QFETCH(int, larger);
        if (larger) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QFont font = m_font;
            font.setPointSize(font.pointSize() + larger);
            QApplication::setFont(font);
        }
        QWidget *w = testsupport::everyWindow().at(window).open();
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QCoreApplication::processEvents();
        // The contact's remove button sits on the field's corner, the chart's page frame lies
        // under its popup.
        const QStringList faults =
            testsupport::textRoomFaults(w, {"cvRemoveContact", "Rectangle1"});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

private:
    const QString m_language;
    QFont m_font;
    QString m_style;
};

// The same on a German desktop, whose texts are longer.
class WindowsTextRoomGermanTest : public WindowsTextRoomTest {
    Q_OBJECT
public:
    WindowsTextRoomGermanTest() : WindowsTextRoomTest(QStringLiteral("de")) {}
};

PACTILO_TEST_CLASS(WindowsTextRoomTest)
PACTILO_TEST_CLASS(WindowsTextRoomGermanTest)
#include "WindowsTextRoomTest.moc"
