// The UI's rest, for scripts that picture the screens: the client logs
// "Ui: at rest N" (N counts the rests since start) once the UI has stood
// still for MAIN_REST_FRAMES frames in a row (nothing drawn anew, no fade,
// no art, text or fetched file still on its way, no registered motion), and
// again after each change once it stands still again. What loops for as long
// as it shows (the focus blink, animated selection borders) is not waited
// for. A script that acts
// waits for a rest numbered above the last one it saw before its picture.
// Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t MAIN_REST_FRAMES = 10;

// One frame's look at the UI.
struct MainRestSample {
    uint32_t drawChanges;  // grows with each change of what is drawn
    bool settled;          // nothing under way that will change it by itself
};

// The decisions, apart from where the samples come from.
class MainRestWatch {
public:
    // One frame: true when the UI came to rest with it.
    bool OnFrame(const MainRestSample& sample);
    uint32_t RestCount() const { return m_rests; }
    bool AtRest() const { return m_atRest; }

private:
    bool m_sampled = false;
    uint32_t m_lastChanges = 0;
    uint32_t m_quietFrames = 0;
    bool m_atRest = false;
    uint32_t m_rests = 0;
};

// Something that moves by itself (a scene's camera, a carousel) and is not
// seen by the frame system: true while it moves. Up to a few.
using MainRestMotion = bool (*)();
void MainRestAddMotion(MainRestMotion motion);

// Whether the rest stops waiting for a string file the text system still
// loads: once its fetch has ended and the archive does not have it (the
// servers lack it, or downloads are off) it will not come, and waiting for
// it would keep the UI from resting for ever; logged once a file. A file in
// the archive is being read and is waited for.
bool MainRestGivesUpStringFile(uint32_t fileId);

// Watches each rendered frame (with the UI's root).
void MainRestStart();
void MainRestStop();
