// The UI form file (see UiForms.h).
#include "Game/Ui/UiForms.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/FrameForm.h"
#include "Game/Ui/UiFonts.h"
#include "Game/Ui/UiGamepad.h"

namespace {

enum class FormState { STOPPED, WAITING, LOADED };

// A file the UI reads once at its start, which an empty archive gets from
// the file servers first: the form file and the gamepad settings.
struct WaitedFile {
    uint32_t fileId;
    FormState state = FormState::STOPPED;
    bool requested = false;
    HFile pending = nullptr;  // the open file while its read is in flight
};

WaitedFile s_forms{UI_FORM_FILE_ID};
WaitedFile s_gamepad{UI_GAMEPAD_SETTINGS_FILE_ID};
void (*s_loaded)();

void ClosePending(WaitedFile* file) {
    if (file->pending)
        HandleClose(HandleRecOf(file->pending));
    file->pending = nullptr;
}

void Start(WaitedFile* file) {
    ClosePending(file);
    file->state = FormState::WAITING;
    file->requested = false;
}

// True once the file is there and read (or cannot be read: its loader then
// says why in its own line): the caller loads it then, once.
bool Arrived(WaitedFile* file) {
    if (file->state != FormState::WAITING)
        return false;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file->fileId, path);
    if (!file->pending) {
        uint32_t error = 0;
        file->pending = FileOpen(path, FILE_OPEN_READ, &error);
        if (!file->pending) {
            if (error != FILE_ERROR_NOT_FOUND) {
                file->state = FormState::LOADED;
                return true;
            }
            // Asked for like a font file: the start screen waits for it.
            if (!file->requested)
                file->requested = UiFontsDownload(file->fileId);
            return false;
        }
    }
    if (!FileIsReady(file->pending))
        return false;
    ClosePending(file);
    file->state = FormState::LOADED;
    return true;
}

}  // namespace

void UiFormsStart() {
    Start(&s_forms);
    Start(&s_gamepad);
    UiFormsPump();
}

void UiFormsPump() {
    if (Arrived(&s_gamepad))
        UiLoadGamepadSettings(s_gamepad.fileId);
    if (!Arrived(&s_forms))
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(UI_FORM_FILE_ID, path);
    if (FrameLoadFormFile(path))
        LogWrite(LOG_DEBUG, "Ui: form file %u loaded", UI_FORM_FILE_ID);
    if (s_loaded)
        s_loaded();
}

bool UiFormsLoaded() {
    return s_forms.state == FormState::LOADED;
}

void UiFormsSetLoadedHandler(void (*handler)()) {
    s_loaded = handler;
}

void UiFormsStop() {
    for (WaitedFile* file : {&s_forms, &s_gamepad}) {
        ClosePending(file);
        file->state = FormState::STOPPED;
    }
}
