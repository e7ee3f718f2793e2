#include "core/media/ProjectMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <iterator>
#include <memory>

#include "core/media/DrawnPictures.h"
#include "core/media/ProjectPictures.h"
#include "core/media/SoundModule.h"
#include "platform/OwnModule.h"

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
    std::unique_ptr<ProjectSound> sound;
};

ProjectSound *openSound(KeptSound &kept, const QString &fileName) {
    if (kept.tried)
        return kept.sound.get();
    kept.tried = true;
    const QString path = soundFolder() + QLatin1Char('/') + fileName;
    if (!isWaveFile(path))
        return nullptr;
    kept.sound = std::make_unique<ProjectSound>(path);
    return kept.sound.get();
}

// The sound module's function; nullptr, with one warning, when no usable module is found.
CreateSoundFunction *soundModule() {
    static CreateSoundFunction *const create = ownModuleFunction<CreateSoundFunction>(
        QStringLiteral(PACTILO_SOUND_MODULE_NAME), QStringLiteral(PACTILO_SOUND_MODULE_DIR),
        CreateSoundSymbol, "sound", "sounds stay silent");
    return create;
}

}  // namespace

QImage Pactilo1024() {
    static const QImage picture(QStringLiteral(":/icons/Pactilo1024.png"));
    return picture;
}

QList<int> PactiloIconSizes() {
    return QList<int>(std::begin(PactiloIconSizeList), std::end(PactiloIconSizeList));
}

QIcon PactiloIcon() {
    // QIcon::addFile decodes each file at once and asks every image plugin for its format, which
    // a start would pay before its first window: an X11 window takes its icon when it is made.
    // The build read the files ahead (DrawnPictures.h), as addFile reads them.
    return ProjectPictures::deferredIcon([] {
        QIcon icon;
        for (const int size : PactiloIconSizeList) {
            const QString file = QStringLiteral("Pactilo%1.png").arg(size);
            const QImage drawn = DrawnPictures::find(qPrintable(file), 1);
            if (drawn.isNull())
                icon.addFile(QStringLiteral(":/icons/") + file, QSize(size, size));
            else
                icon.addPixmap(QPixmap::fromImage(drawn));
        }
        return icon;
    });
}

QString ProjectSound::fileName() const {
    return QFileInfo(m_path).fileName();
}

void ProjectSound::play() {
    if (!m_effect) {
        CreateSoundFunction *create = soundModule();
        if (!create)
            return;
        // Owned by the application object, so it goes before the audio system does.
        m_effect = create(m_path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + m_path)
                                                              : QUrl::fromLocalFile(m_path),
                          QCoreApplication::instance());
    }
    m_effect->setProperty("volume", m_volume);
    QMetaObject::invokeMethod(m_effect, "play");
}

ProjectSound *SoundWrong() {
    static KeptSound kept;
    return openSound(kept, QStringLiteral("SoundWrong.wav"));
}

ProjectSound *sound_Add() {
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

void play(ProjectSound &sound) {
    if (player())
        player()(sound);
    else
        sound.play();
}

}  // namespace ProjectMedia
