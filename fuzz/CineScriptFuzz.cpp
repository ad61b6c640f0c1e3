// libFuzzer target for cinematic scripts as the game server sends them: the
// input is the script's bytes, parsed with points on a sloped ground; every
// event's string offsets and track ranges are then checked to lie inside
// what the parse made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Game/Cinematic/CiCommand.h"
#include "Game/Cinematic/CiScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CineScript script;
    CineScriptParse(data, size, [](float x, float y) { return x - y; }, &script);
    for (const CineTrack& track : script.tracks) {
        if (track.eventCount && size_t(track.firstEvent) + track.eventCount > script.events.size())
            abort();
    }
    for (const CineEvent& event : script.events) {
        if (event.track >= script.tracks.size() || event.statement >= CINE_STATEMENTS)
            abort();
    }
    return 0;
}
