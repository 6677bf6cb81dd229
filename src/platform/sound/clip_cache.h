#pragma once

// Decoded clips by their bytes: the game plays the same seven clips again and
// again, so each is decoded once and every voice of it shares the samples.
// The cache holds a bounded number of clips, the least recently played going
// first; a voice that still sounds keeps its own share of an evicted clip.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound/clip_mixer.h"

namespace kalvenor {

class ClipCache {
public:
    explicit ClipCache(std::size_t capacity = 16) : capacity_(capacity) {}

    // The decoded clip for these WAV bytes, or null when they are no clip.
    std::shared_ptr<const MixClip> clipFor(std::span<const std::uint8_t> wav);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<const MixClip> clip;
    };

    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently played first
};

}  // namespace kalvenor
