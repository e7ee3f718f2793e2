#include "controls/media/ProjectMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QString &soundFolder() {
    static QString folder = QStringLiteral(":/sounds");
    return folder;
}

ProjectMedia::SoundPlayer &player() {
    static ProjectMedia::SoundPlayer p;
    return p;
}

// QSoundEffect plays WAV only and reports a bad file late and asynchronously; a file that is
// no RIFF WAVE counts as a sound that could not be opened.
bool isWaveFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.endsWith("WAVE");
}

struct KeptSound {
    bool tried = false;
    QPointer<QSoundEffect> effect;
};

QSoundEffect *openSound(KeptSound &kept, const QString &fileName) {
    if (kept.tried)
        return kept.effect;
    kept.tried = true;
    const QString path = soundFolder() + QLatin1Char('/') + fileName;
    if (!isWaveFile(path))
        return nullptr;
    // Owned by the application object, so it goes before the audio system does.
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                                        : QUrl::fromLocalFile(path));
    kept.effect = effect;
    return effect;
}

}  // namespace

QImage Pactilo1024() {
    static const QImage picture(QStringLiteral(":/icons/Pactilo1024.png"));
    return picture;
}

QList<int> PactiloIconSizes() {
    return {16, 24, 32, 48, 64, 128, 256};
}

QIcon PactiloIcon() {
    // The files are read when a size is first drawn.
    QIcon icon;
    for (const int size : PactiloIconSizes())
        icon.addFile(QStringLiteral(":/icons/Pactilo%1.png").arg(size), QSize(size, size));
    return icon;
}

QSoundEffect *SoundWrong() {
    static KeptSound kept;
    return openSound(kept, QStringLiteral("SoundWrong.wav"));
}

QSoundEffect *sound_Add() {
    static KeptSound kept;
    return openSound(kept, QStringLiteral("sound_Add.wav"));
}

namespace ProjectMedia {

void setSoundFolder(const QString &folder) {
    soundFolder() = folder;
}

void setSoundPlayer(SoundPlayer p) {
    player() = std::move(p);
}

void play(QSoundEffect &sound) {
    if (player())
        player()(sound);
    else
        sound.play();
}

}  // namespace ProjectMedia
