// The fonts of the real start, which loads them beside the main thread: the main window shows the
// same fonts, sizes and fallback fonts as a plain Qt process gives for its controls' fonts, at
// 100 % and 200 %, and fontconfig reads its configuration once, even when that takes long. The
// test runs this same executable as the program (App::run, as main() calls it) with a probe at
// the first paint of the contract list, and as the plain Qt process.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mainwindow/Window2.h"
#include "support/ProgramStart.h"

using programstart::programMode;
using programstart::ProgramMode;

namespace {

const char *const PlainMode = "--plain";

// Latin with accents and the euro, Greek, Cyrillic, Hebrew, Arabic, Chinese and signs: most of
// it is drawn by fallback fonts.
const char16_t *const Sample = u"Vertrag Kündigung € 12,50 Ωμέγα Договор שלום عقد 合同 ✓ ½";

// A font as it is drawn: its family, style and size, then the font of each run of the sample.
QString drawn(const QFont &font) {
    const QFontInfo info(font);
    QStringList parts{info.family(), info.styleName(), QString::number(info.pixelSize()),
                      QString::number(info.weight()), QString::number(info.italic())};
    QTextLayout layout(QString::fromUtf16(Sample), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // The runs come in no fixed order.
    QStringList runs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        runs << raw.familyName() + QLatin1Char(' ') + raw.styleName() + QLatin1Char(' ') +
                    QString::number(raw.pixelSize());
    }
    runs.sort();
    return (parts + runs).join(QStringLiteral(" | "));
}

void printFonts(const QStringList &requests) {
    for (const QString &request : requests) {
        QFont font;
        font.fromString(request);
        std::printf("font %s\t%s\n", qPrintable(request), qPrintable(drawn(font)));
    }
    std::fflush(stdout);
}

// In the program: at the list's first paint with rows, the fonts of the main window's visible
// controls as they are drawn, then the end.
class PaintProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || !programstart::isFilledContractList(watched))
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        QStringList requests;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            const QString request = widget->font().toString();
            if (widget->isVisibleTo(window) && !requests.contains(request))
                requests << request;
        }
        requests.sort();
        std::printf("list\n");
        printFonts(requests);
        std::_Exit(0);
    }
};

void installProbe() {
    if (!programMode())
        return;
    qApp->installEventFilter(new PaintProbe);
    programstart::endWithoutPaintAfterAMinute();
}
Q_COREAPP_STARTUP_FUNCTION(installProbe)

QStringList linesStartingWith(const QString &output, const QString &head) {
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(head))
            lines << line;
    return lines;
}

}  // namespace

class StartFontsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/pactilo-startfonts-XXXXXX")};
    int m_homes = 0;

    // The environment of a start in a home of its own, where the program makes its database.
    QProcessEnvironment startEnvironment(const QString &platform) {
        return programstart::environment(
            m_root.path() + QStringLiteral("/home") + QString::number(++m_homes), platform);
    }

private Q_SLOTS:
    void windowFontsAsInAPlainQtProcess_data() {
        QTest::addColumn<QString>("scale");
        QTest::newRow("100 %") << QStringLiteral("1");
        QTest::newRow("200 %") << QStringLiteral("2");
    }
    void windowFontsAsInAPlainQtProcess() {
        QFETCH(QString, scale);
        QProcessEnvironment env = startEnvironment(QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        QString program;
        QVERIFY2(programstart::run(env, {QString::fromLatin1(ProgramMode)}, false, program),
                 qPrintable(program));
        const QStringList fonts = linesStartingWith(program, QStringLiteral("font "));
        // Labels, fields, group titles, buttons in more than one size.
        QVERIFY2(fonts.size() >= 3, qPrintable(program));

        QStringList requests;
        for (const QString &line : fonts)
            requests << line.mid(5).section(QLatin1Char('\t'), 0, 0);
        const QString list = m_root.path() + QStringLiteral("/fonts") + scale;
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(requests.join(QLatin1Char('\n')).toUtf8());
        file.close();
        QString plain;
        QVERIFY2(programstart::run(env, {QString::fromLatin1(PlainMode), list}, false, plain),
                 qPrintable(plain));
        QCOMPARE(fonts, linesStartingWith(plain, QStringLiteral("font ")));
    }

    // The main thread waits for the configuration instead of loading one of its own; a
    // configuration that fontconfig has to make a cache for takes half a second to load. With
    // FC_DEBUG, fontconfig's own start loads it and names each file it reads.
    void configurationLoadsOnce_data() {
        QTest::addColumn<QString>("platform");
        QTest::newRow("offscreen") << QStringLiteral("offscreen");
        QTest::newRow("X11") << QStringLiteral("xcb");
    }
    void configurationLoadsOnce() {
        QFETCH(QString, platform);
        const bool onX11 = platform == QLatin1String("xcb");
        if (onX11 && programstart::xvfbRun().isEmpty())
            QSKIP("no xvfb-run to start an X server");
        QProcessEnvironment env = startEnvironment(platform);
        const QString folder = env.value(QStringLiteral("HOME"));
        const QString configuration = folder + QStringLiteral("/fonts.conf");
        QFile file(configuration);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>/usr/share/fonts</dir>\n"
            "  <cachedir>" +
            QFile::encodeName(folder) + "/fontcache</cachedir>\n</fontconfig>\n");
        file.close();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
        // fontconfig names each configuration file it loads.
        env.insert(QStringLiteral("FC_DEBUG"), QStringLiteral("1024"));

        QString output;
        QVERIFY2(programstart::run(env, {QString::fromLatin1(ProgramMode)}, onX11, output),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("\nlist\n")), qPrintable(output));
        QCOMPARE(output.count(QStringLiteral("\tLoading config file from ") + configuration +
                              QLatin1Char('\n')),
                 1);
    }
};

int main(int argc, char **argv) {
    if (programstart::startedAsProgram(argc, argv))
        return programstart::runProgram(argv);
    if (argc > 2 && std::strcmp(argv[1], PlainMode) == 0) {
        QApplication app(argc, argv);
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        printFonts(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
        return 0;
    }
    return programstart::runTests<StartFontsTest>(argc, argv);
}

#include "StartFontsTest.moc"
