// The chat log's services with the client's own in every empty place, and
// the decoded template disclaimers every line of a log puts in its links.
// Shared by the log and its lines; game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Game/Ui/Game/Chat/GmChatLog.h"

const GmChatLogServices& GmChatLogServicesGet();

// The disclaimer of a template type (0 or 1), empty until it is decoded.
std::u16string GmChatLogDisclaimer(uint32_t type);
void GmChatLogSetDisclaimer(uint32_t type, const char16_t text[]);
