// The part of the camera's world that the client already has: the running
// cinematic, the mission's current map, the client feature "camera follows
// player" and the chat. The game view's world derives from it and adds the
// map, the agents and the movement controller.
#pragma once

#include "Game/Ui/Game/Camera/CamWorld.h"

class CamWorldClient : public CamWorld {
public:
    uint32_t GetCurrentMap() override;
    bool CameraFollowsPlayer() override;
    void CinematicUpdate(float elapsed, MathVec3* position, MathVec3* target, float* fov, uint32_t* flags) override;
    void ShowFlyReport(const char text[]) override;
};

// The chat channel and text of the free-flying camera's report.
constexpr uint32_t CAM_FLY_REPORT_CHANNEL = 10;
constexpr uint32_t CAM_FLY_REPORT_TEXT = 8;
