// Plain stand-ins for the game windows' small controls that the combat
// elements of the heads-up display are built from, until those controls
// exist: the skill image (a square in a colour of its skill, with a strip
// for a timed effect), the art image (a square in a colour of its art and
// image index) and the effect floater (a bright square that ends its
// animation after its time and tells its parent). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_PART_IMAGE_MSG_GET_IMAGE = 85,     // out: uint32_t[2] {skill or art, image index}
    GM_PART_IMAGE_MSG_SET_DURATION = 91,  // data: const float[2] {remaining, longest}
    GM_PART_IMAGE_MSG_SET_SKILL = 101,    // data: the skill id as a value
    GM_PART_IMAGE_MSG_SET_ART = 102,      // data: const uint32_t[2] {art file id, image index}
};
// The floater's notification when its animation ends (param 1).
constexpr uint32_t GM_PART_FLOATER_NOTIFY_STATE = 7;
constexpr float GM_PART_FLOATER_SECONDS = 0.3f;

int32_t GmPartImageProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the animation's length in milliseconds (0: 300).
int32_t GmPartFloaterProc(const FrameMsgHdr& hdr, void* data, void* out);

// The stand-in's colour of a skill, or of an art file's image.
uint32_t GmPartColorOf(uint32_t id, uint32_t index);
// What an image shows: {skill or art id, image index}.
void GmPartImageGet(FrameId image, uint32_t out[2]);
