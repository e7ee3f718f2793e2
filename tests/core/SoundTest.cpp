#include <QtEndian>
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/StatusLine.h"
#include "core/media/ProjectMedia.h"
#include "support/Pictures.h"
#include "support/RunProgram.h"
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
        ProjectMedia::setSoundPlayer([this](ProjectSound &sound) {
            played.append({sound.fileName(), sound.volume()});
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
        QTest::newRow("wrong") << true << "Wrong" << 50 << "SoundWrong.wav";
        QTest::newRow("add, new volume") << true << "Add" << 80 << "sound_Add.wav";
        QTest::newRow("wrong, lowest volume") << true << "Wrong" << 1 << "SoundWrong.wav";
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

    // Without a test player the sound plays through the sound module, found beside the program.
    void soundPlaysThroughTheSoundModule() {
        Module1::PlaySound = true;
        Module1::PlayVolume = 40;
        Module1::SoundPlay(QStringLiteral("Add"));
        const QObject *effect = sound_Add()->effect();
        QVERIFY(effect);
        QCOMPARE(effect->metaObject()->className(), "QSoundEffect");
        QCOMPARE(effect->property("source").toUrl(),
                 QUrl(QStringLiteral("qrc:/sounds/sound_Add.wav")));
        // The volume reads back what the audio output says once the sound has loaded (in a
        // thread of its own), so what shows it taking the volume set is its change signal.
        QVERIFY(!effect->dynamicPropertyNames().contains("volume"));
        QSignalSpy volumeSet(effect, SIGNAL(volumeChanged()));
        // Played again, the same effect takes the new volume; the same volume changes nothing.
        for (const int volume : {90, 90, 40}) {
            Module1::PlayVolume = volume;
            Module1::SoundPlay(QStringLiteral("Add"));
            QCOMPARE(sound_Add()->effect(), effect);
        }
        QCOMPARE(volumeSet.size(), 2);
    }

    // These libraries cost every start: the program opens them on first use instead of
    // linking them (through a module of ours where a module names one), or carries them in
    // itself (SQLite, whose calls to itself would be bound at every start).
    void programLinksNoLibraryItOpensOnUse_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("module");  // the module beside the program that links it
        QTest::newRow("Qt Multimedia") << "libQt6Multimedia"
                                       << "libpactilo_sound.so";
        QTest::newRow("spreadsheet writer") << "libxlsxwriter.so.4" << "";
        QTest::newRow("Qt Network") << "libQt6Network.so.6" << "";
        QTest::newRow("Qt Pdf") << "[libQt6Pdf.so.6]"
                                << "libpactilo_pdfview.so";
        QTest::newRow("Qt Pdf widgets") << "[libQt6PdfWidgets.so.6]"
                                        << "libpactilo_pdfview.so";
        QTest::newRow("Qt Print Support") << "[libQt6PrintSupport.so.6]"
                                          << "libpactilo_print.so";
        QTest::newRow("Qt SVG") << "[libQt6Svg.so.6]"
                                << "libpactilo_svg.so";
        QTest::newRow("password cipher") << "[libnettle.so" << "";
        QTest::newRow("calendar library") << "[libical.so" << "";
        QTest::newRow("JPEG 2000 decoder") << "[libopenjp2.so" << "";
        QTest::newRow("QR code generator") << "[libzint.so" << "";
        QTest::newRow("spelling dictionary") << "[libhunspell" << "";
        QTest::newRow("SQLite") << "[libsqlite3.so" << "";
    }
    void programLinksNoLibraryItOpensOnUse() {
        QFETCH(QString, library);
        QFETCH(QString, module);
        const QString program = qEnvironmentVariable("PACTILO_EXE");
        if (program.isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
            QSKIP("no program or no readelf");
        const auto needed = [](const QString &file) {
            return testsupport::runProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), file},
                                           30000)
                .text();
        };
        const QString dynamic = needed(program);
        QVERIFY(dynamic.contains(QLatin1String("libQt6Core")));
        QVERIFY2(!dynamic.contains(library), qPrintable(dynamic));
        // The name is the one the linker writes: the module that needs the library shows it.
        if (!module.isEmpty()) {
            const QString beside = QFileInfo(program).absolutePath() + QLatin1Char('/') + module;
            QVERIFY2(needed(beside).contains(library), qPrintable(beside));
        }
    }

    void soundsAreKept() {
        QVERIFY(SoundWrong());
        QVERIFY(sound_Add());
        QCOMPARE(SoundWrong(), SoundWrong());
        QVERIFY(SoundWrong() != sound_Add());
    }

    // Our own files: 16-bit PCM WAV, shorter than half a second.
    void shippedSoundsAreShortPcm_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("wrong") << ":/sounds/SoundWrong.wav";
        QTest::newRow("add") << ":/sounds/sound_Add.wav";
    }
    void shippedSoundsAreShortPcm() {
        QFETCH(QString, file);
        QFile wav(file);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
        const qsizetype fmt = bytes.indexOf("fmt ");
        const qsizetype data = bytes.indexOf("data");
        QVERIFY(fmt > 0 && data > fmt);
        const auto u16 = [&bytes](qsizetype at) {
            return qFromLittleEndian<quint16>(bytes.constData() + at);
        };
        const auto u32 = [&bytes](qsizetype at) {
            return qFromLittleEndian<quint32>(bytes.constData() + at);
        };
        QCOMPARE(u16(fmt + 8), quint16(1));                            // PCM
        QCOMPARE(u16(fmt + 22), quint16(16));                          // bits per sample
        const double seconds = double(u32(data + 4)) / u32(fmt + 16);  // bytes / byte rate
        QVERIFY2(seconds > 0.05 && seconds < 0.5, qPrintable(QString::number(seconds)));
    }

    void projectPictureIsBuiltIn() {
        const QImage picture = Pactilo1024();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.width(), 1024);
    }

    // A window manager takes every size the icon holds: small ones only, each its own file of
    // the application picture, so that showing a window scales nothing.
    void windowIconComesInTheSizesWindowsNeed_data() {
        QTest::addColumn<int>("size");
        for (const int size : PactiloIconSizes())
            QTest::addRow("%d", size) << size;
    }
    void windowIconComesInTheSizesWindowsNeed() {
        QFETCH(int, size);
        const QIcon icon = PactiloIcon();
        QList<QSize> sizes;
        for (const int s : PactiloIconSizes())
            sizes << QSize(s, s);
        QCOMPARE(icon.availableSizes(), sizes);
        QVERIFY(PactiloIconSizes().last() <= 256);

        // Compared as the pixmap holds it, premultiplied: the way back would round by processor.
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(drawn.size(), QSize(size, size));
        const QImage file(QStringLiteral(":/icons/Pactilo%1.png").arg(size));
        const QString difference = testsupport::pictureDifference(drawn, file);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The same picture as the large one, not another or a shifted one.
        const QImage expected = Pactilo1024()
                                    .convertToFormat(QImage::Format_ARGB32)
                                    .scaled(size, size, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
        const QString apart = testsupport::meanPictureDifference(drawn, expected);
        QVERIFY2(apart.isEmpty(), qPrintable(apart));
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

// Its own process: each sound is tried once, independently of the other.
class SoundFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachSoundIsTriedOnceOnItsOwn() {
        const QString folder = testsupport::freshDir(QStringLiteral("sounds"));
        QVERIFY(QFile::copy(QStringLiteral(":/sounds/SoundWrong.wav"),
                            folder + QStringLiteral("/SoundWrong.wav")));
        testsupport::writeFile(folder + QStringLiteral("/sound_Add.wav"), "ID3 not a wave file");
        ProjectMedia::setSoundFolder(folder);
        SoundRecorder recorder;
        Module1::PlaySound = true;
        Module1::PlayVolume = 30;
        Module1::SoundPlay(QStringLiteral("Add"));
        Module1::SoundPlay(QStringLiteral("Wrong"));
        QCOMPARE(recorder.played.size(), 1);
        QCOMPARE(recorder.played.first().file, QStringLiteral("SoundWrong.wav"));
        QVERIFY(!sound_Add());

        // A good file that turns up later is not looked at again in this run.
        QFile::remove(folder + QStringLiteral("/sound_Add.wav"));
        QVERIFY(QFile::copy(QStringLiteral(":/sounds/sound_Add.wav"),
                            folder + QStringLiteral("/sound_Add.wav")));
        QVERIFY(!sound_Add());
        QVERIFY(SoundWrong());
    }
};

PACTILO_TEST_CLASS(SoundTest)
PACTILO_TEST_CLASS(MissingSoundTest)
PACTILO_TEST_CLASS(SoundFolderTest)
#include "SoundTest.moc"
