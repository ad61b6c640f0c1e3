// Test helpers of the controls: the frame system started on the recording
// back-end with text, drawing and input installed, a parent frame that logs
// the notifications its children send, and input helpers that address a
// frame directly.
#pragma once

#include "Base/Os/OsInput.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Text/TextTestUtil.h"

#include <memory>

#include <string>
#include <vector>

struct CtlNotice {
    FrameId child;
    uint32_t code;
    uint32_t notifyId;
    uintptr_t param;
};

class CtlTest : public FrameSysTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain container frame under the root at (x, y) of size (w, h) that
    // logs its children's notifications; with dialog, it holds
    // CtlDefDlgProc as its base.
    FrameId MakeParent(MathVec2 pos, MathVec2 size, bool dialog = false, FrameId parent = 0, uint32_t styles = 0);
    // A control at a position in its parent.
    FrameId Make(FrameId parent, FrameProc proc, uint32_t styles, uint32_t code, MathVec2 pos, MathVec2 size,
                 uintptr_t createParam = 0);
    // Runs the rect pass and one render step (layout, repaint, draw).
    void Pass(uint32_t ms = 16) { Step(ms); }

    // Messages straight to a frame, as the input routers send them.
    void MouseDown(FrameId frame, float x, float y, uint32_t button = 0);
    void MouseMove(FrameId frame, float x, float y, bool leftHeld, bool over = true);
    void MouseUp(FrameId frame, float x, float y, bool over = true, uint32_t button = 0);
    void Key(FrameId frame, uint32_t key, uint32_t mods = 0);
    // Frame timers and ticks: moves frame time on by seconds.
    void Advance(float seconds);

    // The notifications logged since the last take, as "id:param" strings,
    // and as records.
    std::vector<std::string> TakeNotices();
    std::vector<CtlNotice> m_notices;

public:
    void TestNotice(const CtlNotice& notice);

protected:
    uint32_t m_nextCode = 1;
};

// Texts for controls that take coded texts: a text language of the test's
// own whose string 1 is its first literal parameter, so Coded("Apple")
// decodes to "Apple". Decodes arrive during Pump (or at once).
class CtlTestTexts {
public:
    CtlTestTexts();
    ~CtlTestTexts();
    std::u16string Coded(const std::u16string& literal);
    // Runs the text system until no frame awaits a decode (at most ten
    // seconds).
    void Pump();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
