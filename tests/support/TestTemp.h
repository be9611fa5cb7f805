// Temporary files of a test: test programs run side by side and write files
// of the same names, so each process keeps its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

inline std::string TestTempPath(std::string const& name)
{
    return ::testing::TempDir() + "porchlark-" + std::to_string(getpid()) + "-" + name;
}
