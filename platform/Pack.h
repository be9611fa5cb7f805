// The one byte layout of numbers and strings on the wire and in the profile
// file: every integer and float most significant byte first, a float as its
// IEEE-754 bit pattern, a string as a 4-byte length and then its bytes.
// No tags, no padding.
//
// Pack writes through an output iterator (over a byte vector it overwrites,
// so size the vector first) and returns the iterator past the value.
// Unpack(in, out) reads one value back and does not know where its input
// ends: use it only where the bytes are known to be there. Data from a peer
// or a file goes through Unpack(in, end, out), which checks the bytes left
// before every field and throws utility::UnpackError instead of reading past
// the end; the target is then left as it was.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace utility
{

struct UnpackError : std::runtime_error
{
    UnpackError() : std::runtime_error("packed value runs past the end of its data") {}
};

template <typename OutputIterator>
OutputIterator copy_n(char const* source, unsigned long count, OutputIterator out)
{
    for (unsigned long i = 0; i < count; ++i)
    {
        *out = source[i];
        ++out;
    }
    return out;
}

namespace detail
{
template <typename T> struct is_packable_number
{
    static constexpr bool value =
        std::is_same<T, int>::value || std::is_same<T, unsigned int>::value ||
        std::is_same<T, short>::value || std::is_same<T, unsigned short>::value ||
        std::is_same<T, char>::value || std::is_same<T, unsigned char>::value ||
        std::is_same<T, signed char>::value || std::is_same<T, float>::value;
};

// The value's bytes, most significant first, whatever the machine's order.
template <typename T> void to_big_endian(T value, char (&bytes)[sizeof(T)])
{
    typedef std::conditional_t<sizeof(T) == 4, std::uint32_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>
        U;
    U bits;
    std::memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * (sizeof(T) - 1 - i))) & 0xFF);
}

template <typename T> T from_big_endian(unsigned char const (&bytes)[sizeof(T)])
{
    typedef std::conditional_t<sizeof(T) == 4, std::uint32_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>
        U;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<U>((bits << 8) | bytes[i]);
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

// Reads n bytes, refusing to pass `end` when one is given.
template <typename InputIterator>
InputIterator read_bytes(InputIterator in, InputIterator const* end, unsigned char* bytes,
                         std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        if (end && in == *end)
            throw UnpackError();
        bytes[i] = static_cast<unsigned char>(*in);
        ++in;
    }
    return in;
}

template <typename InputIterator>
std::size_t bytes_left(InputIterator in, InputIterator end, std::random_access_iterator_tag)
{
    return end - in < 0 ? 0 : static_cast<std::size_t>(end - in);
}

template <typename InputIterator>
std::size_t bytes_left(InputIterator, InputIterator, std::input_iterator_tag)
{
    return static_cast<std::size_t>(-1); // unknown: checked byte by byte
}

template <typename InputIterator, typename T>
InputIterator unpack_number(InputIterator in, InputIterator const* end, T* out)
{
    unsigned char bytes[sizeof(T)];
    in = read_bytes(in, end, bytes, sizeof(T));
    if (out)
        *out = from_big_endian<T>(bytes);
    return in;
}

template <typename InputIterator>
InputIterator unpack_string(InputIterator in, InputIterator const* end, std::string* out)
{
    unsigned int length = 0;
    in = unpack_number(in, end, &length);
    if (end)
    {
        typedef typename std::iterator_traits<InputIterator>::iterator_category category;
        if (length > bytes_left(in, *end, category()))
            throw UnpackError();
        // Over a stream the bytes left are unknown: grow as the bytes arrive,
        // so a damaged length costs no more memory than the data holds.
        std::string text;
        for (unsigned int i = 0; i < length; ++i)
        {
            if (in == *end)
                throw UnpackError();
            if (out)
                text.push_back(static_cast<char>(*in));
            ++in;
        }
        if (out)
            out->swap(text);
        return in;
    }
    if (out)
    {
        out->clear();
        out->resize(length);
        for (unsigned int i = 0; i < length; ++i)
        {
            (*out)[i] = static_cast<char>(*in);
            ++in;
        }
    }
    else
    {
        for (unsigned int i = 0; i < length; ++i)
            ++in;
    }
    return in;
}
} // namespace detail

template <typename OutputIterator, typename T,
          typename = std::enable_if_t<detail::is_packable_number<T>::value>>
OutputIterator Pack(OutputIterator out, T value)
{
    char bytes[sizeof(T)];
    detail::to_big_endian(value, bytes);
    return copy_n(bytes, sizeof(T), out);
}

template <typename OutputIterator> OutputIterator Pack(OutputIterator out, std::string const& value)
{
    out = Pack(out, static_cast<unsigned int>(value.size()));
    for (char c : value)
        out = Pack(out, c);
    return out;
}

template <typename InputIterator, typename T,
          typename = std::enable_if_t<detail::is_packable_number<T>::value>>
InputIterator Unpack(InputIterator in, T* out)
{
    return detail::unpack_number(in, static_cast<InputIterator const*>(nullptr), out);
}

template <typename InputIterator> InputIterator Unpack(InputIterator in, std::string* out)
{
    return detail::unpack_string(in, static_cast<InputIterator const*>(nullptr), out);
}

// Bounded forms: never read at or past `end`; throw UnpackError when the
// value (for a string, its length field or its bytes) does not fit.
template <typename InputIterator, typename T,
          typename = std::enable_if_t<detail::is_packable_number<T>::value>>
InputIterator Unpack(InputIterator in, InputIterator end, T* out)
{
    return detail::unpack_number(in, &end, out);
}

template <typename InputIterator>
InputIterator Unpack(InputIterator in, InputIterator end, std::string* out)
{
    return detail::unpack_string(in, &end, out);
}

} // namespace utility

// Decimal text of a number, as a default-formatted stream writes it.
template <typename T> std::string ToString(T value)
{
    std::ostringstream os;
    if (std::is_same<T, float>::value)
        os << static_cast<double>(value);
    else
        os << value;
    return os.str();
}
