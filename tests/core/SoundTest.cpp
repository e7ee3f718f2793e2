#include <QSoundEffect>
#include <QtTest/QtTest>

#include "controls/media/ProjectMedia.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "support/TestSupport.h"

namespace {
struct Played {
    QString file;
    double volume;
};

// Records what would play instead of playing it.
class SoundRecorder {
public:
    SoundRecorder() {
        ProjectMedia::setSoundPlayer([this](QSoundEffect &sound) {
            played.append({sound.source().fileName(), sound.volume()});
        });
    }
    ~SoundRecorder() { ProjectMedia::setSoundPlayer({}); }
    QList<Played> played;
};
}  // namespace

class SoundTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soundPlaysWhenOnAndNamed_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("file");  // "" = nothing plays
        QTest::newRow("wrong") << true << "Wrong" << 50 << "Wrong.wav";
        QTest::newRow("add, new volume") << true << "Add" << 80 << "Add.wav";
        QTest::newRow("wrong, lowest volume") << true << "Wrong" << 1 << "Wrong.wav";
        QTest::newRow("sounds off") << false << "Add" << 50 << "";
        QTest::newRow("empty name") << true << "" << 50 << "";
        QTest::newRow("unknown name") << true << "Beep" << 50 << "";
        QTest::newRow("names are exact") << true << "add" << 50 << "";
    }
    void soundPlaysWhenOnAndNamed() {
        QFETCH(bool, on);
        QFETCH(QString, name);
        QFETCH(int, volume);
        QFETCH(QString, file);
        SoundRecorder recorder;
        Module1::PlaySound = on;
        Module1::PlayVolume = volume;
        Module1::SoundPlay(name);
        if (file.isEmpty()) {
            QVERIFY(recorder.played.isEmpty());
            return;
        }
        QCOMPARE(recorder.played.size(), 1);
        QCOMPARE(recorder.played.first().file, file);
        QVERIFY(qAbs(recorder.played.first().volume - volume / 100.0) < 1e-6);
    }

    void soundsAreKept() {
        QVERIFY(SoundWrong());
        QVERIFY(sound_Add());
        QCOMPARE(SoundWrong(), SoundWrong());
        QVERIFY(SoundWrong() != sound_Add());
    }

    void projectPictureIsBuiltIn() {
        const QImage picture = Pactilo1024();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.width(), 1024);
    }
};

// Its own process: the sounds are opened once, here from a folder without them.
class MissingSoundTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingSoundPlaysNothingAndNeverFails() {
        ProjectMedia::setSoundFolder(testsupport::freshDir(QStringLiteral("no-sounds")));
        SoundRecorder recorder;
        Module1::PlaySound = true;
        Module1::SoundPlay(QStringLiteral("Wrong"));
        Module1::SoundPlay(QStringLiteral("Add"));
        QVERIFY(recorder.played.isEmpty());
        QVERIFY(!SoundWrong());
        // The first request was the only attempt.
        ProjectMedia::setSoundFolder(QStringLiteral(":/sounds"));
        QVERIFY(!sound_Add());
    }
};

PACTILO_TEST_CLASS(SoundTest)
PACTILO_TEST_CLASS(MissingSoundTest)
#include "SoundTest.moc"
