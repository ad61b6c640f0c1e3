// Test helpers of model instances: a fixture with a test archive, the
// recording renderer back-end and a recording sound table, and the model
// fixtures stored and ready to create.
#pragma once

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlInstSound.h"
#include "Engine/Model/MdlTestUtil.h"

#include <string>
#include <vector>

// What the recording sound table saw.
struct MdlSoundRecord {
    std::u16string path;
    uint32_t flags;
    MathVec3 position;
    float volume;
};
struct MdlSoundFake {
    std::vector<MdlSoundRecord> played;
    std::vector<std::pair<uint32_t, uint32_t>> values;
    uint32_t closed = 0;
    uint32_t moved = 0;
    bool playing = true;  // what setPosition answers
};
MdlSoundFake& MdlTestSounds();
// Installs the recording table (and clears what it saw).
void MdlTestInstallSounds();

class MdlInstTest : public GrRecordTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Stores a fixture of Content/Models (under HM_TEST_DATA, else the
    // working folder) and returns its file-id path; empty when the fixture
    // cannot be read (the test has failed then).
    std::u16string Store(const std::string& name);
    // Stores a model built in code.
    std::u16string StoreModel(const ContentModel& model);
    bool Logged(const std::string& text);
    // One render update of dt seconds with a draw list; the list.
    std::vector<HGrModel> Update(HModel model, float seconds, uint32_t flags = 0);

    TestDefaultArchive m_archive{"hm-mdlinst"};
    LogQueue* m_log = nullptr;
    const MdlSoundOps* m_oldSounds = nullptr;
};

std::u16string MdlTestIdPath(uint32_t id);
