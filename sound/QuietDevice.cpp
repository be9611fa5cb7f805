/*
 * Opens the default OpenAL device with the standard error descriptor pointed at a temporary file,
 * then restores it and replays the held text only on success.
 */
#include "sound/QuietDevice.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Sound
{

ALCdevice* OpenDeviceQuietly()
{
    std::fflush(stderr);
    FILE* const held = std::tmpfile();
    int const saved = held ? ::dup(STDERR_FILENO) : -1;
    if (saved == -1 || ::dup2(::fileno(held), STDERR_FILENO) == -1)
    {
        // Nowhere to hold it: the libraries speak as they would.
        if (saved != -1)
            ::close(saved);
        if (held)
            std::fclose(held);
        return alcOpenDevice(nullptr);
    }
    ALCdevice* const device = alcOpenDevice(nullptr);
    // Flushed before the descriptor is restored, so text still buffered lands in the held file.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    if (device)
    {
        // The duplicated descriptor shares its file position with held, which now stands after the
        // written text.
        std::rewind(held);
        char chunk[512];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, held)) > 0)
            std::fwrite(chunk, 1, n, stderr);
    }
    std::fclose(held);
    return device;
}

} // namespace Sound
