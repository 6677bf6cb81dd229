#pragma once

// The recording toolkit for GoogleTest tests: any read or write through a
// dead ref fails the running test, and message boxes and popups take the
// answers and picks queued for them.

#include <deque>
#include <functional>
#include <string>

#include "support/recording_toolkit.h"

namespace kalvenor::testing {

class FakeToolkit : public RecordingToolkit {
public:
    FakeToolkit();

    // Answers for the coming message boxes, in order; when they run out the
    // default answer (OK, or Yes for Yes/No boxes) is given.
    void queueAnswer(MessageAnswer answer) { answers_.push_back({answer, {}}); }
    // An answer given after `whileOpen` has run inside the open box (events
    // that arrive while the player reads it).
    void queueAnswer(MessageAnswer answer, std::function<void()> whileOpen)
    {
        answers_.push_back({answer, std::move(whileOpen)});
    }
    // Picks for the coming popup menus, in order; MenuId{} when they run out.
    void queueMenuPick(MenuId item) { picks_.push_back(item); }

    // Runs inside every clipboard read, as the events handled while a slow
    // clipboard owner is awaited.
    void whileClipboardRead(std::function<void()> events) { clipboardEvents_ = std::move(events); }
    std::string clipboardGbk() const override;
    int clipboardReads() const { return clipboardReads_; }

    std::size_t messageBoxCount() const { return messageBoxes().size(); }
    const std::string& lastMessage() const;

private:
    struct Answer {
        MessageAnswer answer;
        std::function<void()> whileOpen;
    };
    std::deque<Answer> answers_;
    std::deque<MenuId> picks_;
    std::function<void()> clipboardEvents_;
    mutable int clipboardReads_ = 0;
};

}  // namespace kalvenor::testing
