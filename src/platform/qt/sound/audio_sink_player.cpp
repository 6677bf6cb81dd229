#include "platform/qt/sound_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <chrono>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/qt/wav_format.h"

namespace kalvenor {

namespace {

// More clips than this at once only happens when the mouse sweeps the board or
// when no device drains them; the oldest makes way for the newest.
constexpr std::size_t kMaxLiveClips = 16;
// A sink stopped or deleted as soon as its buffer runs dry cuts the last
// ~170 ms of the clip, so each sink outlives its clip by this much.
constexpr int kTailGraceMs = 300;

QAudioFormat audioFormatOf(const WavInfo& wav)
{
    QAudioFormat format;
    format.setSampleRate(wav.sampleRate);
    format.setChannelCount(wav.channels);
    format.setSampleFormat(wav.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

// The clip's samples in the byte order the sink expects (WAV files are
// little-endian; the sink takes the machine's own order).
QByteArray pcmCopyOf(const WavInfo& wav)
{
    QByteArray pcm(reinterpret_cast<const char*>(wav.samples.data()), qsizetype(wav.samples.size()));
    if constexpr (std::endian::native == std::endian::big) {
        if (wav.bitsPerSample == 16) {
            for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
                std::swap(pcm[i], pcm[i + 1]);
        }
    }
    return pcm;
}

}  // namespace

// One QAudioSink per playing clip, so clips overlap.
//
// Deleting a QAudioSink runs QCoreApplication::processEvents() (Qt 6.4, pulse
// backend), so any handler may run inside the deletion. Sinks are therefore
// never deleted inside play(), and always taken out of the lists first, so that
// a nested call finds the lists whole.
class AudioSinkPlayer final : public SoundBackend {
public:
    ~AudioSinkPlayer() override;
    void play(std::span<const std::uint8_t> wav) override;
    int started() const override { return startedCount; }
    int alive() const override { return int(playing.size()); }

private:
    struct Voice {
        std::uint64_t id = 0;
        QAudioSink* sink = nullptr;  // owns the QBuffer it reads from
    };

    void start(const QAudioDevice& device, const WavInfo& wav);
    void makeRoomForOneMore();
    void deleteSoon(QAudioSink* sink);
    void retire(std::uint64_t id);
    void deleteStopped();

    std::deque<Voice> playing;  // oldest first
    std::vector<QAudioSink*> stopped;  // stopped or refused, deleted at the next pass
    bool stoppedDeletionDue = false;
    std::uint64_t lastId = 0;
    int startedCount = 0;
    // Context of the player's timers: pending ones die with the player.
    QObject timerContext;
};

AudioSinkPlayer::~AudioSinkPlayer()
{
    // Deleted later by the event loop, not here: a deletion would run event
    // handlers while the toolkit owning this player is being torn down.
    for (const Voice& voice : playing)
        stopped.push_back(voice.sink);
    for (QAudioSink* sink : stopped) {
        sink->stop();
        sink->deleteLater();
    }
}

void AudioSinkPlayer::start(const QAudioDevice& device, const WavInfo& wav)
{
    makeRoomForOneMore();

    auto sink = std::make_unique<QAudioSink>(device, audioFormatOf(wav));
    auto* buffer = new QBuffer(sink.get());
    buffer->setData(pcmCopyOf(wav));
    if (!buffer->open(QIODevice::ReadOnly)) {
        deleteSoon(sink.release());
        return;
    }
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        // Refused at once (the device cannot be opened): nothing was queued.
        deleteSoon(sink.release());
        return;
    }

    const std::uint64_t id = ++lastId;
    playing.push_back({id, sink.release()});
    ++startedCount;
    const auto lifetime = std::chrono::milliseconds(wav.durationMs() + kTailGraceMs);
    QTimer::singleShot(lifetime, &timerContext, [this, id] { retire(id); });
}

void AudioSinkPlayer::makeRoomForOneMore()
{
    while (playing.size() >= kMaxLiveClips) {
        QAudioSink* oldest = playing.front().sink;
        playing.pop_front();
        oldest->stop();
        deleteSoon(oldest);
    }
}

// At the next pass of the event loop, outside the caller.
void AudioSinkPlayer::deleteSoon(QAudioSink* sink)
{
    stopped.push_back(sink);
    if (!stoppedDeletionDue) {
        stoppedDeletionDue = true;
        QTimer::singleShot(0, &timerContext, [this] { deleteStopped(); });
    }
}

void AudioSinkPlayer::retire(std::uint64_t id)
{
    const auto it = std::find_if(playing.begin(), playing.end(),
                                 [id](const Voice& voice) { return voice.id == id; });
    if (it == playing.end())
        return;  // made way for a newer clip already
    std::unique_ptr<QAudioSink> sink(it->sink);
    playing.erase(it);
    sink->stop();
    // The deletion may run other handlers, this player's timers among them;
    // nothing of the player is touched after it.
}

void AudioSinkPlayer::deleteStopped()
{
    stoppedDeletionDue = false;
    std::vector<QAudioSink*> sinks;
    sinks.swap(stopped);
    for (QAudioSink* sink : sinks)
        delete sink;
}

void AudioSinkPlayer::play(std::span<const std::uint8_t> wav)
{
    const auto info = parseWav(wav);
    if (!info)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    start(device, *info);
}

}  // namespace kalvenor

extern "C" Q_DECL_EXPORT kalvenor::SoundBackend* kalvenor_create_sound_backend()
{
    return new kalvenor::AudioSinkPlayer;
}
