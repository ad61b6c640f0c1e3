// Hands the game start the network client's start and shut-down.
#pragma once

#include "Game/Main/MainCli.h"

void MainInstallNetClient();
