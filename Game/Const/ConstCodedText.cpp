// Building the coded-text records of the key and time tables.
#include "Game/Const/ConstCodedText.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

#include <cstring>

void ConstCodedInit(ConstCodedText* text, uint32_t textId) {
    memset(text, 0, sizeof(*text));
    text->textId = textId;
}

static ConstCodedParam* AddParam(ConstCodedText* text, uint32_t kind) {
    // The tables' texts take at most four parameters; more is a mistake in
    // this code, not in any input.
    ASSERT(text->paramCount < CONST_CODED_TEXT_PARAMS);
    ConstCodedParam* param = &text->params[text->paramCount++];
    param->kind = kind;
    return param;
}

void ConstCodedAddNumber(ConstCodedText* text, uint32_t kind, uint32_t value) {
    AddParam(text, kind)->number = value;
}

void ConstCodedAddLiteral(ConstCodedText* text, uint32_t kind, const char16_t literal[]) {
    StrCopy(AddParam(text, kind)->literal, literal, CONST_CODED_LITERAL_CHARS);
}

void ConstCodedAddCoded(ConstCodedText* text, uint32_t kind, uint32_t textId) {
    AddParam(text, kind)->number = textId;
}

const ConstCodedParam* ConstCodedFind(const ConstCodedText& text, uint32_t kind) {
    for (unsigned i = 0; i < text.paramCount && i < CONST_CODED_TEXT_PARAMS; ++i)
        if (text.params[i].kind == kind)
            return &text.params[i];
    return nullptr;
}
