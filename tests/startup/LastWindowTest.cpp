// The real program ends when its last window closes, as Quit ends it: the name typed into the
// details form is stored, the process ends with status 0 and lets go of its data folder; a window
// still open keeps it running. The
// test runs this same executable as the program (App::run, as main() calls it) with a probe that
// types a name and closes the windows as the window system asks a window to close (its close
// box, Alt+F4).
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "about/wAbout.h"
#include "contracts/ContDetails.h"
#include "core/Module1.h"
#include "mainwindow/Window2.h"
#include "partners/WindowVPartner.h"
#include "platform/Database.h"
#include "platform/SingleInstance.h"
#include "support/ProgramStart.h"

using programstart::programMode;
using programstart::ProgramMode;

namespace {

const char *const TypedName = "Closed by its window";

// The window system's request to close a window: what its close box and Alt+F4 send.
void closeAsTheDesktopDoes(QWidget *window) {
    if (QWindow *handle = window->windowHandle())
        handle->close();
}

// In the program: once the first contract shows, types a new name into the form, with the About
// window that every start shows still open, and closes the main window; with the partners window
// open as well (the argument after ProgramMode), closes that one last.
class CloseProbe : public QObject {
public:
    explicit CloseProbe(bool partnersLast) : m_partnersLast(partnersLast) {
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (step())
                poll->stop();
        });
        poll->start(50);
    }

private:
    // One step at each tick, once the window can take it; true when all are done.
    bool step() {
        if (m_step > 2) {
            if (WindowVPartner *partners = WindowVPartner::existing()) {
                std::printf("partners left about=%d\n", wAbout::existing() ? 1 : 0);
                std::fflush(stdout);
                closeAsTheDesktopDoes(partners);
            }
            return true;
        }
        Window2 *main = Window2::existing();
        if (!main || Module1::VertragID <= 0 || !main->ContDetails1()->isEnabled())
            return false;
        ContDetails *form = main->ContDetails1();
        switch (m_step) {
            case 0:
                if (!wAbout::existing())
                    return false;
                if (m_partnersLast)
                    WindowVPartner::instance()->Show();
                main->activateWindow();
                break;
            case 1:
                if (QApplication::activeWindow() != main)
                    return false;
                form->tfVertrag->setFocus(Qt::MouseFocusReason);
                break;
            case 2:
                if (!form->tfVertrag->hasFocus())
                    return false;
                form->tfVertrag->selectAll();
                // Typed, and the field not left.
                QTest::keyClicks(form->tfVertrag, QString::fromLatin1(TypedName));
                std::printf("typed\n");
                std::fflush(stdout);
                closeAsTheDesktopDoes(main);
                break;
        }
        ++m_step;
        return false;
    }

    bool m_partnersLast;
    int m_step = 0;
};

bool &partnersLast() {
    static bool last = false;
    return last;
}

void installProbe() {
    if (!programMode())
        return;
    new CloseProbe(partnersLast());
    programstart::endWithoutPaintAfterAMinute();
}
Q_COREAPP_STARTUP_FUNCTION(installProbe)

}  // namespace

class LastWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/pactilo-lastwindow-XXXXXX")};

private Q_SLOTS:
    void closingTheLastWindowEndsTheProgram_data() {
        QTest::addColumn<bool>("partnersLast");
        // About stands in front of the main window at every start and goes with it.
        QTest::newRow("main window, About in front") << false;
        QTest::newRow("partners window last") << true;
    }
    void closingTheLastWindowEndsTheProgram() {
        QFETCH(bool, partnersLast);
        const QString home = m_root.path() + (partnersLast ? "/partners" : "/main");
        const QProcessEnvironment env =
            programstart::environment(home, QStringLiteral("offscreen"));
        QString output;
        QStringList arguments{QString::fromLatin1(ProgramMode)};
        if (partnersLast)
            arguments << QStringLiteral("partners-last");
        QVERIFY2(programstart::run(env, arguments, false, output), qPrintable(output));

        QVERIFY2(output.startsWith(QStringLiteral("typed\n")), qPrintable(output));
        // The partners window outlives the main window, which takes About along.
        QCOMPARE(output.contains(QStringLiteral("partners left about=0")), partnersLast);
        const QString folder = home + QStringLiteral("/data/Pactilo");
        QVERIFY2(
            !QFile::exists(folder + QLatin1Char('/') + platform::SingleInstance::lockFileName()),
            "the lock is let go");
        platform::Database db(folder + QStringLiteral("/contract.rsd"));
        QVERIFY(db.connect());
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT vbezeichnung FROM vertrag WHERE vID = 1")).toString(),
            QString::fromLatin1(TypedName));
    }
};

int main(int argc, char **argv) {
    if (programstart::startedAsProgram(argc, argv)) {
        partnersLast() = argc > 2 && std::strcmp(argv[2], "partners-last") == 0;
        return programstart::runProgram(argv);
    }
    return programstart::runTests<LastWindowTest>(argc, argv);
}

#include "LastWindowTest.moc"
