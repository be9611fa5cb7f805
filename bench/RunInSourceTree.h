// The main of a benchmark program whose files (characters, test scenes) are
// named relative to the repository: it runs from the source tree, wherever
// it was started.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

inline int RunBenchmarksInSourceTree(int argc, char** argv)
{
    if (chdir(PORCHLARK_SOURCE_DIR) != 0)
        std::perror(PORCHLARK_SOURCE_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
