#include "gui/XML.h"

#include <algorithm>

namespace XML
{
namespace
{

// Blanks as the classic locale's formatted extraction sees them.
bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EndsWith(const std::string& s, char c)
{
    return !s.empty() && s.back() == c;
}

// The reader's view of the stream: single non-blank characters and blank-separated tokens,
// plus a look-ahead of our own. A child element is recognised only after its "<" and first
// name character have been read; they go back here rather than into the stream, which may
// refuse a two-character putback (and could not restore blanks skipped between the two).
class Source
{
public:
    explicit Source(std::istream& in) : mIn(in) {}

    // Next character, skipping blanks first when asked; false at the end of the input.
    bool Next(char& c, bool skipBlanks = true)
    {
        while (!mPending.empty())
        {
            c = mPending.back();
            mPending.pop_back();
            if (!skipBlanks || !IsBlank(static_cast<unsigned char>(c)))
                return true;
        }
        for (;;)
        {
            const int ch = mIn.get();
            if (ch == Traits::eof())
                return false;
            c = Traits::to_char_type(ch);
            if (!skipBlanks || !IsBlank(ch))
                return true;
        }
    }

    // Skips blanks, then returns the run of non-blank characters; empty at the end of input.
    std::string Token()
    {
        std::string token;
        char c;
        if (!Next(c))
            return token;
        token += c;
        for (;;)
        {
            if (!mPending.empty())
            {
                if (IsBlank(static_cast<unsigned char>(mPending.back())))
                    break;
                token += mPending.back();
                mPending.pop_back();
            }
            else
            {
                const int ch = mIn.peek();
                if (ch == Traits::eof() || IsBlank(ch))
                    break;
                mIn.get();
                token += Traits::to_char_type(ch);
            }
            if (token.size() > MaxTokenLength)
                throw XML_FORMAT_ERROR("Token too long");
        }
        return token;
    }

    // Characters come back out in the reverse order of their putting back.
    void PutBack(char c) { mPending.push_back(c); }

    bool AtEnd() { return mPending.empty() && mIn.peek() == Traits::eof(); }

private:
    using Traits = std::istream::traits_type;

    std::istream& mIn;
    std::string mPending;
};

void AppendText(Element& element, char c)
{
    if (element.text.size() >= MaxTextLength)
        throw XML_FORMAT_ERROR("Text too long");
    element.text += c;
}

void ReadElement(Source& src, Element& element, int depth);

// After "<!": two dashes, then anything up to "-->".
void SkipComment(Source& src)
{
    char c;
    if (!src.Next(c) || c != '-')
        throw XML_FORMAT_ERROR("Malformed comment");
    if (!src.Next(c) || c != '-')
        throw XML_FORMAT_ERROR("Malformed comment");
    for (;;)
    {
        if (src.AtEnd())
            throw XML_FORMAT_ERROR("Unclosed comment");
        // A character that breaks "-", "-", ">" is dropped and the match starts over with
        // the one after it, so "--->" does not close but "-- >" does.
        if (!src.Next(c) || c != '-')
            continue;
        if (!src.Next(c) || c != '-')
            continue;
        if (!src.Next(c) || c != '>')
            continue;
        return;
    }
}

// Everything between the start tag and the end of the closing tag.
void ReadContent(Source& src, Element& element, int depth)
{
    if (src.AtEnd())
        throw XML_FORMAT_ERROR("Unclosed element");
    for (;;)
    {
        char c1, c2;
        if (!src.Next(c1) || !src.Next(c2))
            throw XML_FORMAT_ERROR("Unclosed element");
        if (c1 == '<' && c2 == '!')
        {
            SkipComment(src);
        }
        else if (c1 == '<' && c2 == '/')
        {
            // The name in the closing tag is not checked against the element's.
            char c;
            do
            {
                if (!src.Next(c, false))
                    throw XML_FORMAT_ERROR("Unclosed element");
            } while (c != '>');
            return;
        }
        else if (c1 == '<')
        {
            if (depth >= MaxDepth)
                throw XML_FORMAT_ERROR("Elements nested too deeply");
            src.PutBack(c2);
            src.PutBack(c1);
            // Read into a local so that a child that fails is not left in the tree.
            Element child;
            ReadElement(src, child, depth + 1);
            element.children.push_back(std::move(child));
        }
        else
        {
            AppendText(element, c1);
            if (c2 == '<')
                src.PutBack(c2);
            else
                AppendText(element, c2);
        }
    }
}

void ReadElement(Source& src, Element& element, int depth)
{
    element.text.clear();
    element.children.clear();
    element.attributes.clear();

    char c;
    if (!src.Next(c) || c != '<')
        throw XML_FORMAT_ERROR("Ivalid element opening");

    element.name = src.Token();
    if (EndsWith(element.name, '>'))
    {
        element.name.pop_back();
        // "<name/>": an empty element written without attributes.
        if (element.name.size() > 1 && EndsWith(element.name, '/'))
        {
            element.name.pop_back();
            return;
        }
        ReadContent(src, element, depth);
        return;
    }

    for (;;)
    {
        std::string t = src.Token();
        if (t.empty())
            throw XML_FORMAT_ERROR("Invalid element closing =0");
        if (t.size() == 1)
        {
            if (t[0] == '>')
                break;
            throw XML_FORMAT_ERROR("Invalid element closing <2" + t);
        }
        if (t[0] == '<' && t[1] == '/')
            return; // "<name a="1" </name>": ends here, without content

        bool closed = false;
        bool empty = false;
        if (EndsWith(t, '>'))
        {
            t.pop_back();
            closed = true;
            if (EndsWith(t, '/'))
            {
                t.pop_back();
                empty = true;
                if (t.empty())
                    return;
            }
        }

        // A quoted value with blanks in it arrives split over several tokens: join the
        // rest of it, blanks included, up to the closing quote.
        if (std::count(t.begin(), t.end(), '"') == 1)
        {
            char q;
            do
            {
                if (!src.Next(q, false))
                    throw XML_FORMAT_ERROR("Invalid element closing");
                t += q;
                if (t.size() > MaxTokenLength)
                    throw XML_FORMAT_ERROR("Token too long");
            } while (q != '"');
        }

        Attribute attribute;
        try
        {
            attribute.SetFromString(std::move(t));
        }
        catch (const NOT_ATTRIBUTE_STRING&)
        {
            throw XML_FORMAT_ERROR("Invalid attribute string found");
        }
        element.attributes.push_back(std::move(attribute));

        if (closed)
        {
            if (empty)
                return;
            break;
        }
    }
    ReadContent(src, element, depth);
}

} // namespace

void Attribute::SetFromString(std::string token)
{
    const std::size_t equals = token.find('=');
    if (equals == std::string::npos)
        throw NOT_ATTRIBUTE_STRING();
    // The character after "=" is the opening quote, whatever it really is.
    const std::size_t start = equals + 2;
    if (start >= token.size())
        throw NOT_ATTRIBUTE_STRING();
    const std::size_t close = token.find('"', start);
    if (close == std::string::npos)
        throw NOT_ATTRIBUTE_STRING();
    name = token.substr(0, equals);
    value = token.substr(start, close - start);
}

std::istream& operator>>(std::istream& in, Element& element)
{
    if (!in.good())
        throw STREAM_ERROR();
    Source src(in);
    ReadElement(src, element, 1);
    return in;
}

std::ostream& operator<<(std::ostream& out, const Attribute& attribute)
{
    return out << attribute.name << "=\"" << attribute.value << '"';
}

std::ostream& operator<<(std::ostream& out, const Element& element)
{
    out << '<' << element.name;
    for (const Attribute& attribute : element.attributes)
        out << ' ' << attribute;
    out << ">\n";
    if (!element.text.empty())
        out << element.text << '\n';
    for (const Element& child : element.children)
        out << child << '\n';
    return out << "</" << element.name << '>';
}

} // namespace XML
