// The matrix card dialog "MatrixCard": a second login factor printed as a
// grid of nine columns "A".."I" by nine rows "1".."9". The dialog shows an
// empty grid with three cells marked "1", "2" and "3" and asks for their
// values in that order, typed or clicked on a digit keypad whose keys move to
// new places on every layout. Create parameter: a pointer to three u32 card
// indexes (row * 9 + column, each 0..80). Notifies its parent 7 when
// cancelled and 8 with the typed text (UTF-16, at most 32 units).
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ACT_MATRIX_CHILD_TITLE = 0,
    ACT_MATRIX_CHILD_CANCEL = 1,
    ACT_MATRIX_CHILD_SUBMIT = 2,
    ACT_MATRIX_CHILD_EDIT = 3,
    ACT_MATRIX_CHILD_HELP = 4,
    ACT_MATRIX_CHILD_GRID = 5,
    ACT_MATRIX_CHILD_KEYPAD = 6,
};
constexpr uint32_t ACT_MATRIX_CARD_ROWS = 9;
constexpr uint32_t ACT_MATRIX_CARD_CELLS = 81;
// The picture's grid: a header row and column around the card's cells.
constexpr uint32_t ACT_MATRIX_GRID_SIDE = 10;
constexpr uint32_t ACT_MATRIX_GRID_CELLS = 100;
constexpr uint32_t ACT_MATRIX_EDIT_CHARS = 32;
constexpr uint32_t ACT_MATRIX_KEYS = 10;
constexpr uint32_t ACT_MATRIX_KEY_CLEAR = 10;

// Cell types.
enum : uint32_t {
    ACT_MATRIX_CELL_EMPTY = 0,
    ACT_MATRIX_CELL_HEADER = 1,
    ACT_MATRIX_CELL_ASKED = 2,
};
// Messages of a cell: data the character as a value.
enum : uint32_t {
    ACT_MATRIX_CELL_MSG_SET_HEADER = 84,
    ACT_MATRIX_CELL_MSG_SET_ASKED = 85,
    ACT_MATRIX_CELL_MSG_GET_TYPE = 86,  // out: u32
};
// Notifications of the keypad.
enum : uint32_t {
    ACT_MATRIX_KEYPAD_NOTIFY_DIGIT = 7,  // param: the digit 0..9
    ACT_MATRIX_KEYPAD_NOTIFY_CLEAR = 8,
};

// The grid's list index of a card index: false (and a log line) for an
// index past the card's 81 cells.
bool ActMatrixCardGridIndex(uint32_t cardIndex, uint32_t* gridIndex);
// A new order of the ten keys: a uniform shuffle (Fisher-Yates) drawing from
// random(a, b), a value in a .. b - 1.
void ActMatrixKeypadShuffle(uint8_t order[ACT_MATRIX_KEYS], int (*random)(int a, int b));

int32_t ActMatrixCardProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActMatrixCardGridProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActMatrixCardCellProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActMatrixKeypadProc(const FrameMsgHdr& hdr, void* data, void* out);
