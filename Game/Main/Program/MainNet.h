// Fills in the network client's start and shut-down for the game start.
#pragma once

#include "Game/Main/MainCli.h"

void MainInstallNetClient(MainGameHooks* hooks);
