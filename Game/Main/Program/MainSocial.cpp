// The program's connections of the party and guild clients: what they read
// of the mission client, and what the chat reads of them.
#include "Game/Main/Program/MainChar.h"

#include <functional>
#include <string>

#include "Game/Chat/ChatEdit.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Mission/MissionTourn.h"
#include "Game/Party/PartyCli.h"

namespace {

using AddName = std::function<void(const char16_t*)>;

}  // namespace

void MainSocialInstallHooks() {
    // The party and guild clients read the player, the map, the tournaments
    // and the character's name from the mission client.
    PartyCliWorld party;
    party.tournamentExists = [](uint32_t index) { return MissionCliGetTournament(index) != nullptr; };
    party.tournamentLabelValue = MissionCliGetTournamentLabelValue;
    party.updateTournamentNotice = MissionCliUpdateTournamentNotice;
    party.mapId = MissionCliGetMission;
    party.playerId = MissionCliGetPlayerId;
    PartyCliSetWorld(party);
    GuildCliWorld guild;
    guild.characterName = MissionCliGetCharacterName;
    GuildCliSetWorld(guild);

    // The chat's friends-only filter lets the own party's players through,
    // and its name completion offers party players and guild members.
    ChatLogSources log;
    log.inOwnParty = [](const char16_t* name) { return PartyCliOwnPartyHasName(name); };
    ChatLogSetSources(std::move(log));
    ChatNameSources names;
    names.ownName = [] {
        const char16_t* own = GuildCliGetCharacterName();
        return std::u16string(own ? own : u"");
    };
    // Party players are offered as their names are shown, without the
    // decorations.
    names.partyNames = [](const AddName& add) {
        PartyCliForEachChatName(
            [](const char16_t* name, void* param) {
                char16_t shown[CHAT_NAME_CHARS];
                ChatCopyName(shown, name, CHAT_NAME_CHARS);
                (*static_cast<const AddName*>(param))(shown);
            },
            const_cast<AddName*>(&add));
    };
    names.guildNames = [](const AddName& add) {
        GuildCliForEachChatName([](const char16_t* name, void* param) { (*static_cast<const AddName*>(param))(name); },
                                const_cast<AddName*>(&add));
    };
    ChatEditSetNameSources(std::move(names));
}
