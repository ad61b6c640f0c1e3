// Where a template window's controls stand, for the scripts that drive the
// client under a virtual display: "Templates: place <name> <x> <y>" for each
// shown control named and each row of the window's template list ("Row1",
// "Row2", ... in the list's order), then "Templates: places logged",
// whenever the places change. The windows call it from their tick. Game
// thread only.
#pragma once

#include "Engine/Frame/Frame.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct TemplatesPlace {
    uint32_t code;  // the window's child
    const char* name;
};

void TemplatesLogPlaces(FrameId window, std::initializer_list<TemplatesPlace> children, uint32_t listCode,
                        std::vector<std::string>* last);
