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
// The login screen's login was refused (the 352-byte login result): one
// line says so and why, as for the start-up login.
void MainLoginScreenFailed(const uint8_t record[352]);
// With the character select screen, a login waits for the player's choice
// after the download instead of entering with the login's character.
void MainLoginSetScreenChooses(bool chooses);
// The select screen's Play (the 128-byte play record): the mission client
// takes the character into the game ("Entered the game server as ...").
void MainLoginPlay(const uint8_t record[128]);
// The select screen's Logout: the session with the authentication server
// ends; a later login starts again from the login screen.
void MainLoginLogout();
// Every tick: follows the download.
void MainLoginTick();
// Before the network client stops.
void MainLoginStop();
