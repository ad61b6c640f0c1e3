// Test helpers of the controls (see CtlTestUtil.h).
#include "Engine/Controls/CtlTestUtil.h"

#include "Engine/Controls/CtlDef.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Tools/Content/ContentStringFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The running fixture, reached through a global because a frame procedure has no other way to it.
// Null outside SetUp and TearDown, which LogNotify checks.
CtlTest* s_test;

// Logs only ids from FRAME_NOTIFY_EX upwards, so lower ones never show up in a test's expected
// list. Logged or not, the message still goes on to the base.
int32_t LogNotify(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && s_test) {
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId >= FRAME_NOTIFY_EX)
            s_test->TestNotice({rec->childFrameId, rec->childCode, rec->notifyId, rec->param});
    }
    return FrameCallBase(hdr, data, out);
}

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return LogNotify(hdr, data, out);
}

// Differs from ParentProc only at class creation, where it names CtlDefDlgProc as the base that
// LogNotify's FrameCallBase then reaches.
int32_t DialogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
        return 0;
    }
    return LogNotify(hdr, data, out);
}

}  // namespace

void CtlTest::TestNotice(const CtlNotice& notice) {
    m_notices.push_back(notice);
}

// s_test is set first, so notices sent during the rest of the setup are logged too.
void CtlTest::SetUp() {
    s_test = this;
    FrameInputInstall();
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameSysTest::SetUp();
}

// The base tears down first, while the hooks and fonts are still in place. After that the global
// hooks, caches and styles are reset so that nothing carries over into the next test; s_test goes
// last, so late notices still find the fixture.
void CtlTest::TearDown() {
    FrameSysTest::TearDown();
    FrameArtCacheClear();
    FrameSetTextureHooks(nullptr);
    FrameTextSetSheetMaterialFunc(nullptr);
    FrameSetTextHooks(nullptr);
    FramePartRegister(FRAME_PART_TEXT, nullptr);
    FrameFontReset();
    FrameTextStyleReset();
    s_test = nullptr;
}

// Child codes count up from 1 within a fixture, so parents made here never share one.
FrameId CtlTest::MakeParent(MathVec2 pos, MathVec2 size, bool dialog, FrameId parent, uint32_t styles) {
    const FrameId frame = FrameCreate(parent, styles, m_nextCode++, dialog ? DialogProc : ParentProc, 0, nullptr);
    FrameSetRect(frame, pos, size);
    return frame;
}

FrameId CtlTest::Make(FrameId parent, FrameProc proc, uint32_t styles, uint32_t code, MathVec2 pos, MathVec2 size,
                      uintptr_t createParam) {
    const FrameId frame = FrameCreate(parent, styles, code, proc, createParam, nullptr);
    // A size of {0, 0} leaves the rect unset, and pos is then ignored as well.
    if (size.x || size.y)
        FrameSetRect(frame, pos, size);
    return frame;
}

// The state mask holds just the pressed button: button 0 gives 1, button 1 gives 2.
void CtlTest::MouseDown(FrameId frame, float x, float y, uint32_t button) {
    FrameMouseRec rec = {button, 0, x, y, 1, 1u << button, 0};
    FrameSendSys(frame, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
}

void CtlTest::MouseMove(FrameId frame, float x, float y, bool leftHeld, bool over) {
    FrameMouseRec rec = {BUTTON_NONE, 0, x, y, over ? 1u : 0u, leftHeld ? 1u : 0u, 0};
    FrameSendSys(frame, FRAME_MSG_MOUSE_MOVE, &rec, nullptr);
}

// The state mask is 0, as if no other button were still held.
void CtlTest::MouseUp(FrameId frame, float x, float y, bool over, uint32_t button) {
    FrameMouseRec rec = {button, 0, x, y, over ? 1u : 0u, 0, 0};
    FrameSendSys(frame, FRAME_MSG_MOUSE_UP, &rec, nullptr);
}

// Sends a single FRAME_MSG_CHAR with no key-up after it; a control that acts on release needs that
// message sent separately.
void CtlTest::Key(FrameId frame, uint32_t key, uint32_t mods) {
    FrameKeyCodeRec rec = {key, 0, mods};
    FrameSendSys(frame, FRAME_MSG_CHAR, &rec, nullptr);
}

// Moves timers only; layout and repaint need Pass.
void CtlTest::Advance(float seconds) {
    FrameTimerTick(seconds);
}

// Drops the child and its code from the text. A test that needs them must read m_notices before
// this call, which empties it.
std::vector<std::string> CtlTest::TakeNotices() {
    std::vector<std::string> text;
    for (const CtlNotice& n : m_notices)
        text.push_back(std::to_string(n.notifyId) + ":" + std::to_string(n.param));
    m_notices.clear();
    return text;
}

// pathPtr points into path, so path must not change once pathPtr is set.
struct CtlTestTexts::Impl {
    TextTestContext context;
    TestTempFolder folder{"hm_ctltexts"};
    std::u16string path;
    const char16_t* pathPtr = nullptr;
};

CtlTestTexts::CtlTestTexts() : m_impl(std::make_unique<Impl>()) {
    ContentStringTable table;
    // String 1 is nothing but its first parameter, which is what lets Coded wrap any literal.
    table[1] = {u"%str1%", 0};
    const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
    EXPECT_TRUE(TestWriteFile(m_impl->folder.Path("texts"), std::string(bytes.begin(), bytes.end())));
    m_impl->path = TestWide(m_impl->folder.Path("texts"));
    m_impl->pathPtr = m_impl->path.c_str();
    TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
    TextSetLanguageFiles(6, 1, &m_impl->pathPtr);
    TextSetLanguage(6);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
CtlTestTexts::~CtlTestTexts() = default;

std::u16string CtlTestTexts::Coded(const std::u16string& literal) {
    return TextWords(TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
}

// Returns quietly when the deadline passes, so a test has to check the text itself.
void CtlTestTexts::Pump() {
    // The string file may be read on another thread: a deadline, not a count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
        TextPump(16);
        if (FrameTextPendingDecodes())
            std::this_thread::yield();
    }
}
