// Feeds arbitrary bytes to the animation file reader: the "MOTIONS" header,
// bone tracks and key frames. Reading must end with the stream's flags,
// never a crash, a hang or an allocation the text does not pay for.
#include "graphics/mesh/OpenGLAnimation.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Render::OpenGLAnimation animation;
    in >> animation;
    return 0;
}
