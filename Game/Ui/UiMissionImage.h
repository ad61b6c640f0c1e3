// The mission picture: a square image of a mission's picture with an
// optional game border and caption, for the mission selection, map
// information and unlock windows. Create parameter: the mission (877:
// none, then nothing shows until UI_MISSION_IMAGE_MSG_SET). A mission
// without a picture shows the solid 0xFFFF00FF material so that the gap is
// seen. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_MISSION_IMAGE_STYLE_NO_BORDER = 0x1000,
    UI_MISSION_IMAGE_STYLE_NO_CAPTION = 0x2000,
};
constexpr uint32_t UI_MISSION_IMAGE_MSG_SET = 84;  // data: the mission as a value
enum : uint32_t {
    UI_MISSION_IMAGE_CODE_IMAGE = 0,
    UI_MISSION_IMAGE_CODE_CAPTION = 1,
};
constexpr uint32_t UI_MISSION_IMAGE_FILE_FIRST = 164483;  // mission 0's picture
constexpr uint32_t UI_MISSION_IMAGE_CAPTION_TEXT = 691;
constexpr uint32_t UI_MISSION_IMAGE_NONE = 877;

int32_t UiMissionImageProc(const FrameMsgHdr& hdr, void* data, void* out);
// The picture file of a mission: 0 for none (and for a mission past the
// table).
uint32_t UiMissionImageFile(uint32_t mission);
// A material of a picture file (asked of the download manager first), or
// the solid 0xFFFF00FF material for file 0. The caller releases it.
uint32_t UiMaterialFromFileId(uint32_t fileId);
