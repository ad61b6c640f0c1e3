// The content kit's cinematic compiler: a readable script source becomes the
// bytes the game server sends, statement by statement through the same
// definition table the client's parser reads.
//
// The source is one statement per line; "#" starts a comment.
//   format <0|1>                      first line: 1 gives every statement a loop-group byte
//   point <token> <x> <y> <z>         a named point (statement 8)
//   ground <token> <x> <y>            a named point on the ground (statement 9)
//   <statement> <track> <ms> [g<group>] <field>...
// A statement is its number or its name (see the table in the source file);
// its fields follow the definition's order. A field is a number (negative
// numbers for signed fields such as degrees), or for string fields
// "text:<id>", the coded string of a text id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The test realm's entry cinematic, compiled into the content archive under
// a file id of the kit's. The client never asks for it: the realm's game
// server reads it from the archive and sends it as a server sends a script.
constexpr uint32_t CONTENT_CINEMATIC_ENTRY_FILE_ID = 0x100003;
constexpr const char* CONTENT_CINEMATIC_ENTRY_SOURCE = "Content/Cinematics/realm-entry.txt";

// False with "line N: reason" when the source is not a valid script.
bool ContentCompileCinematic(const std::string& source, std::vector<uint8_t>* bytes, std::string* error);
