// The pre-game scene with the program's figures, drawn by the OpenGL ES
// device off screen (Mesa's software rasteriser): the focused character
// stands in the scene as the kit's doll figure, lit, upright and framed by
// the scene's camera; the scene's own backdrop models are not in the kit, so
// the rest is the fog colour.
//
// To look at the pictures: run the test with HM_PREGAME_FIGURE_DUMP=/tmp/fig
// (writes /tmp/fig-<name>.ppm).
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Services/PostProc/PostProcSettings.h"
#include "Game/Main/Program/MainPregameModel.h"

#include "Game/Composite/CpsApi.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentComposite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;

int32_t EmptyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// The kit's art and its doll figure in an archive of the test's own, set as
// the default archive.
class FigureArchive {
public:
    FigureArchive() {
        const char* root = getenv("HM_TEST_DATA");
        const std::string data = root ? root : ".";
        std::string error;
        ContentFileSet files;
        for (const char* source : CONTENT_ART_SOURCES) {
            std::ifstream in(data + "/" + source, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::vector<ContentArt> arts;
            if (!ContentParseArtSource(text.str(), &arts, &error))
                return;
            for (const ContentArt& art : arts)
                files[art.fileId] = ContentWriteArt(art);
        }
        // The kit's composite characters, as the file servers deliver them.
        std::ifstream composites(data + "/" + CONTENT_COMPOSITE_SOURCE, std::ios::binary);
        std::stringstream source;
        source << composites.rdbuf();
        ContentCompositeSet set;
        if (!ContentCompositeBuild(source.str(), &set, &error))
            return;
        for (const ContentModel& model : set.models)
            files[model.fileId] = TestModelBytes(model);
        files[CONTENT_COMPOSITE_DATA_FILE_ID] = set.data;
        const std::string path = m_folder.Path("Figure.dat");
        if (!ContentWriteArchive(files, path, &error))
            return;
        const std::u16string wide(path.begin(), path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        if (!archive)
            return;
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));  // the registry keeps it open
        m_ready = true;
    }
    ~FigureArchive() { FileSetDefaultArchive(nullptr); }
    bool Ready() const { return m_ready; }

private:
    TestTempFolder m_folder{"hm-pregame-figure"};
    bool m_ready = false;
};

class MainPregamePictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        ASSERT_TRUE(m_archive.Ready())
            << "the content kit's art and composite characters (HM_TEST_DATA names the source folder)";
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        // The kit has none of the scene's backdrop models.
        const UiPregameServices services = {[] {}, [](uint32_t) { return false; }, nullptr, nullptr};
        UiPregameSetServices(&services);
        UiPregameSetScreenProc(UI_PREGAME_CHILD_LOGIN, EmptyProc);
        UiPregameSetScreenProc(UI_PREGAME_CHILD_SELECT, EmptyProc);
        MainPregameModelInstall();
        MainPregameModelUseComposites();  // the archive has the composite data: loaded at once
    }

    void TearDown() override {
        if (m_scene)
            FrameDestroy(m_scene);
        MainPregameModelRemove();
        CompositeReset();  // the next test starts without composite data
        EXPECT_EQ(UiChModelLiveCount(), 0u);
        for (uint32_t code = 0; code < UI_PREGAME_CHILDREN; ++code)
            UiPregameSetScreenProc(code, nullptr);
        UiPregameSetServices(nullptr);
        ModelShutdown();
        ModelDataShutdown();
        UiGlTestStopFrames();
        GrRecordTest::TearDown();
    }

    // The scene on the select screen with one character, focused.
    void SceneWithCharacter(const char16_t* name) {
        m_scene = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 5, UiPregameProc, 0, u"Scene");
        FrameSend(m_scene, UI_PREGAME_MSG_LOGIN_DONE, nullptr, nullptr);
        const FrameId select = FrameGetChild(m_scene, UI_PREGAME_CHILD_SELECT);
        ASSERT_NE(select, 0u);
        NetCharacterSummary summary{};
        StrCopy(summary.name, name, 20);
        UiChModel* model = UiChModelCreate();
        UiChModelSetAppearance(model, 0);
        UiPregameAddCharacterRec rec = {};
        rec.summary = &summary;
        rec.summaryBytes = uint32_t(sizeof(summary));
        rec.model = model;
        FrameNotify(select, UI_PREGAME_SELECT_NOTIFY_ADD, reinterpret_cast<uintptr_t>(&rec), nullptr);
        UiChModelRelease(model);  // the scene holds its own
        FrameNotify(select, UI_PREGAME_SELECT_NOTIFY_FOCUS, reinterpret_cast<uintptr_t>(name), nullptr);
    }

    // Without clear the frame starts with the scene, as the program's
    // does: a clear first would leave the post-processing chain out.
    void Draw(uint32_t ms, bool clear = true) {
        UiGlTestStep(m_device, ms, clear ? std::optional<uint32_t>(0xFF000000) : std::nullopt);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    // Frames of 100 ms until the camera has settled and two pictures in a
    // row are the same (the figure's skin loads in the background), for at
    // most 300 frames or a minute.
    void DrawUntilSteady() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::vector<uint32_t> previous;
        for (int frame = 0; frame < 300 && std::chrono::steady_clock::now() < deadline; ++frame) {
            previous = m_pixels;
            Draw(100);
            if (previous == m_pixels && !UiPregameIsMoving())
                break;
        }
    }

    void Dump(const char* name) const {
        const char* prefix = getenv("HM_PREGAME_FIGURE_DUMP");
        if (!prefix)
            return;
        std::ofstream out(std::string(prefix) + "-" + name + ".ppm", std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (uint32_t argb : m_pixels) {
            const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
            out.write(rgb, 3);
        }
    }

    // The box around the pixels unlike the backdrop (the fog colour as the
    // scene's bloom leaves it, read at a corner).
    struct Box {
        uint32_t x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0, count = 0;
    };
    Box FigureBox() const {
        const uint32_t backdrop = m_pixels[0];
        Box box;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                const uint32_t pixel = m_pixels[size_t(y) * kWidth + x];
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near &&
                           std::abs(int((pixel >> shift) & 0xFF) - int((backdrop >> shift) & 0xFF)) <= 16;
                if (near)
                    continue;
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
                ++box.count;
            }
        return box;
    }

    FigureArchive m_archive;
    FrameId m_scene = 0;
    std::vector<uint32_t> m_pixels;
};

TEST_F(MainPregamePictureTest, TheFocusedCharacterStandsInTheSceneAsTheFigure) {
    SceneWithCharacter(u"Mira Ashgrove");
    DrawUntilSteady();
    Dump("select");
    const Box box = FigureBox();
    ASSERT_GT(box.count, 500u) << "no figure drawn";
    // Upright and framed: taller than wide, about the middle of the screen.
    EXPECT_GT(box.y1 - box.y0, box.x1 - box.x0);
    EXPECT_GT(box.y1 - box.y0, kHeight / 4);
    EXPECT_LT(box.y1 - box.y0, kHeight);
    const uint32_t middle = (box.x0 + box.x1) / 2;
    EXPECT_NEAR(double(middle), kWidth / 2.0, kWidth / 8.0);
    // Framed by the figure's own height (the kit's skeleton stands 69.5
    // tall, scaled by the character's height factor to about 71; not the
    // default the scene assumes while a figure loads): its whole height
    // fits, so the camera looks at its middle, and so does the picture.
    const UiPregameCamera* camera = UiPregameGetCamera();
    ASSERT_TRUE(camera);
    EXPECT_NEAR(camera->height, 71.3f, 0.5f);
    EXPECT_NEAR(camera->offset.target[1], camera->height / 2.0f, 0.01f);
    EXPECT_NEAR((box.y0 + box.y1) / 2.0, kHeight / 2.0, 3.0);
}

// Creation's close-up keeps the figure within the area the screen leaves it
// (between its pickers, below its title): the camera stands back as far as
// the figure's width needs and puts its top at the area's top.
TEST_F(MainPregamePictureTest, TheCloseUpKeepsTheFigureInTheAreaItIsGiven) {
    SceneWithCharacter(u"Mira Ashgrove");
    DrawUntilSteady();
    uint32_t close = UI_PREGAME_CAMERA_CLOSE;
    FrameSend(m_scene, UI_PREGAME_MSG_SET_CAMERA_MODE, &close, nullptr);
    DrawUntilSteady();
    Dump("close");
    const Box plain = FigureBox();
    ASSERT_GT(plain.count, 500u) << "no figure drawn";
    EXPECT_LE(plain.y0, 4u) << "without an area the close-up puts the figure's top at the screen's top";

    struct Case {
        const char* name;
        float x0, x1, top;  // fractions of the screen, the top from the bottom
    };
    const Case kCases[] = {
        {"wide", 0.25f, 0.75f, 0.85f},   // as wide as the close distance needs
        {"narrow", 0.4f, 0.6f, 0.75f},   // the camera stands back
    };
    const MathVec2 units = FrameGetScreenSize();
    for (const Case& c : kCases) {
        const MathRect area = {c.x0 * units.x, 0.0f, c.x1 * units.x, c.top * units.y};
        FrameSend(m_scene, UI_PREGAME_MSG_CREATION_SET_FIGURE_AREA, const_cast<MathRect*>(&area), nullptr);
        DrawUntilSteady();
        Dump(c.name);
        const Box box = FigureBox();
        ASSERT_GT(box.count, 500u) << c.name;
        EXPECT_GE(box.x0 + 3.0, c.x0 * kWidth) << c.name;
        EXPECT_LE(box.x1, c.x1 * kWidth + 3.0) << c.name;
        // The head just below the area's top (its front stands a little
        // nearer than the figure's middle).
        const double top = (1.0 - c.top) * kHeight;
        EXPECT_GE(box.y0 + 2.0, top) << c.name << ": the top within the area";
        EXPECT_LE(box.y0, top + kHeight * 0.04) << c.name << ": the top near the area's top";
        EXPECT_GT(box.x1 - box.x0, (c.x1 - c.x0) * kWidth * 0.5) << c.name << ": no further back than needed";
    }
}

// A scene that stands still is drawn from the picture kept of it, through
// the post-processing chain as the program draws it: the kept picture is
// the scene's own, and a screen's request (here the camera's mode) drops it
// at once.
TEST_F(MainPregamePictureTest, AStillSceneShowsThePictureKeptOfIt) {
    struct ChainOn {
        ChainOn() { PostProcEnable(POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD | POST_FEATURE_COLOR); }
        ~ChainOn() { PostProcDisable(); }
    } chain;
    SceneWithCharacter(u"Mira Ashgrove");
    DrawUntilSteady();
    std::vector<uint32_t> drawn;
    for (int frame = 0; frame < 30 && !UiPregameShowsKeptPicture(); ++frame) {
        drawn = m_pixels;
        Draw(16, false);
    }
    ASSERT_TRUE(UiPregameShowsKeptPicture()) << "the still scene's picture was not kept";
    EXPECT_TRUE(m_pixels == drawn) << "the frame that kept the picture differs from the one before";
    const std::vector<uint32_t> kept = m_pixels;
    Draw(16, false);
    ASSERT_TRUE(UiPregameShowsKeptPicture());
    EXPECT_TRUE(m_pixels == kept) << "the kept picture drawn again differs from the scene's";
    EXPECT_GT(FigureBox().count, 500u);

    uint32_t close = UI_PREGAME_CAMERA_CLOSE;
    FrameSend(m_scene, UI_PREGAME_MSG_SET_CAMERA_MODE, &close, nullptr);
    EXPECT_FALSE(UiPregameShowsKeptPicture()) << "a screen's request kept the picture until the next frame";
    Draw(16, false);
    EXPECT_FALSE(UiPregameShowsKeptPicture());
    EXPECT_FALSE(m_pixels == kept) << "the moving camera still showed the kept picture";
}

}  // namespace
