#include "platform/qt/sound/mixer_device.h"

#include <QMetaObject>

#include <cstdint>
#include <span>
#include <utility>

namespace kalvenor {

namespace {

// What a read may ask for at most in one go; the sink asks for far less.
constexpr qint64 kReadableBytes = 1 << 16;

}  // namespace

MixerDevice::MixerDevice(ClipMixer& mixer,
                         int quietMs,
                         std::function<void()> onQuiet,
                         std::atomic<int>& voicesNow)
    : mixer_(mixer),
      quietSamples_(std::int64_t(mixer.settings().outputRate) * quietMs / 1000),
      onQuiet_(std::move(onQuiet)),
      voicesNow_(voicesNow)
{
    // Unbuffered: each read renders exactly what the sink asks for, so that a
    // clip started now is heard after the sink's buffer, not after a read-ahead.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 MixerDevice::bytesAvailable() const
{
    return kReadableBytes + QIODevice::bytesAvailable();
}

qint64 MixerDevice::readData(char* data, qint64 maxSize)
{
    const auto count = std::size_t(maxSize / qint64(sizeof(std::int16_t)));
    mixer_.render(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(data), count));
    voicesNow_ = int(mixer_.voices());
    if (mixer_.voices() == 0 && mixer_.silentSamples() >= quietSamples_)
        reportQuietOnce();
    return qint64(count * sizeof(std::int16_t));
}

qint64 MixerDevice::writeData(const char*, qint64)
{
    return -1;
}

void MixerDevice::reportQuietOnce()
{
    if (quietReported_)
        return;
    quietReported_ = true;
    QMetaObject::invokeMethod(
        this, [this] { onQuiet_(); }, Qt::QueuedConnection);
}

}  // namespace kalvenor
