// The gold display: an amount shown as a platinum number with the platinum
// coin and a gold number (0 to 999) with the gold coin, optionally
// following the gold the character carries or keeps in storage, and red
// when the player cannot afford the amount. Windows make it as a child
// (named "Gold", the trade window's partner side "GoldPartner") with the
// GOLD_STYLE_ bits of GmGoldAmount.h as frame styles. Procedure GmGoldProc,
// no create parameter. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    GOLD_MSG_SET_AMOUNT = 84,  // the amount as the data word
    GOLD_MSG_GET_AMOUNT = 85,  // out u32
};
enum : uint32_t {
    GOLD_CODE_GOLD_COIN = 0,
    GOLD_CODE_PLATINUM_COIN = 1,
    GOLD_CODE_GOLD = 2,
    GOLD_CODE_PLATINUM = 3,
    GOLD_CODE_SUFFIX = 4,
};
constexpr uint32_t GOLD_ART_COINS = 122674;  // 64 x 32: platinum, gold
constexpr uint32_t GOLD_TEXT_TIP_GOLD = 765, GOLD_TEXT_TIP_PLATINUM = 766;

int32_t GmGoldProc(const FrameMsgHdr& hdr, void* data, void* out);
uint32_t GmGoldGetAmount(FrameId frameId);

// Where displays read the player's gold: the item client, or a test's.
struct GmGoldSource {
    uint32_t (*carried)();
    uint32_t (*storage)();
};
void GmGoldSetSource(const GmGoldSource* source);  // null: the item client
const GmGoldSource& GmGoldGetSource();

// The coins' image list, shared by every gold display and gold edit: the
// first class to register makes it, the last to unregister closes it.
HFrameImageList GmGoldCoinsAcquire();
void GmGoldCoinsRelease();
HFrameImageList GmGoldCoins();
