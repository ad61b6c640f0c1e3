// The skill image fuzz target's steps, shared by the libFuzzer program
// (fuzz/SkillImageFuzz.cpp) and the smoke test that runs them on seeded
// random inputs. A byte stream drives a skill image of each style, a stat
// badge of each kind, a skill tooltip of each power type and a casting bar
// with and without its icon through what the server shapes: control messages
// with skill ids over all of u32, recharge and duration pairs of any float
// (NaN, infinities and negatives included), adrenaline pairs and timers,
// key action ids, agents and flags; the broadcasts the images follow
// (marks, agent states, target and equipment changes, attribute and title
// changes, preferences 97 and 50); casting bar times of any float and its
// start, end and interruption; and the rank of any skill over random title
// records. Frames run on
// the recording back-end between the steps and 60 more at the end.
// Returns false where a check fails: what the images draw from the values
// is not a number (an overlay's rectangle, the fill's fraction outside 0..1,
// the recharge clock's elapsed time outside 0..total or a sweep triangle's
// point, a casting bar's rectangles), the bar's maximum exceeds a day in
// milliseconds, a recorded draw holds a NaN, or a title's rank leaves 0..15.
#pragma once

#include <cstddef>
#include <cstdint>

// The frame system must be running on a device (the recording back-end).
bool SkillImageFuzzOneInput(const uint8_t* data, size_t size);
