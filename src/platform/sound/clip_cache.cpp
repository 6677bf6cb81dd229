/*
 * Finds a clip by comparing its full bytes with the cached entries, most recent first, and on a
 * miss parses, decodes and stores it at the front.
 */
#include "platform/sound/clip_cache.h"

#include <algorithm>

#include "platform/sound/wav_format.h"

namespace kalvenor {

std::shared_ptr<const MixClip> ClipCache::clipFor(std::span<const std::uint8_t> wav)
{
    const auto hit = std::find_if(entries_.begin(), entries_.end(), [wav](const Entry& entry) {
        return std::equal(entry.bytes.begin(), entry.bytes.end(), wav.begin(), wav.end());
    });
    if (hit != entries_.end()) {
        entries_.splice(entries_.begin(), entries_, hit);
        return entries_.front().clip;
    }
    const auto info = parseWav(wav);
    if (!info)
        return nullptr;
    auto clip = decodeClip(*info);
    entries_.push_front({std::vector<std::uint8_t>(wav.begin(), wav.end()), clip});
    // Eviction follows the insert, so even with capacity 0 the caller still gets its clip.
    if (entries_.size() > capacity_)
        entries_.pop_back();
    return clip;
}

}  // namespace kalvenor
