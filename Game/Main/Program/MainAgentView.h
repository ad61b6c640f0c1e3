// The program's connections of the agent views: their world hooks over the
// agent simulation, the map, the renderer and the character client; the
// views start when a map is entered and stop before the next one loads; the
// cinematic player and the character client's relay reach them.
//
// The game view calls, per frame: AvSetCamera (its camera), AvUpdate (its
// tick), AvRender (while it gathers the world's models), AvPick and
// AvClearUnderRay (its pointer) - see Game/AgentView/AgentView.h.
//
// Game thread only.
#pragma once

#include <cstdint>

// Installs the world hooks and the bridges; once at start-up.
void MainAgentViewInstall();
// The views' entries among the game view's services: the per-frame update
// and camera, picking, targets, the camera's follow and the label masks.
// The world frame's installation calls it too, so its services keep them.
struct GmViewServices;
struct GmViewInputServices;
void MainAgentViewFillServices(GmViewServices* view, GmViewInputServices* input);

// The map-load receiver's steps: leave before a map is created, enter after
// its agents entered it.
void MainAgentViewLeaveMap();
void MainAgentViewEnterMap();

// A character agent came or went (the agents' notifications). Until the
// character views exist, a character gets a plain view without a model: it
// draws nothing but stands, is picked, cycled to and targeted by its
// allegiance, and the player's own becomes the camera's focus.
void MainAgentViewOnCharCreated(uint32_t agent);
void MainAgentViewOnCharDestroyed(uint32_t agent);

// The character client's relay hooks of the views (0xbd: the agent the
// camera follows; whether an agent exists).
struct CharRelayApi;
void MainAgentViewFillRelay(CharRelayApi* relay);

// The views' UI broadcasts: the parameter points at the words (valid
// during the call), a single word too.
void MainAgentViewBroadcast(uint32_t code, const uint32_t words[], uint32_t count);
