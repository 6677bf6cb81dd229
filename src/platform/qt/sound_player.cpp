#include "platform/qt/sound_player.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include "platform/qt/sound_backend.h"

namespace kalvenor {

namespace {

// Where the audio module may stand: beside the program (the build tree), in
// the library folder of an installed game (found from the program's own
// folder, so a moved installation still sounds), then where the build put it
// (programs built elsewhere in the build tree, such as the tests).
QStringList moduleCandidates()
{
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        candidates << programDir + QStringLiteral("/kalvenor_sound");
#ifdef KALVENOR_SOUND_MODULE_FROM_BINDIR
        candidates << programDir + QStringLiteral("/" KALVENOR_SOUND_MODULE_FROM_BINDIR "/kalvenor_sound");
#endif
    }
#ifdef KALVENOR_SOUND_MODULE_DIR
    candidates << QStringLiteral(KALVENOR_SOUND_MODULE_DIR "/kalvenor_sound");
#endif
    return candidates;
}

}  // namespace

struct SoundPlayer::Impl {
    bool loadTried = false;
    std::unique_ptr<SoundBackend> backend;

    // Loads the audio module once; without it the game plays silently.
    SoundBackend* backendOrNull()
    {
        if (!loadTried) {
            loadTried = true;
            for (const QString& candidate : moduleCandidates()) {
                QLibrary module(candidate);
                const auto create = reinterpret_cast<KalvenorSoundFactory>(module.resolve(KALVENOR_SOUND_FACTORY));
                if (create) {
                    // The module stays loaded for the rest of the program.
                    backend.reset(create());
                    break;
                }
            }
        }
        return backend.get();
    }
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(std::span<const std::uint8_t> wav)
{
    if (SoundBackend* backend = impl_->backendOrNull())
        backend->play(wav);
}

int SoundPlayer::started() const
{
    return impl_->backend ? impl_->backend->started() : 0;
}

int SoundPlayer::alive() const
{
    return impl_->backend ? impl_->backend->alive() : 0;
}

}  // namespace kalvenor
