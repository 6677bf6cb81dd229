#pragma once

// The sound server's complaints stay off the terminal: without a sound server
// Qt Multimedia reports every failed connection ("PulseAudioService:
// pa_context_connect() failed", "Stream error: ..."), and a game that simply
// plays silently has nothing to say about it. With KALVENOR_VERBOSE
// (verbose_diagnostics.h) they are shown as before.

namespace kalvenor {

// Installs the filter once, in front of whatever message handler is in place.
// It drops the messages of Qt Multimedia's logging categories and every
// message raised off the GUI thread (the sound thread and the sound server's
// own threads are the only others).
void quietAudioDiagnostics();

}  // namespace kalvenor
