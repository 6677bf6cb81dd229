#pragma once

namespace kalvenor {

// Makes standard input and output carry bytes as they are, for the command
// tools: a step list's CR LF line ends reach the output unchanged and no byte
// ends the input early. Call before the first read or write. Where the streams
// are bytes already (POSIX) it does nothing.
void useBinaryStandardStreams();

}  // namespace kalvenor
