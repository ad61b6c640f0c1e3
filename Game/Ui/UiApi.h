// The entry of the game's user interface. The shell's game start calls
// UiStartup once on the game thread (after the network client, before
// sound), then UiCreateRoot; its tick and focus handlers call
// UiSetFrameRate and its shut-down handler UiShutdown. Beside them the
// UI-wide helpers that windows everywhere use. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Main/MainCli.h"

#include <cstdint>

// The start sequence; false when the UI cannot start (no device, or the
// player chose to quit at the adapter warning): the live context is then
// ended and the reason is on the log.
bool UiStartup(const MainStartBlock& block);
// Creates the root frame "Root" (with the game frame under it) and applies
// the form "SCREEN" to the frame system's top frame.
void UiCreateRoot();
// The root frame "Root" (0 before UiCreateRoot and after UiShutdown).
FrameId UiGetRootFrame();
// The shut-down sequence; also after a start that failed half-way.
void UiShutdown();

// The live context's pace for a requested rate (0 = no limit).
void UiSetFrameRate(uint32_t framesPerSecond);
// The rule behind it: the rate handed to the event system (0 = no software
// pacing). refresh is the display's rate, 0 when unknown; fpsLimit the
// preference (0 none, 1 30, 2 60, 3 the refresh rate); fpsOption the "fps"
// option (0 when absent).
uint32_t UiFrameRateRule(uint32_t requested, bool haveDevice, uint32_t refresh, bool vsync, uint32_t fpsLimit,
                         uint32_t fpsOption);

// The UI state (UiMsg.h); UI_STATE_NONE when there is no game frame.
uint32_t UiGetState();
// The UI's copy of the start-up block (UiStartup takes it first).
void UiSetStartupBlock(const MainStartBlock& block);
const MainStartBlock* UiGetStartupBlock();
// Wipes the password from the UI's copy (after the login prefill).
void UiWipeStartupPassword();

// What the start asks of the program's own alert windows (any may be
// null): whether to go on with a graphics adapter known to run the game
// badly (null: no), and telling the player that the driver failed.
struct UiAdapterQuestion {
    bool (*askContinue)();
    void (*driverFailed)();
};
void UiSetAdapterQuestion(const UiAdapterQuestion& question);

// 0 while no gamepad is active; else its family (1 or 2).
uint32_t UiGetGamepadFamily();

// The device the UI made (0 before UiStartup or after UiShutdown).
HGrDevice UiGetDevice();

// Text id of a territory's name (-2 the international district).
uint32_t UiGetTerritoryTextId(int32_t territory);
// Anchor flags (2 left, 8 right, 4 top, 16 bottom) of a rectangle in a
// container: see the window placement code that stores them.
uint32_t UiComputeAnchor(const float position[2], const float size[2], const float container[2], bool forceEdge);
// Gamepad cursor speed preference <-> factor.
float UiGamepadCursorSpeedFromPref(uint32_t value);
uint32_t UiGamepadCursorSpeedToPref(float factor);

// Web pages: UI_MSG_OPEN_URL with the address (the root frame warns and
// launches).
bool UiUrlIsWiki(const char address[]);
void UiOpenUrlText(const char address[]);
// The address of a URL id (1 to 51) of the URL table, as UiOpenUrlText.
void UiOpenUrl(unsigned urlId);
