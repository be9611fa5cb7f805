// Waiting for a started copy of the program, shared by the system tests
// that run porchlark-linux as a child process.
#pragma once

#include <sys/types.h>

// Waits up to `seconds` for the child: its exit status, 128 + the signal
// that ended it, or -1 when it is still running.
int WaitFor(pid_t pid, int seconds);
