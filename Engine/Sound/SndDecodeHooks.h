// Plugs the decode thread, the music player and the voice fader into the
// sound system's hooks: the thread starts and stops with the device, music
// and finished decode tasks advance each frame, and stopped voices fade out
// on the decode thread. Sounds still load from the built-in PCM table until
// a loader is installed.
#pragma once

void SndInstallDecodeHooks();
