// The row of picture cards the chapter, profession and sex panels choose
// from, as those panels speak to it: cards added with their picture, each
// labelled, one selected; it tells its parent which card was picked
// (notification 8) and which one the pointer is over (7). The pre-game
// scene's card carousel serves it (CrCardsSetProc); until one is given, a
// plain row of game buttons of our own stands in, so creation can be walked
// by mouse and keyboard.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Create parameter: a pointer to this record.
struct CrCardsParam {
    float layout[4];
    float scale;
    uint32_t count;
};

enum : uint32_t {
    CR_CARDS_MSG_ADD = 84,           // const CrCardAdd*
    CR_CARDS_MSG_SHOWN = 90,         // the panel holding the row was shown
    CR_CARDS_MSG_SELECT = 91,        // data: the card index as a value; no notification
    CR_CARDS_MSG_SET_MATERIAL = 92,  // const CrCardMaterial*
    CR_CARDS_MSG_SET_LABEL = 93,     // const CrCardLabel*
};

struct CrCardAdd {
    uint32_t enabled;
    uint32_t material;  // 0: none
    float texRect[4];   // u0, v0, u1, v1
};
struct CrCardMaterial {
    uint32_t card;
    uint32_t material;
};
struct CrCardLabel {
    uint32_t card;
    uint32_t reserved;
    FrameId control;           // 0: the row's own label
    const char16_t* codedText;
};

// Notifications to the parent; param: a pointer to CrCardPick.
enum : uint32_t {
    CR_CARDS_NOTIFY_HOVER = 7,   // {hover flag, card}
    CR_CARDS_NOTIFY_PICKED = 8,  // {double-click flag, card}
};
struct CrCardPick {
    uint32_t flag;
    int32_t card;
};

// The card row's procedure (null: the stand-in below).
void CrCardsSetProc(FrameProc proc);
FrameProc CrCardsGetProc();

// The stand-in: one game button a card, side by side, labelled with the
// card's label; a click on a card picks it, a click on the picked card (or
// Enter on it) picks it again with the double-click flag.
int32_t CrCardRowProc(const FrameMsgHdr& hdr, void* data, void* out);
// The card the stand-in has selected (-1: none), for tests.
int32_t CrCardRowGetSelection(FrameId row);
