// The name a character view labels its agent with: the character client's
// name, with the guild's tag for a player of a known guild, or as a corpse's
// for a dead non-player character. The rule that picks the text is a pure
// function of what the view knows; AvCharDisplayName encodes it. Game
// thread only (the encoded text lives in the thread's text buffer).
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    AV_CHAR_TEXT_DEAD_NAME = 2027,       // {coded name}
    AV_CHAR_TEXT_GUILD_TAG = 2067,       // {coded name, tag}
    AV_CHAR_TEXT_OWN_GUILD_TAG = 2068,   // on outposts, the player's own guild
    AV_CHAR_TEXT_ALLY_GUILD_TAG = 32577, // on outposts, an allied guild of more than one member
};

struct AvCharNameFacts {
    bool player = false;       // the agent is a player's character
    bool own = false;          // the player's own character
    bool ownOverride = false;  // the character client shows a substitute name for the own character
    bool dead = false;         // shown dead
    bool tagKnown = false;     // the player's guild has a known tag
    bool outpost = false;
    bool ownGuild = false;     // the guild is the player's own
    bool allyGuild = false;    // allied, with more than one member
};

// The text id the name goes through; 0: the name alone.
uint32_t AvCharNameTextId(const AvCharNameFacts& facts);

// The label text of a character: the name (null when it has none) through
// the text the facts pick, the guild's tag its second parameter.
TextCodedString AvCharDisplayName(TextCodedString name, const char16_t* tag, const AvCharNameFacts& facts);
