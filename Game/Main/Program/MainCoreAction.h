// The core actions in the running client: what an agent offers and doing
// it, with the agent views' facts, the player's weapon and the character
// requests; the game view interacts through them. Game thread only.
#pragma once

struct GmViewInputServices;

void MainCoreActionInstall();
// The view's interaction entries.
void MainCoreActionFillInput(GmViewInputServices* in);
