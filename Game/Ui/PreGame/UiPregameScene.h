// The pre-game scene object shared by the scene's frame procedure
// (UiPregame.cpp) and its 3-D side (UiPregameRender.cpp): slots, camera,
// scene models, lights and render lists. Not for other callers.
#pragma once

#include <vector>

#include "Engine/Gr/GrLight.h"
#include "Engine/Model/MdlInst.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/PreGame/UiPregameStill.h"

struct UiPregameScene {
    explicit UiPregameScene(const UiPregameCharOps& ops) : slots(ops) {}

    FrameId frame = 0;
    UiPregameSlots slots;
    UiPregameCamera camera = {};
    HModel models[UI_PREGAME_MODELS] = {};
    HGrLight mainLight = nullptr;
    HGrLightZone charZone = nullptr;
    HGrLight charLightA = nullptr;
    HGrLight charLightB = nullptr;
    std::vector<HGrModel> list1;
    std::vector<HGrModel> list2;
    HGrTexture frameCopy = nullptr;  // the chain's surface bound to the reflective model
    bool musicStarted = false;
    // Where the close-up keeps the figure, in UI units (empty: anywhere).
    MathRect figureArea = {};
    bool closeUpFitted = false;  // the close-up was last framed in that area
    UiPregameStill still;        // the picture kept while nothing moves
};

// The live scene, or null.
UiPregameScene* UiPregameSceneGet();
const UiPregameModelHooks& UiPregameHooks();
const UiPregameServices& UiPregameServicesGet();

// 3-D side (UiPregameRender.cpp).
void UiPregameSceneCreateResources(UiPregameScene* scene);
void UiPregameSceneDestroyResources(UiPregameScene* scene);
// Recomputes the look-at offset target for the character in focus.
void UiPregameUpdateFraming(UiPregameScene* scene);
void UiPregameSetCameraMode(UiPregameScene* scene, uint32_t mode);
// Message 98: the area the close-up keeps the figure in; a change frames
// the close-up again.
void UiPregameSetFigureArea(UiPregameScene* scene, const MathRect& area);
// Returning to login or beginning creation: the login camera.
void UiPregameCameraToLogin(UiPregameScene* scene);
void UiPregamePlaceSelectionEffect(UiPregameScene* scene, UiPregameModel model);
void UiPregamePrepare(UiPregameScene* scene, float seconds);
void UiPregameRender(UiPregameScene* scene, float seconds);
// Answers of messages 86 and 87 for the model being created.
float UiPregameCreationHeight(UiPregameScene* scene);
void UiPregameCreationSpan(UiPregameScene* scene, float span[2]);
// Mouse messages 36, 45 and 47; the result of the frame procedure.
int32_t UiPregameMouse(UiPregameScene* scene, uint32_t msgId, const void* data);
