// The character animations: the 63 abstract poses and deeds a character
// view plays (idles, fidgets, movement, attacks, casts, flinches, death...),
// each with the base sequence ids a model's animation set turns into its
// sequences, a priority and the flags it sets while it plays; the stance
// letters with their fall-back orders; the idle fidget sequences.
#pragma once

#include "Game/AgentView/AvUtil.h"

#include <cstdint>

constexpr uint32_t CHAR_ANIMATIONS = 63;  // also "none"
constexpr uint32_t AV_CHAR_STANCES = 12;
constexpr uint32_t AV_CHAR_FIDGET_IDS = 23;

struct AvCharAnimRow {
    uint32_t base[2];     // base sequence ids; AV_SEQ_NONE: none
    uint32_t priority;
    uint32_t singleStance;  // bit 0: the first attempt tries the own stance only
    uint32_t setFlags;    // set while the animation plays
    uint32_t extraFlags;  // set when it starts, left by the next
    uint32_t keepFlags;   // without 0x20 the next start clears 0x20
    uint32_t playFlags;   // 0x1 from the end, 0x2 no cross-fade, 0x4 once
};

const AvCharAnimRow& AvCharAnimGetRow(uint32_t animation);  // row 0 for 63 and beyond
// The stance's letter index in the sequence alphabet and its fall-back order.
uint32_t AvCharStanceLetter(uint32_t stance);
const uint8_t* AvCharStanceFallbacks(uint32_t stance);  // 8 stances
// Index of a letter in the 23-symbol sequence alphabet.
uint32_t AvCharAlphabetIndex(char c);
// The model's sequence id of a base id in a letter index.
uint32_t AvCharSequenceId(uint32_t base, uint32_t letterIndex);
const uint32_t* AvCharFidgetIds();  // AV_CHAR_FIDGET_IDS, ascending
// The flags a change from old to new animation sets and clears.
void AvCharAnimGetFlags(uint32_t oldAnimation, uint32_t newAnimation, uint32_t* on, uint32_t* off);
