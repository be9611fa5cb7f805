// FuzzSupport::InputFile: one file of this process's own that the targets
// whose readers take a path write every input into. The file is made once,
// in memory (/dev/shm) where the machine has it, and each input is written
// over the last in place and cut to its size: truncating and closing a file
// on disk for every input made the file system flush it each time, which
// cost more than most inputs. The file goes when the program ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport
{

class InputFile
{
public:
    // `stem` names the target and `suffix` ends the name; the process id
    // keeps parallel jobs apart.
    explicit InputFile(std::string const& stem, std::string const& suffix = "")
    {
        struct stat info;
        std::string const folder =
            stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0
                ? "/dev/shm/"
                : "/tmp/";
        m_path = folder + stem + "-" + std::to_string(getpid()) + suffix;
        m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (m_fd < 0)
        {
            std::perror(m_path.c_str());
            std::abort();
        }
    }
    ~InputFile()
    {
        close(m_fd);
        unlink(m_path.c_str());
    }
    InputFile(InputFile const&) = delete;
    InputFile& operator=(InputFile const&) = delete;

    // Makes the file hold exactly these bytes.
    void Write(std::uint8_t const* data, std::size_t size) const
    {
        std::size_t done = 0;
        while (done < size)
        {
            ssize_t const wrote = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (wrote <= 0)
            {
                std::perror(m_path.c_str());
                std::abort();
            }
            done += static_cast<std::size_t>(wrote);
        }
        if (ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        {
            std::perror(m_path.c_str());
            std::abort();
        }
    }

    std::string const& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace FuzzSupport
