// The clipboard through SDL2, which speaks to the X11 or Wayland desktop. The
// video part of SDL is started on first use when the window has not started
// it yet; without a desktop session the clipboard simply stays empty.
#include "Base/Os/Clipboard.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrConvert.h"

#include <SDL.h>

#include <cstdlib>

namespace {

bool ClipboardStartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    static bool s_failed = false;
    if (s_failed)
        return false;
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        s_failed = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogWrite(LOG_ERROR, "Clipboard: no desktop to reach: %s", SDL_GetError());
        s_failed = true;
        return false;
    }
    // Started here, so stopped here: SDL then also releases its D-Bus
    // connection.
    atexit(SDL_Quit);
    return true;
}

}  // namespace

bool OsClipboardIsAvailable() {
    return ClipboardStartVideo();
}

const char16_t* OsClipboardGetText(unsigned maxChars, TArray<char16_t>* text) {
    ASSERT(maxChars);
    ASSERT(text);
    ASSERT(!text->Count());
    if (ClipboardStartVideo() && SDL_HasClipboardText()) {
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
    if (!ClipboardStartVideo())
        return;
    TArray<char> utf8;
    StrConvertEach<char>(text, SIZE_MAX,
                         [&utf8](const char* units, size_t count) { utf8.Add(units, unsigned(count)); });
    utf8.Add(0);
    if (SDL_SetClipboardText(utf8.Ptr()) != 0)
        LogWrite(LOG_ERROR, "Clipboard: cannot set text: %s", SDL_GetError());
}
