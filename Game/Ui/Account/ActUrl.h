// Web addresses that a server's text may open: only well-formed http and
// https addresses with a plain host name, never another scheme or a text
// that only looks like an address.
#pragma once

#include <string>

// The address as 8-bit text when it is a well-formed http or https address
// of at most 256 characters; empty otherwise.
std::string ActUrlCheck(const char16_t text[]);
