// OpenAL-soft and the ALSA library it loads write reports of their own on
// standard error: on a machine without a sound card, nine ALSA lines and
// one of OpenAL-soft's on every start. The sound system says in one line of
// the program's log what it could open, so the program silences theirs.
#pragma once

// Call at the program's start, before any thread runs: it sets OpenAL-soft's
// log level in the environment (unless the user set one) and gives ALSA an
// error handler that writes nothing.
void OpenALQuietReports();
