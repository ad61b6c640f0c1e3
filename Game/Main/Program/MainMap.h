// The program's connections of the map: the map the game server names is
// loaded when the mission client broadcasts its map load, and the mission
// client and the loading screen ask the map whether one is loaded.
// Game thread only.
#pragma once

// Makes the receiver of the map-load broadcast (a hidden frame under the
// root, so the UI must be up) and points the mission client's map questions
// at the map.
void MainMapInstall();
