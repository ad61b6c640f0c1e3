// Test helpers of the text system: a fresh property context (and so a fresh
// text context) per test, and a reader of the error lines logged meanwhile.
#pragma once

#include "Engine/Text/Text.h"

#include <string>
#include <vector>

struct LogQueue;
struct PropContext;

class TextTestContext {
public:
    TextTestContext();
    ~TextTestContext();
    TextTestContext(const TextTestContext&) = delete;
    TextTestContext& operator=(const TextTestContext&) = delete;

    // The lines logged since the last call (or since construction), narrowed.
    std::vector<std::string> TakeLog();

private:
    PropContext* m_previous;
    PropContext* m_context;
    LogQueue* m_log;
};

// The words of a coded string, terminator included.
std::u16string TextWords(TextCodedString coded);
