// The small dialogs' handling of server data and typed text: the help
// guide's context fed any map and skill ids (reports, clears, the listed
// skills against any bar), map-kind texts of any record kind, the vote
// window's reasons for any stored preference, the select mission window's
// offered lists and foe options of any size, and the encyclopedia's search
// address of any UTF-16 text (lone surrogates included). Nothing may trip
// an assertion, and a search address holds only address characters and
// stays within its bound.
#include "Base/Rtl/Prop.h"
#include "Base/Services/Url.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Dialogs/GmSelectMissionRules.h"
#include "Game/Ui/Game/Dialogs/GmVoteRules.h"
#include "Game/Ui/Game/Help/GmHelpGuideContext.h"
#include "Game/Ui/Game/Help/GmHelpGuideTexts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Mostly small values, now and then anything.
    uint32_t Id() { return Byte() & 1 ? Word() : Byte() * 7u; }
};

bool AddressCharacter(char c) {
    // What an address may hold: unreserved characters, the percent escapes
    // and the separators of the page and query.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::string("-._~%+?=/:&").find(c) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        UrlSetLanguage(0);
        return true;
    }();
    (void)installed;
    // Each input runs in a property context of its own (the select mission
    // rules draw from its generator) with a root frame of its own (the help
    // context broadcasts), both ended before the next input: the event
    // context the property context makes registers the event pump with the
    // I/O layer, and a pump still registered at exit is an error.
    PropContext* previous = PropContextGet();
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    HelpGuideContextCreate();

    Reader in = {data, data + size};
    while (in.at < in.end) {
        switch (in.Byte() % 8) {
            case 0:
                HelpGuideAddRecentMap(in.Id(), in.Byte() % 4);
                break;
            case 1:
                HelpGuideAddRecentSkill(in.Id());
                break;
            case 2: {
                uint32_t bar[8];
                for (uint32_t& skill : bar)
                    skill = in.Id();
                const std::vector<uint32_t> listed =
                    HelpGuideListedSkills(HelpGuideGetRecentSkills(), bar, 8);
                if (listed.size() > HELP_GUIDE_LISTED_SKILLS ||
                    HelpGuideGetRecentSkills().size() > HELP_GUIDE_RECENT_SKILLS ||
                    HelpGuideGetRecentMaps().size() > HELP_GUIDE_RECENT_MAPS)
                    abort();
                break;
            }
            case 3:
                if (in.Byte() % 16 == 0)
                    HelpGuideClear();
                else
                    HelpGuideMapKindText(in.Id(), in.Id(), in.Byte() % 4);
                break;
            case 4: {
                const uint32_t stored = in.Id();
                const uint32_t shown = GmVoteShownReason(stored, in.Byte() & 1),
                               sent = GmVoteSentReason(stored);
                uint32_t button = 0;
                if (!GmVoteButtonOfReason(shown, &button) || !GmVoteButtonOfReason(sent, &button))
                    abort();
                break;
            }
            case 5: {
                std::vector<uint32_t> offered(in.Byte() % 40);
                for (uint32_t& mapId : offered)
                    mapId = in.Id();
                const std::vector<uint32_t> listed = GmSelectMissionListed(offered);
                if (!listed.empty()) {
                    const uint32_t chosen =
                        GmSelectMissionResolve(in.Byte() & 1 ? 0 : listed[in.Byte() % listed.size()], listed);
                    if (chosen == 0 || chosen >= 877)
                        abort();
                }
                break;
            }
            case 6: {
                std::vector<GmSelectMissionFoeOption> options(in.Byte() % 8);
                for (GmSelectMissionFoeOption& option : options)
                    option = {in.Word(), in.Id(), in.Id()};
                uint32_t value = 0;
                GmSelectMissionFoeValue(in.Byte(), options, &value);
                GmSelectMissionFoeDescription(in.Byte(), options);
                break;
            }
            case 7: {
                std::u16string text(in.Byte() * 4u, u'\0');
                for (char16_t& unit : text) {
                    unit = char16_t(in.Byte() | (in.Byte() << 8));
                    if (!unit)
                        unit = u' ';
                }
                const std::string address = HelpGuideSearchAddress(text.c_str());
                if (address.size() > 3 * 1024)
                    abort();
                for (char c : address) {
                    if (!AddressCharacter(c))
                        abort();
                }
                break;
            }
        }
    }
    HelpGuideContextDestroy();
    FrameRootDestroy();
    FrameReleaseDeadIds();
    PropContextSet(previous);
    PropContextDestroy(context);
    return 0;
}
