// The key table: every key the game binds, identified by where it sits on a
// US keyboard (the desktop's scan codes are physical positions), so bindings
// stay on the same keys whatever layout the player types with.
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include <SDL2/SDL_keyboard.h>

#include <array>

namespace {

struct KeyRow {
    SDL_Scancode scancode;
    uint32_t key;
};

constexpr KeyRow NAMED_ROWS[] = {
    {SDL_SCANCODE_LALT, 0},
    {SDL_SCANCODE_LCTRL, 1},
    {SDL_SCANCODE_LSHIFT, 2},
    {SDL_SCANCODE_RSHIFT, 2},
    {SDL_SCANCODE_APOSTROPHE, 3},
    {SDL_SCANCODE_BACKSLASH, 4},
    {SDL_SCANCODE_CAPSLOCK, 5},
    {SDL_SCANCODE_COMMA, 6},
    {SDL_SCANCODE_MINUS, 7},
    {SDL_SCANCODE_EQUALS, 8},
    {SDL_SCANCODE_ESCAPE, 9},
    {SDL_SCANCODE_LEFTBRACKET, 10},
    {SDL_SCANCODE_NUMLOCKCLEAR, 11},
    {SDL_SCANCODE_PERIOD, 12},
    {SDL_SCANCODE_RIGHTBRACKET, 13},
    {SDL_SCANCODE_SEMICOLON, 14},
    {SDL_SCANCODE_SLASH, 15},
    {SDL_SCANCODE_PRINTSCREEN, 16},
    {SDL_SCANCODE_GRAVE, 17},
    {SDL_SCANCODE_BACKSPACE, 18},
    {SDL_SCANCODE_DELETE, 19},
    {SDL_SCANCODE_RETURN, 20},
    {SDL_SCANCODE_SPACE, 21},
    {SDL_SCANCODE_TAB, 22},
    {SDL_SCANCODE_END, 23},
    {SDL_SCANCODE_HOME, 24},
    {SDL_SCANCODE_INSERT, 25},
    {SDL_SCANCODE_PAGEDOWN, 26},
    {SDL_SCANCODE_PAGEUP, 27},
    {SDL_SCANCODE_DOWN, 28},
    {SDL_SCANCODE_LEFT, 29},
    {SDL_SCANCODE_RIGHT, 30},
    {SDL_SCANCODE_UP, 31},
    {SDL_SCANCODE_KP_PLUS, 91},
    {SDL_SCANCODE_KP_PERIOD, 92},
    {SDL_SCANCODE_KP_DIVIDE, 93},
    {SDL_SCANCODE_KP_MULTIPLY, 94},
    {SDL_SCANCODE_KP_0, 95},
    {SDL_SCANCODE_KP_ENTER, 105},
    {SDL_SCANCODE_KP_MINUS, 106},
    {SDL_SCANCODE_LANG1, 112},  // Hangul / Kana
    {SDL_SCANCODE_INTERNATIONAL2, 112},
    {SDL_SCANCODE_LANG2, 113},  // Hanja / Kanji
    {SDL_SCANCODE_RALT, 114},
    {SDL_SCANCODE_RCTRL, 115},
};

struct KeyTables {
    std::array<uint8_t, SDL_NUM_SCANCODES> byScancode;
    std::array<SDL_Scancode, KEYS> byKey;

    void Set(SDL_Scancode scancode, uint32_t key) {
        byScancode[scancode] = uint8_t(key);
        // The first physical key of a code is the one it names (left Shift).
        if (byKey[key] == SDL_SCANCODE_UNKNOWN)
            byKey[key] = scancode;
    }

    KeyTables() {
        byScancode.fill(uint8_t(KEY_UNKNOWN));
        byKey.fill(SDL_SCANCODE_UNKNOWN);
        for (const KeyRow& row : NAMED_ROWS)
            Set(row.scancode, row.key);
        for (int i = 0; i < 26; ++i)
            Set(SDL_Scancode(SDL_SCANCODE_A + i), KEY_A + i);
        // The digit row runs 1..9 then 0; the numeric pad likewise.
        for (int i = 0; i < 9; ++i) {
            Set(SDL_Scancode(SDL_SCANCODE_1 + i), KEY_0 + 1 + i);
            Set(SDL_Scancode(SDL_SCANCODE_KP_1 + i), KEY_PAD_0 + 1 + i);
        }
        Set(SDL_SCANCODE_0, KEY_0);
        for (int i = 0; i < 12; ++i)
            Set(SDL_Scancode(SDL_SCANCODE_F1 + i), KEY_F1 + i);
        byKey[KEY_UNKNOWN] = SDL_SCANCODE_UNKNOWN;
    }
};

const KeyTables& Tables() {
    static const KeyTables tables;
    return tables;
}

}  // namespace

uint32_t OsInputKeyFromScancode(SDL_Scancode scancode) {
    if (unsigned(scancode) >= SDL_NUM_SCANCODES)
        return KEY_UNKNOWN;
    return Tables().byScancode[scancode];
}

SDL_Scancode OsInputScancodeFromKey(uint32_t key) {
    return key < KEYS ? Tables().byKey[key] : SDL_SCANCODE_UNKNOWN;
}

char32_t OsInputKeyToChar(uint32_t key) {
    const SDL_Scancode scancode = OsInputScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return 0;
    // The layout's key for a printable position is its (lower-case) character;
    // named keys have the scan-code mask bit or a control code.
    const SDL_Keycode keycode = SDL_GetKeyFromScancode(scancode);
    if ((keycode & SDLK_SCANCODE_MASK) || keycode < 32 || keycode == 127)
        return 0;
    return char32_t(keycode);
}
