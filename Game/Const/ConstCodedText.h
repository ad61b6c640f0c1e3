// A coded text as the constant tables describe it: a text id and its
// parameters in the text system's kinds (1..6 numbers, 7..9 literal texts,
// 10..12 coded texts). The key names and time texts are built as such
// records, which the caller encodes with the text system.
#pragma once

#include <cstdint>

constexpr unsigned CONST_CODED_TEXT_PARAMS = 4;
constexpr unsigned CONST_CODED_LITERAL_CHARS = 8;

enum : uint32_t {
    CONST_TEXT_PARAM_END = 0,
    CONST_TEXT_PARAM_NUMBER1 = 1,
    CONST_TEXT_PARAM_NUMBER2 = 2,
    CONST_TEXT_PARAM_NUMBER3 = 3,
    CONST_TEXT_PARAM_NUMBER4 = 4,
    CONST_TEXT_PARAM_LITERAL1 = 7,
    CONST_TEXT_PARAM_LITERAL2 = 8,
    CONST_TEXT_PARAM_LITERAL3 = 9,
    CONST_TEXT_PARAM_CODED1 = 10,
    CONST_TEXT_PARAM_CODED2 = 11,
    CONST_TEXT_PARAM_CODED3 = 12,
};

struct ConstCodedParam {
    uint32_t kind;
    uint32_t number;  // numbers; the text id of a coded parameter
    char16_t literal[CONST_CODED_LITERAL_CHARS];
};

struct ConstCodedText {
    uint32_t textId;
    uint32_t paramCount;
    ConstCodedParam params[CONST_CODED_TEXT_PARAMS];
};

void ConstCodedInit(ConstCodedText* text, uint32_t textId);
void ConstCodedAddNumber(ConstCodedText* text, uint32_t kind, uint32_t value);
void ConstCodedAddLiteral(ConstCodedText* text, uint32_t kind, const char16_t literal[]);
void ConstCodedAddCoded(ConstCodedText* text, uint32_t kind, uint32_t textId);
// The parameter of a kind, or null.
const ConstCodedParam* ConstCodedFind(const ConstCodedText& text, uint32_t kind);
