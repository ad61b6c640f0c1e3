// The tabard: a guild's cape drawn as a flat picture. Identical capes (the
// same request word, cape record and style flags) share one cache entry
// and one material, counted by reference: the entry and its material go
// with the last control that shows them. The material is built the first
// time a control draws it.
//
// The cape picture is drawn here from the cape record's colours and styles
// (background, trim border and emblem field); the composited cape of the
// character models is not part of this client yet. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Guild/GuildCli.h"

#include <cstdint>

// Frame styles of the control.
enum : uint32_t {
    UI_TABARD_STYLE_OWN_GUILD = 0x1000,  // shows the player's own guild and follows its changes
    UI_TABARD_STYLE_LOW_RES = 0x2000,
    UI_TABARD_STYLE_OVERLAY = 0x4000,
};
// Create parameter (by address) and message 84.
struct UiTabardRequest {
    uint32_t firstWord;       // 0 for the own guild's cape
    const GuildCape* cape;    // null: no record
};
constexpr uint32_t UI_TABARD_MSG_SET = 84;  // data: const UiTabardRequest*
constexpr uint32_t UI_TABARD_OVERLAY_FILE = 107270;
constexpr float UI_TABARD_MAX_WIDTH = 64.0f;

// The cache key: 36 bytes compared and hashed whole.
struct UiTabardKey {
    uint32_t firstWord;
    uint32_t flags;  // bit 0 no cape record, bit 1 low resolution, bit 2 overlay
    GuildCape cape;
};
static_assert(sizeof(UiTabardKey) == 36);
enum : uint32_t {
    UI_TABARD_KEY_NO_CAPE = 0x1,
    UI_TABARD_KEY_LOW_RES = 0x2,
    UI_TABARD_KEY_OVERLAY = 0x4,
};
UiTabardKey UiTabardMakeKey(const UiTabardRequest& request, uint32_t frameStyles);

// The cache. Acquire returns the key's id (never 0) with one more
// reference; Release drops one (an id that is not in use is logged and
// ignored). The material is built on the first call and kept.
uint32_t UiTabardAcquire(const UiTabardKey& key);
void UiTabardRelease(uint32_t tabardId);
uint32_t UiTabardGetMaterial(uint32_t tabardId);
// For tests and diagnostics: entries alive, references of an id (0 when it
// is not in use), and how many materials were built so far.
uint32_t UiTabardGetEntryCount();
uint32_t UiTabardGetRefCount(uint32_t tabardId);
uint32_t UiTabardGetMaterialsBuilt();

int32_t UiTabardProc(const FrameMsgHdr& hdr, void* data, void* out);
// The id a control holds (0: none).
uint32_t UiTabardGetId(FrameId frameId);

// Where the 1:2 cape quad goes in a frame of w x h, and the size a control
// asks for within w x h.
MathRect UiTabardQuadRect(float w, float h);
MathVec2 UiTabardMeasure(float w, float h);
// The cape picture's texels (width x height ARGB, top row first), and the
// colour of a cape record's colour index.
void UiTabardDrawCape(const UiTabardKey& key, uint32_t width, uint32_t height, uint32_t texels[]);
uint32_t UiTabardCapeColor(uint32_t index);
