#pragma once

// Gets the sound ready at the first move of the pointer over the game's
// windows: the clips follow the pointer (a hover tick, a click), so the audio
// module is loaded on the sound thread as the player starts, ahead of the
// clicks. Not at the window's first showing: a pointer that rests where the
// window appears "enters" it, and a game nobody touches should not pay the
// multimedia libraries' 4 MB. The GUI thread never waits for any of it.

#include <QObject>

#include <functional>

class QEvent;

namespace kalvenor {

class SoundWarmUp final : public QObject {
public:
    // Watches the whole application until the first pointer move.
    explicit SoundWarmUp(std::function<void()> prepare);
    ~SoundWarmUp() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool done_ = false;
    std::function<void()> prepare_;
};

}  // namespace kalvenor
