// The program's connections of the world's objects to the agent views: the
// item client's items on the ground and the gadget client's gadgets get
// their views, the views read the items' and gadgets' records, play their
// sounds through the sound system and fit their missiles' arcs over the
// terrain.
//
// Game thread only.
#pragma once

#include <cstdint>

struct AvWorld;

// Installs the item and gadget bridges and the object views' hooks; once at
// start-up, after the agent views' world is filled (MainAgentViewInstall),
// whose sound and terrain-line hooks it adds to the table.
void MainWorldObjectsInstall(AvWorld* world);

// The character client's hand-offs of the world's objects (the mannequins'
// 0x86 to 0x88), while the views run; false for any other message.
bool MainWorldObjectsRelay(uint32_t id, const void* msg);
