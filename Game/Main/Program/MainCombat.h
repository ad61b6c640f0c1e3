// The heads-up display's combat elements in the running client: what they
// read of the agent views, the selection and the agents (see
// GmCombatWorld.h). Game thread only.
#pragma once

void MainCombatInstall();
