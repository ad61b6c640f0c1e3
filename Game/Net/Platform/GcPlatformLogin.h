// The store platform's part of the login and the remembered login, as the
// login screens use them: the platform login through the web portal with
// the platform's ticket, the account link, and reading, writing and
// deleting the remembered login. Every result reaches the live context as a
// posted record (codes 209 to 213 of the network client). Game thread.
#pragma once

#include <cstdint>

// With a ticket: the portal login with the platform's provider name, its
// account id and the ticket; allowCreate non-zero lets the portal create an
// account; loginName, when given, is the login name instead of the account
// id. Without a ticket the login result (code 14) carries error 250.
void NetGameClientPlatformLogin(uint32_t allowCreate, const char16_t loginName[]);
// With a ticket: code 209 {253, six zero u32}; without one {250, ...}.
void NetGameClientPlatformLink();
// Code 210 {0 and the login, or 254 and zeros}; the password is wiped here
// once posted.
void NetGameClientCredentialRead();
// Code 211 {0, or 255 when it could not be stored}.
void NetGameClientCredentialWrite(const char16_t name[], const char16_t password[]);
// Code 212 {0, or 256 when there was nothing to delete}.
void NetGameClientCredentialDelete();

// The network client's platform callback, handed to GcPlatformInit: a
// ticket result becomes code 213 {0 with a ticket, 250 without}; other
// kinds are ignored.
void GcPlatformLoginCallback(void* user, uint32_t kind, const char* text);
