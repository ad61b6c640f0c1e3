// Two developer dialogs the game view opens: the sound rolloff tuner
// ("DlgDevSound": sliders for the 3-D fall-off, the distances and the level
// of every sound category, each with its value) and the text-style sampler
// ("DlgDevText": a sample line in every text style with its font, effects,
// colour and height, then every named text colour). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
struct FrameTextStyle;

#include <cstdint>
#include <string>

// The rolloff settings the tuner edits, kept for the process.
struct DlgDevRolloff {
    int32_t falloff100;   // fall-off x 100, 0..300
    int32_t minPercent;   // minimum distance in percent, 0..100
    int32_t maxPercent;   // maximum distance in percent, 1..1000
    int32_t defaultDist;  // default distance, 1..500
};
DlgDevRolloff& DlgDevSoundRolloff();

constexpr uint32_t DLG_DEV_SOUND_CATEGORIES = 23;
const char16_t* DlgDevSoundCategoryName(uint32_t category);
int32_t DlgDevSoundCategoryLevel(uint32_t category);

// Where the tuner sends a changed rolloff: (fall-off, minimum, maximum,
// distance scale). The sound system has no 3-D rolloff setting of its own
// yet; until one is set the settings are only kept.
using DlgDevSoundRolloffFunc = void (*)(float falloff, float minimum, float maximum, float scale);
void DlgDevSoundSetRolloffFunc(DlgDevSoundRolloffFunc func);

// Children of the tuner: row r (0 to 3 the settings, then the categories at
// 14 + 3k) has its label at 3r, slider at 3r + 1 and value at 3r + 2; 12 and
// 13 show the default distance's minimum and maximum.
enum : uint32_t {
    DLG_DEV_SOUND_CODE_MIN_DIST_TEXT = 12,
    DLG_DEV_SOUND_CODE_MAX_DIST_TEXT = 13,
    DLG_DEV_SOUND_CODE_FIRST_CATEGORY = 14,
};
constexpr float DLG_DEV_SOUND_WIDTH = 404;
constexpr float DLG_DEV_SOUND_ROW_HEIGHT = 24;

// At most one tuner is open at a time.
int32_t DlgDevSoundProc(const FrameMsgHdr& hdr, void* data, void* out);
bool DlgDevSoundIsOpen();
// The value text of slider code (1, 4, 7, 10 or a category's) at a value.
std::u16string DlgDevSoundValueText(uint32_t sliderCode, int32_t value);
// Texts 12 and 13 for the current settings.
std::u16string DlgDevSoundMinDistText(const DlgDevRolloff& rolloff);
std::u16string DlgDevSoundMaxDistText(const DlgDevRolloff& rolloff);

// The sampler. Its items: for style s (0 to 14) the sample at 2s and the
// description at 2s + 1, then the named colours from 30.
constexpr uint32_t DLG_DEV_TEXT_STYLES = 15;
constexpr uint32_t DLG_DEV_TEXT_CODE_FIRST_COLOR = 2 * DLG_DEV_TEXT_STYLES;
int32_t DlgDevTextProc(const FrameMsgHdr& hdr, void* data, void* out);
// The description of a text style (style and font names, effects, colour,
// line height).
std::u16string DlgDevTextDescribe(uint32_t style, const FrameTextStyle& info, float height);
