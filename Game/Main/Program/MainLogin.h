// Logging in at start, until the login screens exist: with the options
// "email" and "password" (on the command line or in a response file given
// as "@file") the client logs in through the web portal as soon as the
// network client runs, and then fetches the first string file of its
// language from the file servers through the download front end, and then
// selects the character and enters the game server. Each step
// is one line on standard output ("Logged in as tester, 2 characters: ...",
// "Downloaded string file ..."), so a player or a script sees how far the
// client got; the same lines go to the log.
#pragma once

#include <cstdint>

// After the network client started, on the game thread.
void MainLoginStart();
// Whether the options started a login at start-up (the login screen then
// stays out of the way).
bool MainLoginIsAutomatic();
// The login screen accepted a login (the 352-byte login result): the same
// road as the start-up login goes on from it.
void MainLoginContinue(const uint8_t record[352]);
// Every tick: follows the download.
void MainLoginTick();
// Before the network client stops.
void MainLoginStop();
