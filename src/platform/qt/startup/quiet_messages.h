#pragma once

// Some of Qt's messages are kept off the terminal: a normal run of the game
// prints nothing. Each filter names messages to drop; one message handler,
// put in front of whatever handler was in place, asks them all. Fatal
// messages always pass. With KALVENOR_VERBOSE (verbose_diagnostics.h)
// nothing is dropped.

class QMessageLogContext;
class QString;

namespace kalvenor {

using MessageFilter = bool (*)(const QMessageLogContext& context, const QString& message);

// Adds a filter, once however often it is called; the first call installs
// the handler. Any thread may call it.
void dropMessages(MessageFilter filter);

}  // namespace kalvenor
