// Temporary files of a test: test programs run side by side and write files
// of the same names, so each program keeps its own in a folder of its own,
// TempDir()/porchlark-<pid> with the program's pid, which goes with
// everything in it when the program ends.
//
// Contract:
// - TestTempPath(name) is a path in that folder; the folder exists once it
//   has been asked for. A child forked from the program (which inherits the
//   program's pid here) and a death test's child started afresh (which
//   takes its parent's) name the same folder, so what they write is
//   removed with the program's.
// - Only the program that made the folder removes it, at its exit; a child
//   that ends through exit() leaves its parent's files alone.
#pragma once

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace test_temp
{

// The test program's pid as it started; a forked child keeps it.
inline pid_t const ProgramPid = getpid();

// The folder of the program whose files these are: a death test's child
// runs the program again and writes into its parent's.
inline std::string const& Folder()
{
    static std::string const folder = []
    {
        bool const deathChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
        pid_t const owner = deathChild ? getppid() : ProgramPid;
        std::string const path = ::testing::TempDir() + "porchlark-" + std::to_string(owner);
        mkdir(path.c_str(), 0700);
        return path;
    }();
    return folder;
}

// Removes the program's folder at its exit, whoever made it.
class Remover
{
public:
    Remover() : m_path(::testing::TempDir() + "porchlark-" + std::to_string(ProgramPid)) {}
    ~Remover()
    {
        if (getpid() == ProgramPid)
            temporary_folder::RemoveAll(m_path);
    }
    Remover(Remover const&) = delete;
    Remover& operator=(Remover const&) = delete;

private:
    std::string m_path;
};

inline Remover const TheRemover;

} // namespace test_temp

inline std::string TestTempPath(std::string const& name)
{
    return test_temp::Folder() + "/" + name;
}
