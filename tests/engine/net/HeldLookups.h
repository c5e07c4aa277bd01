#pragma once
// Name look-ups that hang, without a real name server: HeldLookups.cpp, linked into this test
// program, replaces the C library's getaddrinfo (the dynamic linker binds libcurl's resolver thread
// to the program's own definition). A look-up of a name ending in ".held.test" waits until Release
// is called, or until the hold's time limit passes, and then fails as an unknown name; every other
// name goes to the C library. The time limit only keeps a test of code that waits for the look-up
// from hanging: such a test sees released() true when it looks.

#include <chrono>

namespace HeldLookups {

// A name whose look-up hangs.
constexpr const char* kHost = "slow-dns.held.test";

// Holds look-ups from now on; the held ones give up by themselves after `limit`.
void Hold(std::chrono::seconds limit = std::chrono::seconds(10));
// Lets every waiting look-up fail at once, and the later ones too.
void Release();
// Whether the look-ups have been let go, by Release or by the time limit.
bool released();
// Blocks until `count` look-ups are waiting (true), or 10 s have passed (false).
bool WaitForWaiting(int count);
// Releases, then blocks until no look-up is waiting (10 s at most), so that no resolver thread
// still sits in one when the test ends.
void Drain();

}  // namespace HeldLookups
