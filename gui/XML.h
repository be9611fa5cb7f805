// The small XML reader behind the GUI page files.
//
// `operator>>` reads one element, with its attributes, its text and all of its descendants,
// from a stream. It is not a general XML parser: it knows start tags with double-quoted
// attributes, empty-element tags, closing tags, comments, text and nested elements, all
// split on whitespace the way formatted stream extraction splits them; nothing else
// (no declarations, processing instructions, CDATA or entities).
//
// Contract for callers:
//  - On success the stream stands right after the element's last character (the ">" of its
//    closing tag or of its empty-element tag); whatever follows is left unread.
//  - Failure is reported only by throwing: `STREAM_ERROR` when the stream is not good when
//    the read starts, `XML_FORMAT_ERROR` (with a message) for any malformed input. The
//    element then holds what was read so far.
//  - Element text is kept without any of its whitespace: "a b c" is stored as "abc".
//  - Any input is safe: tokens, quoted values and element text are limited to
//    `MaxTokenLength` / `MaxTextLength` characters and elements nest at most `MaxDepth`
//    deep; beyond that the read fails with `XML_FORMAT_ERROR`.
//
// The writer (`operator<<`) prints a tree in the same shape; the game itself never uses it.
#pragma once

#include <cstddef>
#include <exception>
#include <istream>
#include <list>
#include <ostream>
#include <string>
#include <utility>

namespace XML
{

// Thrown when a read starts on a stream that is at its end or has failed.
class STREAM_ERROR : public std::exception
{
};

// Thrown for text that breaks the page file grammar; `message` says what was wrong.
class XML_FORMAT_ERROR : public std::exception
{
public:
    explicit XML_FORMAT_ERROR(std::string text) : message(std::move(text)) {}

    std::string message;
};

// Thrown by `Attribute::SetFromString` for a token that is not name="value".
class NOT_ATTRIBUTE_STRING : public std::exception
{
};

struct Attribute
{
    std::string name;
    std::string value;

    // Parses a token written as name, "=", a quote, the value and a closing double quote.
    // The character after "=" is taken as the opening quote whatever it is, and anything
    // after the closing quote is ignored. On failure throws NOT_ATTRIBUTE_STRING and leaves
    // the attribute as it was.
    void SetFromString(std::string token);
};

struct Element
{
    std::string name;
    std::list<Attribute> attributes; // file order, duplicates kept
    std::string text;                // non-blank characters of the content only
    std::list<Element> children;     // file order
};

// Limits that keep a hostile or broken file from exhausting memory or the stack.
constexpr std::size_t MaxTokenLength = 64 * 1024;
constexpr std::size_t MaxTextLength = 64 * 1024;
constexpr int MaxDepth = 64; // the element passed to operator>> is at depth 1

std::istream& operator>>(std::istream& in, Element& element);

std::ostream& operator<<(std::ostream& out, const Element& element);
std::ostream& operator<<(std::ostream& out, const Attribute& attribute);

} // namespace XML
