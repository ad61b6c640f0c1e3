// The camera's world parts that the client already has, and the fly keys'
// registration with the frame system.
#include "Game/Ui/Game/Camera/CamWorldClient.h"

#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Comm/CommCli.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Camera/GmCam.h"

// Answers the camera's questions about map, feature, cinematic and chat by passing each on to the
// client module that holds it, and registers each fly key as a hotkey on a frame.
uint32_t CamWorldClient::GetCurrentMap() {
    return MissionCliGetMission();
}

bool CamWorldClient::CameraFollowsPlayer() {
    return ClientFeatureIsEnabled(CLIENT_FEATURE_CAMERA_FOLLOWS_PLAYER);
}

void CamWorldClient::CinematicUpdate(float elapsed, MathVec3* position, MathVec3* target, float* fov,
                                     uint32_t* flags) {
    CinematicCliUpdate(elapsed, position, target, fov, flags);
}

void CamWorldClient::ShowFlyReport(const char text[]) {
    char16_t wide[256];
    unsigned n = 0;
    // Stops at 255 characters, which leaves room for the closing zero; a longer report is cut. The
    // cast through unsigned char keeps bytes from 0x80 up from turning into 0xFF80 and above.
    for (; text[n] && n + 1 < 256; ++n)
        wide[n] = char16_t(static_cast<unsigned char>(text[n]));
    wide[n] = 0;
    CommCliShowMessage(CAM_FLY_REPORT_CHANNEL,
                       TextEncode(CAM_FLY_REPORT_TEXT, {TextParam::Str(TEXT_PARAM_LITERAL1, wide)}));
}

void GmCamRegisterFlyKeys(uint32_t frameId) {
    uint32_t keys[CAM_FLY_KEY_COUNT];
    unsigned count = GmCamFlyKeyList(keys, CAM_FLY_KEY_COUNT);
    for (unsigned i = 0; i < count; ++i)
        FrameRegisterHotkey(frameId, keys[i], CAM_FLY_HOTKEY_FLAGS);
}
