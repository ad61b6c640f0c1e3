// The UI form file: the layouts of the UI's dialogs, loaded into the frame
// system's form table once when the UI starts; beside it the gamepad
// settings file. A client whose archive does not hold them yet asks the
// download front end for them and loads each at the first render step that
// finds it present and read; nothing waits for them.
// Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t UI_FORM_FILE_ID = 96337;

// Loads the form file when present; otherwise starts fetching it.
void UiFormsStart();
// Before each render step: loads the form file once it has arrived.
void UiFormsPump();
// Whether the form file has been loaded.
bool UiFormsLoaded();
// Called once the form file was loaded (null: nothing).
void UiFormsSetLoadedHandler(void (*handler)());
// Forgets the load (shut-down; the frame system keeps its forms).
void UiFormsStop();
