#include "platform/qt/sound/sound_player.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <utility>
#include <vector>

#include "platform/qt/sound/audio_log_filter.h"
#include "platform/qt/sound/sound_backend.h"

namespace kalvenor {

namespace {

// How long the end of the program waits for the sound thread to let go of the
// sound server.
constexpr unsigned long kThreadStopWaitMs = 2000;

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
#ifdef KALVENOR_SOUND_MODULE_FROM_GAME_DIR
        candidates << programDir + QStringLiteral("/" KALVENOR_SOUND_MODULE_FROM_GAME_DIR "/kalvenor_sound");
#endif
    }
#ifdef KALVENOR_SOUND_MODULE_DIR
    candidates << QStringLiteral(KALVENOR_SOUND_MODULE_DIR "/kalvenor_sound");
#endif
    return candidates;
}

SoundBackend* loadBackend()
{
    for (const QString& candidate : moduleCandidates()) {
        QLibrary module(candidate);
        const auto create = reinterpret_cast<KalvenorSoundFactory>(module.resolve(KALVENOR_SOUND_FACTORY));
        // The module stays loaded for the rest of the program.
        if (create)
            return create();
    }
    return nullptr;
}

}  // namespace

struct SoundPlayer::Impl {
    QThread* thread = nullptr;
    QObject* context = nullptr;  // lives on the sound thread
    std::atomic<SoundBackend*> backend{nullptr};
    bool loadTried = false;  // sound thread only

    ~Impl() { stopThread(); }

    void startThreadOnce()
    {
        if (thread)
            return;
        quietAudioDiagnostics();
        thread = new QThread;
        thread->setObjectName(QStringLiteral("kalvenor sound"));
        context = new QObject;
        context->moveToThread(thread);
        thread->start(QThread::HighPriority);
    }

    // Runs `work` on the sound thread, after the calls posted before it.
    template <typename Work>
    void post(Work work)
    {
        startThreadOnce();
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
    }

    // Sound thread only: the backend, loaded at the first need; null without
    // the module, and then the game plays silently.
    SoundBackend* backendOnThread()
    {
        if (!loadTried) {
            loadTried = true;
            backend = loadBackend();
        }
        return backend.load();
    }

    void stopThread()
    {
        if (!thread)
            return;
        // After every clip posted before: the backend lets go of the sound
        // server on its own thread, then the thread ends.
        QMetaObject::invokeMethod(
            context,
            [this] {
                delete backend.exchange(nullptr);
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        if (thread->wait(kThreadStopWaitMs)) {
            delete context;
            delete thread;
        }
        // Otherwise the sound server holds the thread: it is left to end with
        // the process rather than waited for.
        thread = nullptr;
    }
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::prepare()
{
    Impl* impl = impl_.get();
    impl->post([impl] {
        if (SoundBackend* backend = impl->backendOnThread())
            backend->prepare();
    });
}

void SoundPlayer::play(std::span<const std::uint8_t> wav)
{
    Impl* impl = impl_.get();
    impl->post([impl, bytes = std::vector<std::uint8_t>(wav.begin(), wav.end())] {
        if (SoundBackend* backend = impl->backendOnThread())
            backend->play(bytes);
    });
}

int SoundPlayer::started() const
{
    const SoundBackend* backend = impl_->backend.load();
    return backend ? backend->started() : 0;
}

int SoundPlayer::alive() const
{
    const SoundBackend* backend = impl_->backend.load();
    return backend ? backend->alive() : 0;
}

}  // namespace kalvenor
