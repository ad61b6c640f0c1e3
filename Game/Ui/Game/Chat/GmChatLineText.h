// What the chat log does to a decoded line before it shows it: on the
// heroes' channel (11) the paragraphs of a player's quoted text become
// quoted segments of their own, and on the other player channels (not 3
// or 12) "[name;code]" groups naming a valid template code become
// three-part links (the disclaimer, the name, the closing bracket) whose
// ids count from 2. Everything the player typed stays inside explicit
// "<quote=N>" runs, so none of it is read as markup. System texts (without
// "<quote>") pass unchanged. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t CHAT_CHANNEL_HEROES = 11;
constexpr uint32_t CHAT_LINE_FIRST_LINK = 2;  // link 1 is the sender's name

struct GmChatTemplateLink {
    uint32_t id;
    std::u16string code;
    std::u16string name;
    uint32_t type;  // 0 or 1
    bool operator==(const GmChatTemplateLink&) const = default;
};

// What the processing asks of the modules around it.
struct GmChatLineServices {
    uint32_t (*templateType)(const std::u16string& code);  // 2 and up: not a template code
    void (*filter)(std::u16string* text);                  // the chat filter at its current level
    std::u16string (*disclaimer)(uint32_t type);           // decoded; empty until it is
    uint32_t (*textColor)(uint32_t channel);
};

struct GmChatLineResult {
    std::u16string text;
    std::vector<GmChatTemplateLink> links;
};
GmChatLineResult GmChatLineProcess(uint32_t channel, const std::u16string& decoded, const GmChatLineServices& services);

// The two steps on their own (tests, the fuzz target).
std::u16string GmChatLineQuoteParagraphs(const std::u16string& decoded);
std::u16string GmChatLineLinkTemplates(uint32_t channel, const std::u16string& text,
                                       const GmChatLineServices& services, std::vector<GmChatTemplateLink>* links);
