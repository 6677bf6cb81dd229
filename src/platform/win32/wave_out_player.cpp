/*
 * Mixes clips into small buffers that a feeder thread keeps handing to the wave output device.
 * play opens the device when a clip first needs it and starts the clip in mixer_, from which the
 * feeder renders; mixerMutex_ guards the mixer between the two threads. device_ is checked and set
 * without a lock, so play and close must not run at the same time.
 */
#include "platform/win32/wave_out_player.h"

namespace kalvenor {

namespace {

// Each buffer holds 15 ms of sound; six of them keep the device fed across a
// busy moment of the system without making a clip late by much.
constexpr int kBufferMs = 15;
// An absent device is looked for again no sooner than this.
constexpr auto kReopenAfter = std::chrono::seconds(3);
constexpr DWORD kFeedWakeMs = 100;

WAVEFORMATEX monoPcm16(int rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

}  // namespace

WaveOutPlayer::WaveOutPlayer() = default;

WaveOutPlayer::~WaveOutPlayer()
{
    close();
}

void WaveOutPlayer::play(std::span<const std::uint8_t> wav)
{
    std::shared_ptr<const MixClip> clip = cache_.clipFor(wav);
    if (!clip || !ensureOpen())
        return;
    const std::lock_guard lock(mixerMutex_);
    if (mixer_.start(std::move(clip)))
        ++started_;
}

bool WaveOutPlayer::ensureOpen()
{
    if (device_)
        return true;
    const auto now = std::chrono::steady_clock::now();
    // After a failure at 0 s, calls at 1 s and 2 s drop their clip at once; one at 3 s tries
    // again.
    if (attempted_ && now - lastOpenAttempt_ < kReopenAfter)
        return false;
    attempted_ = true;
    lastOpenAttempt_ = now;

    bufferDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const WAVEFORMATEX format = monoPcm16(mixer_.settings().outputRate);
    if (!bufferDone_ ||
        waveOutOpen(
            &device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_), 0, CALLBACK_EVENT) !=
            MMSYSERR_NOERROR) {
        device_ = nullptr;
        if (bufferDone_)
            CloseHandle(bufferDone_);
        bufferDone_ = nullptr;
        return false;
    }
    // Rounded down to whole samples: a rate of 44100 would give 661, or 1322 bytes.
    const std::size_t samplesPerBuffer =
        static_cast<std::size_t>(mixer_.settings().outputRate) * kBufferMs / 1000;
    for (Buffer& buffer : buffers_) {
        buffer.samples.assign(samplesPerBuffer, 0);
        buffer.header = WAVEHDR{};
        buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
        buffer.header.dwBufferLength = static_cast<DWORD>(samplesPerBuffer * sizeof(std::int16_t));
        waveOutPrepareHeader(device_, &buffer.header, sizeof buffer.header);
        // Marked played: the feeder fills it first thing.
        buffer.header.dwFlags |= WHDR_DONE;
    }
    // Started last, because feed uses the device and the headers without a lock.
    feeder_ = std::jthread([this](std::stop_token stop) { feed(stop); });
    return true;
}

void WaveOutPlayer::feed(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        // All buffers are checked at each wake: the event resets itself and keeps no count, so two
        // buffers finishing close together may give one signal.
        for (Buffer& buffer : buffers_)
            if (buffer.header.dwFlags & WHDR_DONE)
                refill(buffer);
        WaitForSingleObject(bufferDone_, kFeedWakeMs);
    }
}

void WaveOutPlayer::refill(Buffer& buffer)
{
    {
        // Held for the rendering alone, so that play does not wait for waveOutWrite.
        const std::lock_guard lock(mixerMutex_);
        mixer_.render(buffer.samples);
    }
    buffer.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(device_, &buffer.header, sizeof buffer.header);
}

void WaveOutPlayer::close()
{
    if (!device_)
        return;
    // The feeder must end before the reset, or it could queue the returned buffers again. SetEvent
    // cuts short its wait of up to 100 ms.
    feeder_.request_stop();
    SetEvent(bufferDone_);
    if (feeder_.joinable())
        feeder_.join();
    // Returns the buffers still queued, as a queued buffer cannot be unprepared. The event is
    // closed after the device, which signals it.
    waveOutReset(device_);
    for (Buffer& buffer : buffers_)
        waveOutUnprepareHeader(device_, &buffer.header, sizeof buffer.header);
    waveOutClose(device_);
    CloseHandle(bufferDone_);
    device_ = nullptr;
    bufferDone_ = nullptr;
}

}  // namespace kalvenor
