// Fills in the network client's start and shut-down for the game start.
#pragma once

#include "Game/Main/MainCli.h"

void MainInstallNetClient(MainGameHooks* hooks);
// Attaches the archives to the file client once (the update step and the
// game start both ask).
void MainNetAttachFiles(bool fqdn);
