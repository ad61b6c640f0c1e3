// The clipboard through SDL2, which speaks to the desktop. SDL's video part
// is started by the window layer (on first use, when no window has started
// it yet), so that the clipboard and the game window share one video driver;
// without a desktop session the clipboard simply stays empty.
#include "Base/Os/Clipboard.h"

#include "Base/Os/OsWindow.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrConvert.h"

#include <SDL.h>

bool OsClipboardIsAvailable() {
    return OsWindowSystemAvailable();
}

const char16_t* OsClipboardGetText(unsigned maxChars, TArray<char16_t>* text) {
    ASSERT(maxChars);
    ASSERT(text);
    ASSERT(!text->Count());
    if (OsWindowSystemAvailable() && SDL_HasClipboardText()) {
        char* utf8 = SDL_GetClipboardText();
        if (utf8) {
            StrConvertEach<char16_t>(
                static_cast<const char*>(utf8), maxChars - 1,
                [text](const char16_t* units, size_t count) { text->Add(units, unsigned(count)); });
            SDL_free(utf8);
        }
    }
    text->Add(0);
    return text->Ptr();
}

void OsClipboardSetText(const char16_t text[]) {
    ASSERT(text);
    if (!OsWindowSystemAvailable())
        return;
    TArray<char> utf8;
    StrConvertEach<char>(text, SIZE_MAX,
                         [&utf8](const char* units, size_t count) { utf8.Add(units, unsigned(count)); });
    utf8.Add(0);
    if (SDL_SetClipboardText(utf8.Ptr()) != 0)
        LogWrite(LOG_ERROR, "Clipboard: cannot set text: %s", SDL_GetError());
}
