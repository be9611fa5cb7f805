// Helpers of the page file and menu tests: the fixture page file, page files
// written from a string, and stderr captured around a load.
#pragma once

#include "support/TestTemp.h"
#include "gui/ZBGUIFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace page_test
{

// Uses every element and attribute of the page files, with connections.
inline std::string const EveryElement = "tests/gui/fixtures/pages/every_element.xml";

// Writes `text` as a page file in the test's temporary folder, under a name
// of this process only: ctest runs test programs side by side.
inline std::string WritePage(std::string const& name, std::string const& text)
{
    std::string const path = TestTempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A loaded file with what the load wrote to stderr.
struct Loaded
{
    std::unique_ptr<GUI::ZBGUIFile> file;
    std::string errors;
};

inline Loaded Load(std::string const& path)
{
    Loaded out;
    out.file = std::make_unique<GUI::ZBGUIFile>(path);
    ::testing::internal::CaptureStderr();
    out.file->MakeMenu();
    out.errors = ::testing::internal::GetCapturedStderr();
    return out;
}

// A page file made of the given elements inside one page named "P".
inline Loaded LoadPage(std::string const& name, std::string const& body)
{
    return Load(WritePage(name, "<ZBGUI default=\"P\" >\n<ZBPAGE name=\"P\" >\n" + body +
                                    "\n</ZBPAGE>\n</ZBGUI>\n"));
}

} // namespace page_test
