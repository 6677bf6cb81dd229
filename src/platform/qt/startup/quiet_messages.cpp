/*
 * Qt's message handler is replaced by one that asks a small table of filter functions whether to
 * drop a message, and otherwise passes it on to the handler that was there before. Adding a filter
 * takes a mutex; reading relies on the count alone.
 */
#include "platform/qt/startup/quiet_messages.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <mutex>

#include "platform/qt/startup/verbose_diagnostics.h"

namespace kalvenor {

namespace {

constexpr std::size_t kMostFilters = 4;

std::atomic<QtMessageHandler> previousHandler{nullptr};
// Filters are only added, and each is published by the count after it is
// written, so the handler reads them without a lock on any thread.
std::array<std::atomic<MessageFilter>, kMostFilters> filters{};
std::atomic<std::size_t> filterCount{0};
std::mutex addingFilters;

bool dropped(const QMessageLogContext& context, const QString& message)
{
    // Pairs with the release store in dropMessages: a count of 2 read here means that slots 0 and
    // 1 are already filled.
    const std::size_t count = filterCount.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        if (filters[i].load(std::memory_order_relaxed)(context, message))
            return true;
    }
    return false;
}

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg && dropped(context, message))
        return;
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

bool known(MessageFilter filter, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (filters[i].load(std::memory_order_relaxed) == filter)
            return true;
    }
    return false;
}

}  // namespace

void dropMessages(MessageFilter filter)
{
    if (diagnosticsWanted())
        return;
    const std::lock_guard lock(addingFilters);
    const std::size_t count = filterCount.load(std::memory_order_relaxed);
    if (known(filter, count))
        return;
    Q_ASSERT(count < kMostFilters);
    filters[count].store(filter, std::memory_order_relaxed);
    filterCount.store(count + 1, std::memory_order_release);
    // Only the first filter installs the handler: a second install would return filterMessages
    // itself as the previous handler, and passing a message on would then recurse without end.
    if (count == 0)
        previousHandler = qInstallMessageHandler(filterMessages);
}

}  // namespace kalvenor
