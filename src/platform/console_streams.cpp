#include "platform/console_streams.h"

namespace kalvenor {

// POSIX streams never translate: nothing to change.
void useBinaryStandardStreams() {}

}  // namespace kalvenor
