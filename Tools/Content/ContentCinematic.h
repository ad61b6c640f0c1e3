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

// False with "line N: reason" when the source is not a valid script.
bool ContentCompileCinematic(const std::string& source, std::vector<uint8_t>* bytes, std::string* error);
