// The pre-game scene's kept picture (see UiPregameStill.h).
#include "Game/Ui/PreGame/UiPregameStill.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Services/PostProc/PostProcChain.h"

namespace {

// Same pictures in a row before one is kept.
constexpr unsigned kSameToKeep = 2;
// How long a kept picture is drawn before the scene is drawn again to
// compare.
constexpr float kRecheckSeconds = 0.25f;
// Frames drawn without comparing after a picture changed.
constexpr unsigned kSkipWhileMoving = 7;

uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

uint64_t HashInputs(const UiPregameStillInputs& in) {
    uint64_t hash = Mix(Mix(0, in.width), in.height);
    hash = Mix(hash, in.modelCount);
    for (uint32_t i = 0; i < in.modelCount; ++i)
        hash = Mix(hash, reinterpret_cast<uintptr_t>(in.models[i]));
    hash = Mix(hash, in.overlayCount);
    for (uint32_t i = 0; i < in.overlayCount; ++i)
        hash = Mix(hash, reinterpret_cast<uintptr_t>(in.overlay[i]));
    return hash;
}

}  // namespace

bool UiPregameStill::DrawKept(const UiPregameStillInputs& inputs, float seconds) {
    const uint64_t hash = HashInputs(inputs);
    if (inputs.cameraMoving || hash != m_inputs || inputs.width != m_width || inputs.height != m_height) {
        Drop();
        m_inputs = hash;
        m_width = inputs.width;
        m_height = inputs.height;
        m_checksSkipped = 1;  // a moving scene is not compared
        return false;
    }
    if (!m_kept)
        return false;
    m_keptSeconds += seconds > 0.0f ? seconds : 0.0f;
    if (m_keptSeconds >= kRecheckSeconds) {
        m_keptSeconds = 0.0f;
        return false;  // drawn whole and compared again
    }
    if (PostProcDrawKeptFrame())
        return true;
    Drop();
    return false;
}

void UiPregameStill::AfterDraw(HGrDevice device) {
    if (!m_width || !m_height)
        return;
    if (m_checksSkipped) {
        --m_checksSkipped;
        return;
    }
    m_next.resize(size_t(m_width) * m_height);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, m_width, m_height, m_next.data());
    if (m_next == m_picture) {
        if (!m_kept && ++m_sameCount >= kSameToKeep) {
            m_kept = PostProcKeepFrame();
            m_keptSeconds = 0.0f;
        }
        return;
    }
    const bool lookAgain = m_kept || m_sameCount > 0 || m_picture.empty();
    m_picture.swap(m_next);
    m_sameCount = 0;
    if (m_kept)
        PostProcDropKeptFrame();
    m_kept = false;
    // A picture that changes every frame is compared less often; the first
    // picture, and the first change after a still one, are looked at again
    // next frame.
    m_checksSkipped = lookAgain ? 0 : kSkipWhileMoving;
}

void UiPregameStill::Drop() {
    if (m_kept)
        PostProcDropKeptFrame();
    m_kept = false;
    m_sameCount = 0;
    m_checksSkipped = 0;
    m_keptSeconds = 0.0f;
    m_picture.clear();
}
