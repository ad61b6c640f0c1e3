// The modules of the game-server protocol (protocol 0) that the client has
// so far, besides the connection's own rows, in the order they register.
// A new module adds one line to this list.
#pragma once

#include "Game/Net/Cli/GcProto.h"

const GcProtoModule* const* GameProtoModules(unsigned* count);
