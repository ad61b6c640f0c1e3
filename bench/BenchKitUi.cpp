/*
 * Brings the UI up on a device of its own and takes it down again. Start opens the archive, then
 * the device, then makes a fresh property context current before the UI and its form are loaded;
 * Settle may run only after that. The destructor goes in reverse, and a null m_device tells it
 * that Start got no further than the archive or the device.
 */
#include "BenchKitUi.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiLanguage.h"
#include "Tools/Content/ContentForm.h"

#include <chrono>

BenchKitUi::~BenchKitUi() {
    if (!m_device)
        return;
    FrameFormClearAll();
    BenchUiStop(m_device);
    PropContextSet(m_previous);
    PropContextDestroy(m_context);
}

bool BenchKitUi::Start(uint32_t width, uint32_t height, std::string* error) {
    if (!m_kit.OpenKit(error))
        return false;
    m_device = BenchGlStartDevice(width, height);
    if (!m_device) {
        *error = "no OpenGL ES 3 device";
        return false;
    }
    m_previous = PropContextGet();
    m_context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(m_context);
    UiLanguageRegisterFiles();
    TextSetLanguage(TEXT_LANG_ENGLISH);
    BenchUiStart(m_device, width, height);
    char16_t forms[FILE_ID_MAX_PATH];
    FileIdToPath(CONTENT_UI_FORM_FILE_ID, forms);
    FrameLoadFormFile(forms);
    return true;
}

void BenchKitUi::Settle(int extraFrames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The body runs before the test, so one step is made even when nothing is pending.
    do {
        TextPump(16);
        BenchUiStep(m_device);
    } while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline);
    for (int i = 0; i < extraFrames; ++i)
        BenchUiStep(m_device);
}
