#include "platform/console_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace kalvenor {

// The C runtime opens the standard streams in text mode: "\n" written becomes
// "\r\n", "\r\n" read becomes "\n", and a 0x1A byte ends the input.
void useBinaryStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace kalvenor
