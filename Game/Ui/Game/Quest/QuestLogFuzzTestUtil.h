// The quest log's fuzz target's steps, shared by the libFuzzer program
// (fuzz/QuestLogFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: an open quest log and the HUD's task tracker over a fake
// character client whose quests come and go with the character client's
// broadcasts (quest ids near and past the entry keys' limit, areas that
// collide, any flags, step markup made of its keywords, braces and words,
// locations on any map id),
// objectives added, marked and renamed, the active quest moved or cleared,
// and the player choosing entries, folding groups, asking to abandon and
// answering, walking between outposts and explorable maps, resizing and
// reopening the window, with the text system decoding in between. Returns
// false where a check fails: every request the log sends names a quest the
// client has, an abandonment only of a quest that may be abandoned, asked
// in an outpost.
#pragma once

#include <cstddef>
#include <cstdint>

bool QuestLogFuzzOneInput(const uint8_t* data, size_t size);
