// The mouse pointers of the content kit's art: simple outlined shapes drawn
// on a square picture, each placed so that its hot spot falls where the
// client's cursor table puts it (the arrow's tip at the top left, the hand's
// at (8, 0), the grab's at (6, 6) where the world map holds its dragging
// pointer, the others at the centre of a 32 x 32 picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Draws the named shape ("arrow", "hand", "move", "updown", "leftright",
// "cross", "grab") in ink with a one-pixel edge round it on pixels (ARGB, rows from
// the top) of a width x height picture of at least 32 x 32. False for an
// unknown shape or a picture too small.
bool ContentDrawPointer(uint32_t width, uint32_t height, std::vector<uint32_t>* pixels, const std::string& shape,
                        uint32_t ink, uint32_t edge);
