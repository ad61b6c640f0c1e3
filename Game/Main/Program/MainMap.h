// The program's connections of the map: the map the game server names is
// loaded when the mission client broadcasts its map load, and the mission
// client and the loading screen ask the map whether one is loaded. The agent
// simulation enters each map loaded (its old agents go, its grid takes the
// map's rectangle).
// Game thread only.
#pragma once

// Makes the receiver of the map-load broadcast (a hidden frame under the
// root, so the UI must be up) and points the mission client's map questions
// at the map.
void MainMapInstall();
// The agents enter the current map (the receiver does it after each load);
// false, logged, without a map or with a rectangle the agents cannot take.
bool MainMapEnterAgents();
