// The map window fuzz target's steps, shared by the libFuzzer program
// (fuzz/MapWindowFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: panel and inset map windows in world and local-map mode
// (as a player, an observer, a game master) on the recording back-end, fed
// marker changes with any ids, points, flags, colours and icons; command
// flag moves for any agent and the party's flag of any value; quest
// markers with any map ids and points; explored-grid changes of any size;
// focus changes to any agent or marker; agents coming, going and moving;
// presses, moves, releases, wheels, keys, drops and drags of any values and
// modifiers; layouts of any size; frames of any length; and a local map's
// picture of any size and bytes through the picture tiler. The same inputs
// drive the full-screen world map over made-up maps: opened on any last
// played map in the overview or in detail, its maps' records and lists
// changed to any values, pointer events and keys on it and its tags, picks
// and double clicks, the popup's travel and cancel, the close button, the
// inset's button and key, and frame clock steps of any length.
// Returns false where a check fails: nothing drawn holds a NaN, the zoom
// stays in its range (1 for an inset), every marker shown exists, pages
// hold sixteen markers each, shown flags and dots stand on finite points,
// no more dots than agents times groups, the arrow hides over an empty
// rectangle, points are sent only for a game master and markers observed
// only by an observer and only markers the client knows; the world map's
// camera stays finite and a continent that does not zoom in detail, its tags
// stand on finite places, a travel request names a map the world knows and
// offers, and only a game master asks for a point, a finite one.
#pragma once

#include <cstddef>
#include <cstdint>

bool MapWindowFuzzOneInput(const uint8_t* data, size_t size);
