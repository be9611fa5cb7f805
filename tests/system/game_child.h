// Whole-game tests run each game in a child process of their own: the game
// object is a process's one static and its clean-up cannot be undone, so
// every test gets a fresh game, and a hang or crash of one cannot take the
// others with it.
#pragma once

#include <functional>
#include <string>

// The exit status of a child that found a part of the game missing which
// its test needs; the test then reports itself skipped.
int const ChildSkipped = 77;

// In the child: ends it as skipped, saying why.
[[noreturn]] void SkipInChild(std::string const& why);

// Runs `body` in a child process and waits up to `seconds` for it (killed
// after that). The child's own expectations print there as usual; the
// result is 0 when the child passed, 1 when an expectation failed,
// ChildSkipped when it skipped, 124 for
// a child that had to be killed, else its exit status or 128 + its signal.
int RunGameInChild(std::function<void()> const& body, int seconds);
