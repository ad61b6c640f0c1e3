// A test realm that serves the exercise protocol over TCP, for tests and for
// developers who run it beside the client: it listens on a port of
// 127.0.0.1, takes connections whose first byte is the exercise protocol,
// answers each client's key exchange and sends every message it decodes back
// to the client that sent it. Needs TestRealmRegister to have run.
#pragma once

#include <cstdint>

struct TestRealmServer;

// Port 0 lets the system choose. Null, with a log line, when the port cannot
// be listened on.
TestRealmServer* TestRealmServerStart(unsigned port);
unsigned TestRealmServerGetPort(const TestRealmServer* server);
// Messages sent back to clients so far.
unsigned TestRealmServerGetEchoed(const TestRealmServer* server);
// Stops listening, disconnects every client, waits until their sockets
// ended and frees the server.
void TestRealmServerStop(TestRealmServer* server);
