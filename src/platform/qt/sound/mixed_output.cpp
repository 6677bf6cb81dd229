#include "platform/qt/sound/mixed_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <utility>

#include "platform/qt/sound/mixer_device.h"

namespace kalvenor {

namespace {

// The sink's buffer: the delay from a start to the clip being heard. Qt 6.4's
// PulseAudio sink stops pulling for good with buffers much below 100 ms.
constexpr int kBufferMs = 100;
// Silence kept flowing after the last voice ends before the sink is paused:
// more than any sound server's own buffering, so no clip's end is held back.
constexpr int kQuietBeforePauseMs = 600;
// A sound server that failed is asked again at the next clip, but not more
// often than this: without a server every attempt costs a connection try.
constexpr auto kRetryInterval = std::chrono::seconds(1);

QAudioFormat mixFormat(const MixerSettings& settings)
{
    QAudioFormat format;
    format.setSampleRate(settings.outputRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

}  // namespace

MixedOutput::MixedOutput() = default;

MixedOutput::~MixedOutput()
{
    closeSink();
}

void MixedOutput::prepare()
{
    if (ensureSink())
        sink_->suspend();
}

bool MixedOutput::sinkWorks() const
{
    return sink_ && sink_->error() != QAudio::OpenError && sink_->error() != QAudio::FatalError &&
        sink_->state() != QAudio::StoppedState;
}

bool MixedOutput::ensureSink()
{
    if (sinkWorks())
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (attempted_ && now - lastOpenAttempt_ < kRetryInterval)
        return false;
    attempted_ = true;
    lastOpenAttempt_ = now;
    closeSink();
    return openSink();
}

bool MixedOutput::openSink()
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return false;
    // Voices that sounded on a lost server are not picked up halfway through.
    mixer_ = ClipMixer(mixer_.settings());
    voicesNow_ = 0;
    const QAudioFormat format = mixFormat(mixer_.settings());
    device_ = std::make_unique<MixerDevice>(
        mixer_, kQuietBeforePauseMs, [this] { pauseWhenQuiet(); }, voicesNow_);
    sink_ = std::make_unique<QAudioSink>(output, format);
    sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    sink_->start(device_.get());
    if (!sinkWorks()) {
        closeSink();
        return false;
    }
    return true;
}

void MixedOutput::closeSink()
{
    if (sink_)
        sink_->stop();
    sink_.reset();
    device_.reset();
}

bool MixedOutput::start(std::shared_ptr<const MixClip> clip)
{
    if (!ensureSink())
        return false;
    if (!mixer_.start(std::move(clip)))
        return false;
    voicesNow_ = int(mixer_.voices());
    device_->wake();
    if (sink_->state() == QAudio::SuspendedState)
        sink_->resume();
    return true;
}

void MixedOutput::pauseWhenQuiet()
{
    if (sink_ && mixer_.voices() == 0 && sink_->state() != QAudio::SuspendedState)
        sink_->suspend();
}

}  // namespace kalvenor
