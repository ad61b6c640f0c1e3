// Music: long streamed tracks started by sound scripts. At most one plays: a
// new track asks the playing one to fade out and waits behind it; when it is
// gone, the most recent waiting track starts and the others are dropped. A
// track plays its file through the decode thread's stream, or the music
// plug-in's generated music when one is present. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Engine/Sound/SndInt.h"

HANDLE_DECLARE(HMusic);

constexpr uint32_t SND_FLAG_MUSIC_KEEP = 0x8000;  // a current track that keeps playing when another comes
constexpr uint32_t SND_MUSIC_CATEGORY_KEY = 0x300a2b5b;
constexpr uint32_t SND_MUSIC_FADE_MS = 1000;
constexpr uint32_t SND_MUSIC_MAX_FADE_MS = 3500;

enum SndMusicState : int32_t {
    SND_MUSIC_OPEN = 0,
    SND_MUSIC_LOADING = 1,
    SND_MUSIC_PLAYING = 2,
    SND_MUSIC_STOPPING = 3,
    SND_MUSIC_DONE = 4,
};

// A handle to a new track (without a track while sound is off).
HMusic SndPlayMusic(const char16_t name[], const SndPlayInfo& info);
bool SndMusicIsPlaying(HMusic music);
// Closing the handle stops its track with the track's fade.
void SndMusicClose(HMusic music);
void SndMusicSetVolume(HMusic music, float volume);
void SndMusicTypeVolumeChanged(unsigned type);
void SndMusicUpdate();
// Deletes every waiting track and stops the current one with its fade.
void SndStopMusic();
// As SndStopMusic, the current track fading over ms (at most 3500).
void SndFadeMusic(uint32_t ms);
// Lets go of every track's decode task. A task let go of may still read its
// track's file data until the decode thread deletes it, so this comes before
// the thread stops and SndFreeMusic after.
void SndMusicEndTasks();
void SndFreeMusic();

unsigned SndMusicTrackCount();
// The current track's state and name; -1 and null without one.
int32_t SndMusicCurrentState();
const char16_t* SndMusicCurrentName();
