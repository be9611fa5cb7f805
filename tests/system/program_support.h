// Waiting for a started copy of the program, shared by the system tests
// that run porchlark-linux as a child process.
#pragma once

#include <sys/types.h>

// Waits up to `seconds` for the child: its exit status, 128 + the signal
// that ended it, or -1 when it is still running.
int WaitFor(pid_t pid, int seconds);

// In a child just forked: the child is killed when the test process ends,
// however it ends (an X connection lost mid-test ends it at once), so no
// copy of the game outlives its test and holds the test runner's output.
void EndWithTheTest();
