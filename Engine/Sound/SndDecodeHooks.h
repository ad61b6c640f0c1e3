// Plugs the sound cache, the decode thread, the music player and the voice
// fader into the sound system's hooks: the thread starts and stops with the
// device, cache loads, music and finished decode tasks advance each frame,
// and stopped voices fade out on the decode thread. Sounds load through the sound cache, except names
// registered in the in-memory PCM table.
#pragma once

void SndInstallDecodeHooks();
