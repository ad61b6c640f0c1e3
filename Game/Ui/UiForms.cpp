// The UI form file (see UiForms.h).
#include "Game/Ui/UiForms.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/FrameForm.h"
#include "Game/Ui/UiFonts.h"

namespace {

enum class FormState { STOPPED, WAITING, LOADED };

FormState s_state = FormState::STOPPED;
bool s_requested;
HFile s_pending;  // the open file while its read is in flight
void (*s_loaded)();

void ClosePending() {
    if (s_pending)
        HandleClose(HandleRecOf(s_pending));
    s_pending = nullptr;
}

}  // namespace

void UiFormsStart() {
    s_state = FormState::WAITING;
    s_requested = false;
    UiFormsPump();
}

void UiFormsPump() {
    if (s_state != FormState::WAITING)
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(UI_FORM_FILE_ID, path);
    if (!s_pending) {
        uint32_t error = 0;
        s_pending = FileOpen(path, FILE_OPEN_READ, &error);
        if (!s_pending) {
            if (error != FILE_ERROR_NOT_FOUND) {
                // The form loader says why in its own line.
                FrameLoadFormFile(path);
                s_state = FormState::LOADED;
            } else if (!s_requested) {
                // Asked for like a font file: the start screen waits for it.
                s_requested = UiFontsDownload(UI_FORM_FILE_ID);
            }
            return;
        }
    }
    if (!FileIsReady(s_pending))
        return;
    FrameLoadFormFile(path);
    ClosePending();
    s_state = FormState::LOADED;
    LogWrite(LOG_DEBUG, "Ui: form file %u loaded", UI_FORM_FILE_ID);
    if (s_loaded)
        s_loaded();
}

bool UiFormsLoaded() {
    return s_state == FormState::LOADED;
}

void UiFormsSetLoadedHandler(void (*handler)()) {
    s_loaded = handler;
}

void UiFormsStop() {
    ClosePending();
    s_state = FormState::STOPPED;
}
