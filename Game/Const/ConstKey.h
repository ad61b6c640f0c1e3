// Names of the program's key codes for menus, tooltips and the key-binding
// dialog, and the default key bindings.
#pragma once

#include "Game/Const/ConstCodedText.h"

#include <cstdint>

constexpr unsigned CONST_KEY_KEYBOARD = 117;  // codes 0..116 are keyboard keys
constexpr unsigned CONST_KEY_FIRST = 128;
constexpr unsigned CONST_KEY_TERM = 298;
constexpr unsigned CONST_KEY_INFOS = CONST_KEY_TERM - CONST_KEY_FIRST;
constexpr unsigned CONST_KEY_BINDINGS = 117;
constexpr uint32_t CONST_KEY_TEXT_CHAR = 8;  // a key named by its character

struct ConstKeyInfo {
    uint32_t textId;
    uint32_t nameTextId;
};

// The key's display text; false for codes 117..127 and from 298.
bool ConstKeyGetText(unsigned key, ConstCodedText* out);
// The key's name (second text) for codes 128..297; false otherwise.
bool ConstKeyGetName(unsigned key, ConstCodedText* out);
// CONST_KEY_BINDINGS key codes, one per action.
const uint32_t* ConstKeyGetDefaultBindings();
// The character of a keyboard key on the US English layout, 0 when none.
char16_t ConstKeyUsChar(unsigned key);
