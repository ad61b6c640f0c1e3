// Small helpers the account dialogs share: a live child, texts and game
// buttons made from text ids, reading an edit into a bounded buffer.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <functional>
#include <string>

// The child with the code unless it is missing or being destroyed.
FrameId ActLive(FrameId parent, uint32_t code);
void ActDestroyChild(FrameId parent, uint32_t code);
// A plain text control showing text textId.
FrameId ActMakeText(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]);
// A markup text control showing a coded text.
FrameId ActMakeMarkup(FrameId parent, uint32_t styles, uint32_t code, const char16_t coded[], const char16_t name[]);
// A game button captioned with text textId.
FrameId ActMakeButton(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]);
// The edit's text, at most chars units.
std::u16string ActEditText(FrameId edit, uint32_t chars);
// Whether the notification came from a direct child of the frame.
bool ActIsChildNotice(FrameId frame, const FrameNotifyRec& n);

// One page of a screen whose state decides which pages show (the account
// creation and edit screens): a page the state hides is hidden; a shown one
// is made by make() the first time and shown again later, takes the
// keyboard when it is the focus page (unless the keyboard is inside it
// already), and is enabled only while a next state exists when it follows
// Next.
struct ActPageShow {
    bool shown;
    bool focus;
    bool enableWithNext;
};
void ActShowPage(FrameId screen, uint32_t code, const ActPageShow& how, bool hasNext,
                 const std::function<FrameId()>& make);
// The end of making a page: the game dialog class when it is a dialog, and
// its layer.
void ActFinishPage(FrameId frame, bool dialog, int32_t layer);

// The account creation and edit screens close by fading out over a quarter
// second, taking no input meanwhile; they tell their parent once the fade
// has ended (checked on their ticks), so that the parent may destroy or
// leave them.
constexpr float ACT_CLOSE_FADE_SECONDS = 0.25f;
void ActStartCloseFade(FrameId screen);
// True once a close fade started on the screen has ended.
bool ActCloseFadeEnded(FrameId screen);
