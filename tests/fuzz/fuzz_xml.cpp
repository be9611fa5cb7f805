// Feeds arbitrary bytes to the page file reader. Malformed input must end in one of the
// reader's own exceptions; a tree that does come out is written back to exercise the writer.
#include "gui/XML.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    // Page files hold one root, but keep reading to cover what a read leaves behind.
    for (int i = 0; i < 4; ++i)
    {
        XML::Element root;
        try
        {
            in >> root;
        }
        catch (const XML::STREAM_ERROR&)
        {
            break;
        }
        catch (const XML::XML_FORMAT_ERROR&)
        {
            break;
        }
        std::ostringstream out;
        out << root;
    }

    XML::Attribute attribute;
    try
    {
        attribute.SetFromString(bytes);
    }
    catch (const XML::NOT_ATTRIBUTE_STRING&)
    {
    }
    return 0;
}
