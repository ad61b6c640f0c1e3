// Walking in the running client: the game view's walking input (walking
// keys, the mouse over the world, the stick, its tick) reaches GmWalk, whose
// world here is the client's: the program clock, the controlled agent, the
// ground under the pointer, the camera and the character requests, each
// logged as the walks await them. Game thread only.
#pragma once

#include <cstdint>

struct GmViewInputServices;

// GmWalk's world of the running client.
void MainWalkInstall();
// The view's walking entries.
void MainWalkFillInput(GmViewInputServices* in);
// The view's tick: walking follows the controlled character (a new one
// starts afresh) and updates.
void MainWalkTick(float elapsed);
// Every key let go, nothing sent (the view went, a map was entered).
void MainWalkReset();
