/*
 * Fills in the callbacks that RecordingToolkit calls: a dead ref becomes a test failure, while
 * message boxes and popups take from two queues, first in, first out. A clipboard read is counted
 * and runs its events before the text is fetched, so the caller gets what those events left there.
 */
#include "support/fake_toolkit.h"

#include <gtest/gtest.h>

namespace kalvenor::testing {

FakeToolkit::FakeToolkit()
{
    onDeadRef = [](const char* operation, Ref ref) {
        ADD_FAILURE() << "toolkit operation " << operation << " on a dead ref (" << ref.window << ", "
                      << ref.control << ")";
    };
    onMessageBox = [this](const std::string&, MessageButtons buttons) {
        MessageAnswer answer = buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        // The answer leaves the queue before whileOpen runs, so a box opened inside it takes the
        // next answer, not this one again.
        if (!answers_.empty()) {
            Answer next = std::move(answers_.front());
            answers_.pop_front();
            if (next.whileOpen)
                next.whileOpen();
            answer = next.answer;
        }
        return answer;
    };
    onPopupMenu = [this](const std::vector<MenuEntry>&, Point) {
        if (picks_.empty())
            return MenuId{};
        const MenuId item = picks_.front();
        picks_.pop_front();
        return item;
    };
}

std::string FakeToolkit::clipboardGbk() const
{
    ++clipboardReads_;
    if (clipboardEvents_)
        clipboardEvents_();
    return RecordingToolkit::clipboardGbk();
}

const std::string& FakeToolkit::lastMessage() const
{
    static const std::string none;
    return messageBoxes().empty() ? none : messageBoxes().back().text;
}

}  // namespace kalvenor::testing
