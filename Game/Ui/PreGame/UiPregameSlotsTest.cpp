/*
 * Runs the pre-game slot rules against a fake scene that counts model references, records worn
 * items and keeps its own clock. Each test passes the fake's function table to UiPregameSlots,
 * drives the slots, then checks both the slots and the fake's records. The table carries a pointer
 * to the fake, so the scene is declared before the slots and outlives them; their destructor still
 * releases models into it.
 */
#include "Game/Ui/PreGame/UiPregameSlots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Character models as counted records, a data archive that files arrive in,
// and a one-shot frame timer driven by a fake clock.
struct FakeScene {
    // The count starts at 0 and isn't clamped, so one release too many shows as a negative number.
    struct Model {
        int refs = 0;
        std::vector<uint32_t> worn;
        uint32_t defaultChapter = 0;
    };
    // Sized once and not grown, because the slots hold raw pointers to the elements. Tests hand
    // out the low indices themselves, and createModel takes them from 8 up.
    std::vector<Model> models = std::vector<Model>(16);
    unsigned made = 0;
    std::map<uint32_t, unsigned> kinds;  // item -> kind (unknown items: 0)
    // One switch for all files: every summary is ready, or none is.
    bool filesPresent = true;
    // Counts only the readiness checks that ask for missing files, not the timer's repeated ones.
    unsigned requests = 0;
    float now = 0.0f;
    float timerDue = -1.0f;  // < 0: not running

    static FakeScene* Of(void* c) { return static_cast<FakeScene*>(c); }
    static Model* M(UiPregameModel m) { return static_cast<Model*>(m); }

    // The lambdas capture nothing, so they convert to plain function pointers; those that need the
    // scene get it back from the context argument.
    UiPregameCharOps Ops() {
        UiPregameCharOps ops;
        ops.context = this;
        ops.addRef = [](void*, UiPregameModel m) { ++M(m)->refs; };
        ops.release = [](void*, UiPregameModel m) { --M(m)->refs; };
        ops.createModel = [](void* c) -> UiPregameModel {
            FakeScene* s = Of(c);
            // Starts with one reference, as the real table promises. Only eight models can be made
            // per scene: indices 8 to 15.
            Model* m = &s->models[8 + s->made++];
            m->refs = 1;
            return m;
        };
        ops.itemKind = [](void* c, uint32_t item) {
            auto at = Of(c)->kinds.find(item);
            return at == Of(c)->kinds.end() ? 0u : at->second;
        };
        ops.filesReady = [](void* c, const UiPregameSummary&, bool request) {
            // The bool adds 1 when files are asked for and 0 otherwise.
            Of(c)->requests += request;
            return Of(c)->filesPresent;
        };
        ops.equip = [](void*, UiPregameModel m, const UiPregameEquipEntry& e) { M(m)->worn.push_back(e.item); };
        ops.resetEquipment = [](void*, UiPregameModel m) { M(m)->worn.clear(); };
        ops.dressDefault = [](void*, UiPregameModel m, uint32_t chapter) { M(m)->defaultChapter = chapter; };
        // Starting again replaces the due time; there is one timer, and its number is ignored.
        ops.startTimer = [](void* c, unsigned, float seconds) { Of(c)->timerDue = Of(c)->now + seconds; };
        ops.killTimer = [](void* c, unsigned) { Of(c)->timerDue = -1.0f; };
        return ops;
    }

    // Advances the clock in small frames, firing the timer when due.
    void Run(UiPregameSlots* slots, float seconds) {
        float end = now + seconds;
        while (now < end) {
            now += 0.05f;
            if (timerDue >= 0.0f && now >= timerDue) {
                // Cleared before the call, because OnDeferredTimer may start the timer again and
                // that new due time must survive.
                timerDue = -1.0f;
                slots->OnDeferredTimer();
            }
        }
    }
};

// Profession is 0 and both colours are 0; the tests vary only items, display flag and chapter.
UiPregameSummary Summary(std::vector<uint32_t> items, bool display = false, uint32_t chapter = 2) {
    UiPregameSummary s = {chapter, 0, display, {}};
    for (uint32_t item : items)
        s.equipment.push_back({item, 0, 0});
    return s;
}

// Turns a null name into visible text, so a failed comparison prints instead of reading through
// null.
std::u16string Str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

}  // namespace

TEST(UiPregameSlots, EquipmentGoesOnAtOnceWhenItsFilesArePresent) {
    FakeScene scene;
    // Covers each case of the filter: 14 is the lowest equipment kind, 17 and 19 depend on the
    // display flag, 5 is below the limit, and 30 is ordinary equipment.
    scene.kinds = {{100, 14}, {101, 17}, {102, 19}, {103, 5}, {104, 30}};
    UiPregameSlots slots(scene.Ops());
    UiPregameSummary hidden = Summary({100, 101, 102, 103, 104});
    slots.AddCharacter(u"Ayla", &scene.models[0], &hidden);
    // With the display flag off, 101 and 102 are skipped as optional and 103 as no equipment,
    // which leaves 100 and 104.
    EXPECT_EQ(scene.models[0].worn, (std::vector<uint32_t>{100, 104}));
    UiPregameSummary shown = Summary({100, 101, 102, 103}, true);
    slots.AddCharacter(u"Bren", &scene.models[1], &shown);
    EXPECT_EQ(scene.models[1].worn, (std::vector<uint32_t>{100, 101, 102}));
    EXPECT_EQ(scene.models[0].refs, 1);
    // One request per added character, although the files were present both times.
    EXPECT_EQ(scene.requests, 2u);
    EXPECT_EQ(slots.DeferredCount(), 0u);
    EXPECT_LT(scene.timerDue, 0.0f);
}

TEST(UiPregameSlots, LateFilesArePutOnWithinASecondOfArrival) {
    FakeScene scene;
    scene.kinds = {{100, 14}, {101, 17}};
    scene.filesPresent = false;
    UiPregameSlots slots(scene.Ops());
    // Chapter 0 together with profession 0 forces the whole fallback for the default outfit.
    UiPregameSummary summary = Summary({100, 101}, false, 0);
    slots.AddCharacter(u"Cato", &scene.models[0], &summary);
    EXPECT_TRUE(scene.models[0].worn.empty());
    EXPECT_EQ(scene.models[0].defaultChapter, 1u);  // no chapter and no profession's
    EXPECT_EQ(slots.DeferredCount(), 1u);
    // Long enough for the timer to fire about twice and be started again each time, with the next
    // check due at roughly 3 seconds.
    scene.Run(&slots, 2.3f);
    EXPECT_TRUE(scene.models[0].worn.empty());
    EXPECT_GE(scene.timerDue, 0.0f);  // still checking
    scene.filesPresent = true;
    float arrival = scene.now;
    // Steps one frame at a time so the moment the equipment goes on is caught to within a frame;
    // the 5 second limit ends the loop if it never does.
    while (scene.models[0].worn.empty() && scene.now < arrival + 5.0f)
        scene.Run(&slots, 0.05f);
    EXPECT_LE(scene.now - arrival, 1.0f + 1e-3f);
    // Once waited for, the kind-17 entry is worn as well.
    EXPECT_EQ(scene.models[0].worn, (std::vector<uint32_t>{100, 101}));
    EXPECT_EQ(slots.DeferredCount(), 0u);
    EXPECT_LT(scene.timerDue, 0.0f);
}

TEST(UiPregameSlots, RemovingKeepsIndicesAndCancelsWaitingLoads) {
    FakeScene scene;
    scene.filesPresent = false;
    UiPregameSlots slots(scene.Ops());
    UiPregameSummary summary = Summary({});
    slots.AddCharacter(u"Ayla", &scene.models[0], &summary);
    EXPECT_EQ(slots.AddCharacter(nullptr, nullptr, nullptr), 1u);  // missing summary: an empty slot
    slots.AddCharacter(u"Cato", &scene.models[2], &summary);
    slots.Select(0);
    slots.RemoveByName(u"Ayla");
    EXPECT_EQ(slots.Count(), 3u);
    EXPECT_EQ(slots.Focused(), UI_PREGAME_SLOT_NONE);
    EXPECT_EQ(scene.models[0].refs, 0);
    EXPECT_EQ(slots.FindSlot(u"Cato"), 2u);
    // Two loads were waiting, for slots 0 and 2; the empty slot 1 added none.
    EXPECT_EQ(slots.DeferredCount(), 1u);
    slots.RemoveByName(u"Cato");
    EXPECT_EQ(slots.DeferredCount(), 0u);
    // Removing the last waiting load must also stop the timer.
    EXPECT_LT(scene.timerDue, 0.0f);
    // A new character is appended, not put in an empty slot.
    EXPECT_EQ(slots.AddCharacter(u"Dara", &scene.models[3], &summary), 3u);
}

TEST(UiPregameSlots, NamesFindRenameAndFocus) {
    FakeScene scene;
    UiPregameSlots slots(scene.Ops());
    UiPregameSummary summary = Summary({});
    slots.AddCharacter(u"A name much longer than nineteen", &scene.models[0], &summary);
    slots.AddCharacter(u"Bren", &scene.models[1], &summary);
    // Cut to 19 units, trailing space included, so the full long name would no longer find this
    // slot.
    EXPECT_EQ(Str(slots.Name(0)), u"A name much longer ");
    EXPECT_EQ(slots.FindSlot(u"A name much longer "), 0u);
    EXPECT_EQ(slots.FindSlot(nullptr), UI_PREGAME_SLOT_NONE);
    // Lookup is case-sensitive.
    EXPECT_EQ(slots.FindSlot(u"bren"), UI_PREGAME_SLOT_NONE);
    EXPECT_TRUE(slots.Rename(u"Bren", u"Brenna"));
    EXPECT_FALSE(slots.Rename(u"Bren", u"Other"));  // the second finds nothing
    EXPECT_EQ(Str(slots.Name(1)), u"Brenna");
    EXPECT_TRUE(slots.Select(1));
    // Selecting the focused slot again reports no change.
    EXPECT_FALSE(slots.Select(1));
    slots.HideSelection();
    EXPECT_EQ(slots.Focused(), UI_PREGAME_SLOT_NONE);
    slots.ShowSelection();
    EXPECT_EQ(slots.Focused(), 1u);
}

TEST(UiPregameSlots, CreationUsesAnEmptySlotAndIsRefusedWithoutOne) {
    FakeScene scene;
    UiPregameSlots slots(scene.Ops());
    UiPregameSummary summary = Summary({});
    slots.AddCharacter(u"Ayla", &scene.models[0], &summary);
    slots.AddCharacter(nullptr, nullptr, nullptr);
    slots.AddCharacter(u"Cato", &scene.models[2], &summary);
    EXPECT_FALSE(slots.CreationBegin());  // no slot named yet
    slots.SetCreateSlot(0);               // taken: the empty slot 1 is used
    ASSERT_TRUE(slots.CreationBegin());
    EXPECT_EQ(slots.CharCreation(), 1u);
    EXPECT_EQ(slots.Model(0), &scene.models[0]);
    UiPregameModel created = slots.Model(1);
    ASSERT_NE(created, nullptr);
    slots.CreationReset();
    // The only reference was the one createModel returned, so the reset brings the count to 0.
    EXPECT_EQ(static_cast<FakeScene::Model*>(created)->refs, 0);
    EXPECT_EQ(slots.Model(1), nullptr);
    EXPECT_EQ(slots.CharCreation(), UI_PREGAME_SLOT_NONE);

    // Every slot taken: refused, and no character loses its model.
    UiPregameSlots full(scene.Ops());
    full.AddCharacter(u"Ayla", &scene.models[4], &summary);
    full.AddCharacter(u"Bren", &scene.models[5], &summary);
    full.SetCreateSlot(1);
    // Compared afterwards to show that the refusal comes before a model is made, so none is
    // leaked.
    unsigned madeBefore = scene.made;
    EXPECT_FALSE(full.CreationBegin());
    EXPECT_EQ(full.CharCreation(), UI_PREGAME_SLOT_NONE);
    EXPECT_EQ(full.Model(1), &scene.models[5]);
    EXPECT_EQ(scene.made, madeBefore);
    EXPECT_EQ(scene.models[5].refs, 1);
}

TEST(UiPregameSlots, ResetDropsEveryReferenceAndTheTimer) {
    FakeScene scene;
    scene.filesPresent = false;
    {
        // The inner scope destroys the slots while the scene is still alive, so the counts can be
        // read afterwards.
        UiPregameSlots slots(scene.Ops());
        UiPregameSummary summary = Summary({});
        slots.AddCharacter(u"Ayla", &scene.models[0], &summary);
        slots.AddCharacter(u"Bren", &scene.models[1], &summary);
        slots.Select(1);
        slots.Reset();
        // Reset removes the slots themselves, unlike RemoveByName, so the next character starts at
        // index 0 again.
        EXPECT_EQ(slots.Count(), 0u);
        EXPECT_EQ(slots.Focused(), UI_PREGAME_SLOT_NONE);
        EXPECT_EQ(slots.DeferredCount(), 0u);
        EXPECT_LT(scene.timerDue, 0.0f);
        EXPECT_EQ(scene.models[0].refs, 0);
        slots.AddCharacter(u"Cato", &scene.models[2], &summary);
        // Called directly, without running the clock; the files are still missing, so the entry
        // stays and the timer is started again.
        slots.OnDeferredTimer();  // still waiting: checked again
        EXPECT_GE(scene.timerDue, 0.0f);
    }
    EXPECT_EQ(scene.models[2].refs, 0);  // the scene's end drops the rest
}
