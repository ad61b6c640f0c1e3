// The game thread's half of the shell: the start handler of the live
// context, the game start, and the handlers it registers.
#pragma once

#include "Engine/Event/Event.h"

void MainOnStart(const EventInfo& info, const void* data);
void MainStartGame();
void MainOnTick(const EventInfo& info, const void* data);
void MainOnFocusLost(const EventInfo& info, const void* data);
void MainOnFocusGained(const EventInfo& info, const void* data);
void MainOnActivateApp(const EventInfo& info, const void* data);
void MainOnShutdown(const EventInfo& info, const void* data);
