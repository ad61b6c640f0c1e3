// Test helpers of model instances (see MdlInstTestUtil.h).
#include "Engine/Model/MdlInstTestUtil.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlData.h"

namespace {

MdlSoundFake s_fake;
int s_token;

void* PlayAt(const char16_t path[], uint32_t flags, const MathVec3& position, float volume) {
    s_fake.played.push_back({path, flags, position, volume});
    return &s_token;
}
bool SetPosition(void*, const MathVec3&) {
    ++s_fake.moved;
    return s_fake.playing;
}
void SetValue(void*, uint32_t id, uint32_t value) {
    s_fake.values.push_back({id, value});
}
void Close(void*) {
    ++s_fake.closed;
}
const MdlSoundOps kFake = {PlayAt, SetPosition, SetValue, Close};

}  // namespace

MdlSoundFake& MdlTestSounds() {
    return s_fake;
}

void MdlTestInstallSounds() {
    s_fake = MdlSoundFake();
    MdlSoundSetOps(&kFake);
}

std::u16string MdlTestIdPath(uint32_t id) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(id, path);
    return path;
}

void MdlInstTest::SetUp() {
    GrRecordTest::SetUp();
    ASSERT_TRUE(m_archive.Made());
    CreateDevice();  // materials are prepared on the default device
    m_log = LogQueueCreate(0);
    m_oldSounds = MdlSoundSetOps(nullptr);
    MdlTestInstallSounds();
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    ModelSetClock(0);
    ModelSetView(0, 0, 0, 0, 1, 0);
    // The fixtures' textures are not in the test archive: draw at once.
    ModelAddMtlReadyRef(true);
}

void MdlInstTest::TearDown() {
    ModelAddMtlReadyRef(false);
    ModelShutdown();
    ModelDataShutdown();
    ModelClearSequenceFallbacks();
    MdlSoundSetOps(m_oldSounds);
    LogQueueDestroy(m_log);
    GrRecordTest::TearDown();
}

std::u16string MdlInstTest::Store(const std::string& name) {
    const ContentModel model = TestModelFixture(name);
    // A fixture that could not be read has already failed the test (with
    // its path); nothing is stored and the path is empty.
    if (!model.fileId)
        return {};
    return StoreModel(model);
}

std::u16string MdlInstTest::StoreModel(const ContentModel& model) {
    TestModelStore(model);
    return MdlTestIdPath(model.fileId);
}

bool MdlInstTest::Logged(const std::string& text) {
    bool found = false;
    for (const std::string& line : TestLogTake(m_log))
        found = found || line.find(text) != std::string::npos;
    return found;
}

std::vector<HGrModel> MdlInstTest::Update(HModel model, float seconds, uint32_t flags) {
    std::vector<HGrModel> list;
    ModelTick(seconds);
    ModelUpdateRender(model, seconds, &list, flags);
    return list;
}
