// The file client's settings profile: a profile file stored as stream 0 of
// file id 1 in the primary archive, whose section "File", key "ClientPort"
// keeps the port of the last file server the client chose.
#pragma once

#include <cstdint>

struct ExeFileArchive;

// The stored port in *port; false, leaving *port alone, when the profile is
// missing or holds no usable port (logged when it is unreadable).
bool FcSrvProfileReadPort(ExeFileArchive* archive, uint16_t* port);
// Replaces the profile with one holding only the port.
bool FcSrvProfileSavePort(ExeFileArchive* archive, uint16_t port);
