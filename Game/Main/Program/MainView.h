// The program's connections of the game view: the camera reads the client's
// world (MainCamWorld), and the view's world services draw the current map
// through the camera each frame (the map's view computed in the prepare
// pass, its models gathered, then drawn through post-processing in the 3-D
// pass) and let the walking keys walk the controlled character. The camera
// follows the controlled character from the moment its agent exists.
//
// The agent views and the terrain's drawing plug in here: the agent views
// fill the view's agent services and MainViewHooks' model gathering; the
// terrain draws inside the map's own render path. Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrTypes.h"

struct CharPoint;
struct GmViewServices;
struct GmViewInputServices;

// What the world frame gathers beside the map: the agents' models.
struct MainViewHooks {
    // Appends this frame's world models (drawn with the map's own).
    void (*gatherModels)(float elapsed, const MathVec3& eye, const MathVec3& target, TArray<HGrModel>* models);
};
void MainViewSetHooks(const MainViewHooks* hooks);

// The view's services as this program fills them (the defaults plus the
// world), and its input services.
GmViewServices MainViewServices();
GmViewInputServices MainViewInputServices();
// Sets both on the view and gives the camera the client's world; once, at
// interface start.
void MainViewInstall();

// The camera's per-frame step as the view calls it: the camera takes the
// controlled character as its focus when that changes, then updates.
void MainViewCameraUpdate(float elapsed, MathVec3* eye, MathVec3* target, float* fov);
// A map was entered: the camera starts afresh on the controlled character.
void MainViewCameraEnter(bool observing, bool outpost);
// The agent of the character the player controls (the own player's agent)
// while the simulation holds it; 0 otherwise.
uint32_t MainControlledAgent();
// Whether the world on screen moved with the last frame (the camera's view
// or the controlled character), for the interface's rest.
bool MainViewWorldMoves();
// The ground under a point of the game view's screen, through the world's
// camera; false when the pointer is off the ground.
bool MainViewCastPointer(MathVec2 point, CharPoint* hit);
// The world's ray under a point of the projection (x and y in -1 .. 1): its
// points on the near and far planes through the game view's camera, whatever
// camera the interface's drawing has left on the transform stacks. False
// without a camera view or for a point that is not a number.
bool MainViewPointerRay(MathVec2 point, MathVec3* nearPoint, MathVec3* farPoint);
// The agent the camera follows (0: none yet).
uint32_t MainViewCameraFocus();
