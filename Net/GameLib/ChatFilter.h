// The built-in chat filter: masks listed words in received chat text at one
// of three strictness levels. Text is compared in a normalised form (ASCII
// case and width folded, punctuation read as spaces, katakana read as
// hiragana); every character of a matched word except spaces becomes "-" in
// the caller's text. The words come from a word tree built from a word list:
// the program's own list, or a list file loaded at start.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

constexpr unsigned CHAT_FILTER_LEVELS = 3;
// The fewest cursors the walk keeps; a tree with longer words gets one more
// cursor than its longest word has characters, so that every word can match.
constexpr unsigned CHAT_FILTER_MIN_RING = 17;
constexpr unsigned CHAT_FILTER_MAX_WORD_CHARS = 63;
constexpr unsigned CHAT_FILTER_MAX_RING = CHAT_FILTER_MAX_WORD_CHARS + 1;
constexpr unsigned CHAT_FILTER_MAX_NODES = 0xFFFF;

// What the last character of a listed word decides at one level.
enum : uint8_t {
    CHAT_FILTER_NONE = 0,        // no match here: the word continues
    CHAT_FILTER_CONTIGUOUS = 1,  // the matched characters are contiguous
    CHAT_FILTER_SPACED = 2,      // even across spaces
    CHAT_FILTER_WORD_START = 3,  // contiguous, from the beginning of a word
    CHAT_FILTER_WHOLE_WORD = 4,  // contiguous, from a word's beginning to its end
    CHAT_FILTER_ACTION_COUNT = 5,
};

// One node of the word tree. A node's children are consecutive entries
// sorted by character; the root's children are the first rootCount entries.
struct ChatFilterNode {
    char16_t ch;
    uint16_t firstChild;
    uint16_t childCount;
    uint8_t action[CHAT_FILTER_LEVELS];
    uint8_t unused;
};
static_assert(sizeof(ChatFilterNode) == 10);

struct ChatFilterTree {
    TArray<ChatFilterNode> nodes;
    unsigned rootCount = 0;
    unsigned ringSize = CHAT_FILTER_MIN_RING;
};

// A listed word as written (it is normalised when the tree is built) and its
// action at levels 1 to 3.
struct ChatFilterWord {
    const char16_t* text;
    uint8_t action[CHAT_FILTER_LEVELS];
};

// The character as the filter compares it; a space for punctuation.
char16_t ChatFilterNormalize(char16_t ch);

// Builds the tree of the words. False, with a log line naming the word and
// leaving tree untouched, when a word is empty or holds a character that
// normalises to a space, is longer than CHAT_FILTER_MAX_WORD_CHARS, is
// listed twice, has an action above 4 or none at any level, or when the
// tree would exceed CHAT_FILTER_MAX_NODES.
bool ChatFilterTreeBuild(const ChatFilterWord words[], unsigned count, ChatFilterTree* tree);

// Masks the tree's words in the terminated text in place. Levels other than
// 1 to 3 leave the text unchanged.
void ChatFilterApply(const ChatFilterTree& tree, char16_t text[], unsigned level);

// Word lists are profile texts: section "Words", one key per word, whose
// three values are its actions at levels 1, 2 and 3 ("word = 1, 2, 2").
// source names the list in log lines. False, with a log line, when the text
// is not a profile text, has no "Words" section, a value is not one digit
// 0 to 4, a word has not exactly three values, or the tree cannot be built.
bool ChatFilterTreeParse(const char16_t text[], unsigned chars, const char16_t source[],
                         ChatFilterTree* tree);

// ChatFilterApply with the installed tree: the program's own word list until
// ChatFilterLoadWords installs another. Call both on the game thread.
void ChatFilterBuiltIn(char16_t text[], unsigned level);
// Reads a word-list file (UTF-16 with a byte-order mark, or UTF-8) and
// installs its tree. False, with a log line, keeping the tree in use, when
// the file cannot be read or the list is malformed.
bool ChatFilterLoadWords(const char16_t path[]);
// Goes back to the program's own word list.
void ChatFilterResetWords();
