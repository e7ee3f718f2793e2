#include "controls/media/ProjectMedia.h"

#include <QCoreApplication>
#include <QFileInfo>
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

struct KeptSound {
    bool tried = false;
    QPointer<QSoundEffect> effect;
};

QSoundEffect *openSound(KeptSound &kept, const QString &fileName) {
    if (kept.tried)
        return kept.effect;
    kept.tried = true;
    const QString path = soundFolder() + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile())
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

QSoundEffect *SoundWrong() {
    static KeptSound kept;
    return openSound(kept, QStringLiteral("Wrong.wav"));
}

QSoundEffect *sound_Add() {
    static KeptSound kept;
    return openSound(kept, QStringLiteral("Add.wav"));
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
