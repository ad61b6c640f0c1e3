// The test realm's web portal: HTTPS on a port of 127.0.0.1 with a
// certificate made when it starts, signed by an authority of its own whose
// certificate is written to a file the client is told to trust (a setting,
// never a switched-off check). It speaks the portal's XML exchanges: session,
// password login (checked against the accounts file's digests), the second
// step with a one-time code, the game accounts and the one-time game token
// that the realm's authentication server takes. Failures on demand. It also
// answers "/index.html" with the caller's address, as an address echo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TestRealmAccounts;

enum TestPortalMode : unsigned {
    TEST_PORTAL_NORMAL,
    TEST_PORTAL_OTP,            // the login asks for a second step (Totp); the code is "246810"; a code
                                // sent with the request to trust the address spares that user's
                                // later logins the second step
    TEST_PORTAL_OTP_NO_USER,    // as TEST_PORTAL_OTP, but the code's reply names no user
    TEST_PORTAL_OTP_BAD_USER,   // as TEST_PORTAL_OTP, but the code's reply names a user id that is no GUID
    TEST_PORTAL_NOT_FOUND,      // every request: 404 with an error element
    TEST_PORTAL_SERVER_ERROR,   // every request: 500
    TEST_PORTAL_ERROR_ELEMENT,  // the login: 403 with <Error code="0x10" server="3" module="7" line="120"/>
    TEST_PORTAL_NO_ACCOUNTS,    // the account list is empty
    TEST_PORTAL_TWO_ACCOUNTS,   // the account list has two aliases
    TEST_PORTAL_BAD_REPLY,      // the session reply is not XML
    TEST_PORTAL_CLOSE,          // connections are closed without an answer
};

// Which certificate the portal shows.
enum TestPortalCert : unsigned {
    TEST_PORTAL_CERT_GOOD,        // names 127.0.0.1 and localhost
    TEST_PORTAL_CERT_WRONG_NAME,  // names only "wrong.example"
};

struct TestPortal;

// Null when the certificate cannot be made or the port not listened on.
// folder: where the authority's certificate is written.
TestPortal* TestPortalStart(TestRealmAccounts* accounts, const std::string& folder,
                            TestPortalCert cert = TEST_PORTAL_CERT_GOOD);
unsigned TestPortalGetPort(const TestPortal* portal);
// The PEM file of the portal's certificate authority.
const std::string& TestPortalCaFile(const TestPortal* portal);
void TestPortalSetMode(TestPortal* portal, TestPortalMode mode);
// The capture below (bytes, paths and bodies) is kept unless switched off;
// off also forgets what was kept.
void TestPortalSetCapture(TestPortal* portal, bool on);
// Every byte the portal received on its sockets, as on the wire.
std::vector<uint8_t> TestPortalGetCapture(TestPortal* portal);
// Request paths served, in order, and the Authorization header of each.
std::vector<std::string> TestPortalGetRequests(TestPortal* portal);
// Bodies of the requests served, in order (decrypted; tests check what the
// client sent).
std::vector<std::string> TestPortalGetBodies(TestPortal* portal);
void TestPortalStop(TestPortal* portal);
