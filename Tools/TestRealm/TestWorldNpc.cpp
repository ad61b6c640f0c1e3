// The outpost's talking character (see TestWorldNpc.h).
#include "Tools/TestRealm/TestWorldNpc.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

// Turns the player's two dialogue requests into lists of encoded messages. Answer chooses a reply
// from the request id and the word after it, Page cuts a coded page into pieces and closes it with
// the speech message, and ButtonMsg encodes one server button. The only state that changes is
// m_talking: an interaction naming the right agent sets it, and dialogue answers yield nothing
// before that.
constexpr uint32_t MSG_CLASS_SET = 0x55;
constexpr uint32_t MSG_ANSWER_BUTTON = 0x7d;
constexpr uint32_t MSG_DIALOGUE_PIECE = 0x7f;
constexpr uint32_t MSG_SPEECH = 0x80;
constexpr uint32_t CLI_INTERACT = 0x39;
constexpr uint32_t CLI_DIALOGUE_ANSWER = 0x3b;
constexpr uint32_t MODEL_FIGURE = 0x100470;

}  // namespace

// The choice with value 3 matches the default onward of TestWorldNpcFacts, which is what links it
// to SecondPage, so the two must change together.
const std::u16string& TestWorldNpc::Greeting() {
    static const std::u16string text =
        u"Good morrow, traveller. The ferry at Brackwater has not run since the thaw, and the "
        u"millers grumble.\n<a=3>What troubles the ferry?</a>\n<a=4>Where can I rest?</a>\n"
        u"<a=128>Farewell.</a>";
    return text;
}

const std::u16string& TestWorldNpc::SecondPage() {
    static const std::u16string text =
        u"The ferryman's rope snapped on the spring ice. He waits for new hemp from the upland "
        u"farms.\n<a=128>I will keep an eye out.</a>";
    return text;
}

const std::vector<TestNpcButton>& TestWorldNpc::Buttons() {
    // Skill 12 is one of the kit's; URL id 5 is a page of the client's
    // table and 99 is past its end.
    static const std::vector<TestNpcButton> buttons = {
        {27, u"Teach me the reed whistle.", 5, 12},
        {28, u"Show me the ferry's timetable.", 6, 5},
        {28, u"Show me the old survey.", 7, 99},
        {12, u"Later", 8, 0},
    };
    return buttons;
}

// The label field has a fixed width, so the words after it never move: id is word 0, icon word 1,
// the 128 label units fill words 2 to 65, value is word 66 and param word 67.
std::vector<uint8_t> TestWorldNpc::ButtonMsg(const TestNpcButton& button) const {
    return TestGameMsg(MSG_ANSWER_BUTTON)
        .U(button.icon)
        .S(TestGameChatCoded(button.label), TEST_NPC_LABEL_UNITS + 1)
        .U(button.value)
        .U(button.param)
        .Bytes();
}

std::vector<std::vector<uint8_t>> TestWorldNpc::Page(const std::u16string& markup) const {
    const std::u16string coded = TestGameChatCoded(markup);
    std::vector<std::vector<uint8_t>> out;
    // A coded page of 122 units gives pieces of 121 and 1; one of exactly 121 gives a single
    // piece, with no empty one after it.
    for (size_t at = 0; at < coded.size(); at += TEST_NPC_PIECE_UNITS)
        out.push_back(
            TestGameMsg(MSG_DIALOGUE_PIECE).S(coded.substr(at, TEST_NPC_PIECE_UNITS), TEST_NPC_PIECE_UNITS + 1).Bytes());
    out.push_back(TestGameMsg(MSG_SPEECH).U(m_facts.agent).Bytes());
    return out;
}

// The fields are positional: the flags are word 6, counting the id as word 0, so a field added or
// dropped before them would shift them.
std::vector<uint8_t> TestWorldNpc::ClassSet() const {
    return TestGameMsg(MSG_CLASS_SET)
        .U(m_facts.classId)
        .U(MODEL_FIGURE)
        .U(0)
        .U(0x64000000)
        .U(0)
        .U(TEST_NPC_CLASS_FLAGS)
        .U(0)
        .U(0)
        .S(u"Villager", 8)
        .Bytes();
}

std::vector<std::vector<uint8_t>> TestWorldNpc::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    // Eight bytes hold the id and one more word, which is as far as the read below goes; later
    // words are ignored.
    if (msg.size() < 8)
        return {};
    // The same position holds the agent in an interaction and the chosen value in a dialogue
    // answer.
    const uint32_t word = ByteGetLe32(msg.data() + 4);
    if (id == CLI_INTERACT) {
        if (word != m_facts.agent)
            return {};
        LogWrite(LOG_DEBUG, "TestGame: npc %u greets the player", word);
        // Opens the gate for dialogue answers. Interacting again during a talk simply sends the
        // greeting again.
        m_talking = true;
        std::vector<std::vector<uint8_t>> out = Page(Greeting());
        if (m_facts.buttons)
            for (const TestNpcButton& button : Buttons())
                out.push_back(ButtonMsg(button));
        return out;
    }
    if (id != CLI_DIALOGUE_ANSWER || !m_talking)
        return {};
    // This case must come before the next one, which tests the same mismatch without the buttons.
    // With onward 3, an answer of 4 ends the talk here, while without buttons it returns nothing
    // and the talk stays open.
    if (word != m_facts.onward && m_facts.buttons) {
        // An empty text: the speech message with no pieces before it.
        LogWrite(LOG_DEBUG, "TestGame: npc answer %u ends the talk with an empty text", word);
        m_talking = false;
        return {TestGameMsg(MSG_SPEECH).U(m_facts.agent).Bytes()};
    }
    if (word != m_facts.onward) {
        LogWrite(LOG_DEBUG, "TestGame: npc answer %u leads nowhere", word);
        return {};
    }
    LogWrite(LOG_DEBUG, "TestGame: npc answer %u shows the second page", word);
    // m_talking stays set, so the onward answer can be given again.
    return Page(SecondPage());
}
