// The page file reader: tree shapes, every error message, the limits and the writer.
#include "gui/XML.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>

namespace
{

// A compact picture of a tree: name[attr=value;...]'text'(child,child).
std::string Describe(const XML::Element& e)
{
    // Parts that are empty leave out their brackets, so a plain "a" states that there are no
    // attributes, no text and no children. An element a with x="1", the text hi and a child b
    // becomes a[x=1]'hi'(b).
    std::string out = e.name;
    if (!e.attributes.empty())
    {
        out += '[';
        bool first = true;
        for (const XML::Attribute& a : e.attributes)
        {
            out += (first ? "" : ";") + a.name + "=" + a.value;
            first = false;
        }
        out += ']';
    }
    if (!e.text.empty())
        out += "'" + e.text + "'";
    if (!e.children.empty())
    {
        out += '(';
        bool first = true;
        for (const XML::Element& c : e.children)
        {
            out += (first ? "" : ",") + Describe(c);
            first = false;
        }
        out += ')';
    }
    return out;
}

// Reads through istreambuf_iterator, which does not skip blanks, so "tail" and " tail" stay
// different and show exactly where the reader stopped.
std::string Rest(std::istream& in)
{
    in.clear();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The message of the XML_FORMAT_ERROR that reading `input` throws, or "" when none is.
std::string FormatError(std::istream& in, XML::Element& e)
{
    // Only XML_FORMAT_ERROR is turned into a string; a STREAM_ERROR passes through and fails the
    // test that did not expect it. The element keeps what was read up to the failure, and the
    // caller may look at it.
    try
    {
        in >> e;
    }
    catch (const XML::XML_FORMAT_ERROR& error)
    {
        return error.message;
    }
    return "";
}

std::string FormatError(const std::string& input)
{
    std::istringstream in(input);
    XML::Element e;
    return FormatError(in, e);
}

// PORCHLARK_TEST_DATA has to be defined by the build as a string holding the test data folder.
std::string Fixture(const std::string& name)
{
    return std::string(PORCHLARK_TEST_DATA) + "/gui/fixtures/xml/" + name;
}

// Hands out one character at a time and refuses every putback, as some streams do at the
// edge of their buffer.
class NoPutbackBuf : public std::streambuf
{
public:
    explicit NoPutbackBuf(std::string data) : mData(std::move(data)) {}

protected:
    // Each refill puts the next character at the very start of a one-character buffer. Nothing
    // earlier stands before it, so a step back after looking ahead falls to the default pbackfail,
    // which refuses.
    int_type underflow() override
    {
        if (mPos >= mData.size())
            return traits_type::eof();
        mCh = mData[mPos++];
        setg(&mCh, &mCh, &mCh + 1);
        // to_int_type keeps a byte of 255 from being taken for the end of the input.
        return traits_type::to_int_type(mCh);
    }

private:
    std::string mData;
    std::size_t mPos = 0;
    char mCh = 0;
};

// One input that reads without error; tree is written in the notation of Describe.
struct ShapeCase
{
    const char* what;
    const char* input;
    const char* tree;
    const char* rest; // what the read leaves in the stream
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(ShapeCase const& c, std::ostream* out)
{
    *out << c.what;
}

// The inputs ending in "tail" pin down where a read stops: right after the closing bracket, with
// the following blank left in the stream. A closing tag ends the open element whatever name it
// carries, and text is joined without its blanks, so "one  two\nthree" becomes onetwothree. A
// comment may close with a blank before its bracket, while three dashes inside it do not end it.
const ShapeCase kShapes[] = {
    {"quoted value with blanks", "<a title=\"one two three\" />", "a[title=one two three]", ""},
    {"/> on the last attribute", "<a x=\"1\"/> tail", "a[x=1]", " tail"},
    {"/> standing alone", "<a x=\"1\" /> tail", "a[x=1]", " tail"},
    {"> standing alone", "<a x=\"1\" > </a>", "a[x=1]", ""},
    {"> on the last attribute", "<a x=\"1\" y=\"2\"> </a>", "a[x=1;y=2]", ""},
    {"no attributes", "<a> <b x=\"1\"/> </a>", "a(b[x=1])", ""},
    {"no attributes, empty", "<a/> tail", "a", " tail"},
    {"duplicates kept in order", "<a x=\"1\" x=\"2\"/>", "a[x=1;x=2]", ""},
    {"text after the closing quote ignored", "<a x=\"1\"junk />", "a[x=1]", ""},
    {"closing tag ends the start tag", "<a x=\"1\" </a> tail", "a[x=1]", " tail"},
    {"closing tag of another name", "<a> </b>tail", "a", "tail"},
    {"text loses its blanks", "<a> one  two\nthree </a>", "a'onetwothree'", ""},
    {"odd text before closing tag", "<a> abc</a>", "a'abc'", ""},
    {"odd text before a child", "<a> abc<b> </b>de</a>", "a'abcde'(b)", ""},
    {"comment between children", "<a> <b> </b> <!-- one - two --- three -- > <c> </c> </a>",
     "a(b,c)", ""},
    {"comment with spread opening", "<a> <! - - x --> </a>", "a", ""},
    {"nested", "<a> <b> <c z=\"3\"/> </b> <d> </d> </a>", "a(b(c[z=3]),d)", ""},
    {"blank between < and the name", "<a> < b> </b> </a>", "a(b)", ""},
    {"declaration read as an element", "<?xml version=\"1.0\"?> </x>", "?xml[version=1.0]", ""},
};

class XmlShapes : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(XmlShapes, ReadsTreeAndStopsAfterIt)
{
    const ShapeCase& c = GetParam();
    std::istringstream in(c.input);
    XML::Element e;
    // Asserted, as after a failed read the tree and the rest of the stream would only add
    // misleading failures.
    ASSERT_NO_THROW(in >> e) << c.what;
    EXPECT_EQ(Describe(e), c.tree) << c.what;
    EXPECT_EQ(Rest(in), c.rest) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Reader, XmlShapes, testing::ValuesIn(kShapes));

struct ErrorCase
{
    const char* what;
    const char* input;
    // Compared character for character, so a change of wording in the reader has to be made here
    // too.
    const char* message;
};

void PrintTo(ErrorCase const& c, std::ostream* out)
{
    *out << c.what;
}

// The same fault can give different messages depending on where the input ends: inside a start tag
// it is an element closing error, after the start tag an unclosed element. In the same way, a
// comment without its two opening dashes is malformed, while one that opened properly and does not
// end is unclosed. Blanks around the equals sign are refused, because the name, the sign and the
// quoted value must form one piece.
const ErrorCase kErrors[] = {
    {"empty input", "", "Ivalid element opening"},
    {"blanks only", "  \n ", "Ivalid element opening"},
    {"no < first", "hello <a/>", "Ivalid element opening"},
    {"ends inside start tag", "<a x=\"1\"", "Invalid element closing =0"},
    {"ends after <", "<", "Invalid element closing =0"},
    {"lone /", "<a x=\"1\" / >", "Invalid element closing <2/"},
    {"lone letter", "<a x = \"1\">", "Invalid element closing <2x"},
    {"ends inside quoted value", "<a x=\"one two", "Invalid element closing"},
    {"blanks around =", "<a align = \"1\">", "Invalid attribute string found"},
    {"no value", "<a x=> </a>", "Invalid attribute string found"},
    {"unquoted value", "<a x=1> </a>", "Invalid attribute string found"},
    {"bare word", "<a x=\"1\" word> </a>", "Invalid attribute string found"},
    {"ends after start tag", "<a>", "Unclosed element"},
    {"ends after blank", "<a> ", "Unclosed element"},
    {"ends after one character of text", "<a> x", "Unclosed element"},
    {"ends after a child", "<a>\n<b>\n</b>", "Unclosed element"},
    {"ends inside closing tag", "<a> </a", "Unclosed element"},
    {"failure inside a child", "<a> <b x=1> </b> </a>", "Invalid attribute string found"},
    {"<! without dashes", "<a> <!x --> </a>", "Malformed comment"},
    {"<! with one dash", "<a> <!-x--> </a>", "Malformed comment"},
    {"ends after <!", "<a> <!", "Malformed comment"},
    {"comment never closed", "<a> <!-- never closed", "Unclosed comment"},
    {"comment never closed, blanks", "<a> <!-- x  \n ", "Unclosed comment"},
    {"three dashes do not close", "<a> <!-- x ---> </a>", "Unclosed comment"},
};

class XmlErrors : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(XmlErrors, ThrowsFormatErrorWithMessage)
{
    const ErrorCase& c = GetParam();
    // Cases that read without an error would give an empty string here, which none of the listed
    // messages is.
    EXPECT_EQ(FormatError(c.input), c.message) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Reader, XmlErrors, testing::ValuesIn(kErrors));

TEST(XmlReader, ReadsPageFile)
{
    std::ifstream in(Fixture("page.xml"));
    ASSERT_TRUE(in.is_open());
    XML::Element root;
    in >> root;
    // Attribute values keep their blanks, as in "Front end", while the element text on the Credits
    // page has lost them all.
    EXPECT_EQ(Describe(root), "ZBGUI[name=Front end;default=Main]("
                              "ZBPAGE[name=Main]("
                              "ZBVBOX[name=main - buttons vbox;align=center;spacing=0.02]("
                              "ZBPUSHBUTTON[name=main - quit pb;text=Quit@64#255,255,255],"
                              "ZBLABEL[name=main - title lbl;text=Porchlark]),"
                              "ZBLISTBOX[name=profsel - profiles lb;choicesAtOnce=5;wrap=true]("
                              "OPTION[text=First choice],OPTION[text=Second])),"
                              "ZBPAGE[name=Credits]'MadebythePorchlarkteam')");
}

TEST(XmlReader, SameTreeFromStreamThatRefusesPutback)
{
    std::ifstream file(Fixture("page.xml"));
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The expected tree comes from the same text read through an ordinary stream, so a difference
    // can only come from the refused putback.
    std::istringstream plain(text);
    XML::Element expected;
    plain >> expected;

    NoPutbackBuf buf(text);
    std::istream in(&buf);
    XML::Element e;
    ASSERT_NO_THROW(in >> e);
    EXPECT_EQ(Describe(e), Describe(expected));
}

TEST(XmlReader, BrokenFixtureFiles)
{
    // At the top level the reader takes whatever stands first as the root. An XML declaration
    // becomes an element that is not closed, with the real root as its child, and a leading
    // comment becomes an element named "!--" whose next word is no attribute.
    const struct
    {
        const char* file;
        const char* message;
        const char* tree; // what the root holds when the read stops
    } cases[] = {
        {"declaration.xml", "Unclosed element", "?xml[version=1.0](ZBGUI[name=Front end])"},
        {"truncated.xml", "Unclosed element", "ZBGUI[name=Front end]"},
        {"comment_first.xml", "Invalid attribute string found", "!--"},
    };
    for (const auto& c : cases)
    {
        std::ifstream in(Fixture(c.file));
        ASSERT_TRUE(in.is_open()) << c.file;
        XML::Element root;
        // The tree is checked after the error as well: what was complete before the failure stays
        // in the root.
        EXPECT_EQ(FormatError(in, root), c.message) << c.file;
        EXPECT_EQ(Describe(root), c.tree) << c.file;
    }
}

// The two error types answer different questions: STREAM_ERROR means the stream was not good
// before the read began, a format error that the text was wrong. A fresh stream over an empty
// string is still good, which is why the empty input in kErrors gives a format error.
TEST(XmlReader, StreamErrorOnlyWhenStreamIsNotGood)
{
    std::istringstream in("<a x=\"1\"/> <b x=\"2\"/>");
    XML::Element a, b, c;
    in >> a >> b;
    EXPECT_EQ(Describe(a), "a[x=1]");
    EXPECT_EQ(Describe(b), "b[x=2]");
    EXPECT_THROW(in >> c, XML::STREAM_ERROR); // the last token ran into the end

    std::istringstream failed("<a x=\"1\"/>");
    // The text is well formed; only the state of the stream makes this read fail.
    failed.setstate(std::ios::failbit);
    EXPECT_THROW(failed >> c, XML::STREAM_ERROR);
}

TEST(XmlReader, ElementIsEmptiedFirstAndFailedChildIsNotKept)
{
    XML::Element e;
    // Leftovers from an earlier use: neither the old text nor the old child may show up in the
    // result.
    e.text = "old";
    e.children.emplace_back();
    std::istringstream ok("<c x=\"1\"/>");
    ok >> e;
    EXPECT_EQ(Describe(e), "c[x=1]");

    // b is complete and is kept with its child c. d is still open when the input ends, so the
    // error leaves it out, while the root keeps its attribute.
    std::istringstream bad("<a x=\"1\"> <b> <c/> </b> <d> oops");
    EXPECT_EQ(FormatError(bad, e), "Unclosed element");
    EXPECT_EQ(Describe(e), "a[x=1](b(c))");
}

// Depth 2 gives "<e> <e> </e> </e> ", with a blank after each tag to keep the tokens apart.
std::string Nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<e> ";
    for (int i = 0; i < depth; ++i)
        s += "</e> ";
    return s;
}

// Each limit is tried with the largest input that passes and with one step more. The opening
// bracket counts towards a token, so a name may have MaxTokenLength - 1 characters. A value with
// blanks is measured after joining: v="x, the blank, the y's and the closing quote are 4 + 1 +
// (max - 6) + 1 = max characters. The blanks around the long text do not count.
TEST(XmlReader, LimitsHoldAtTheirEdge)
{
    const std::size_t maxToken = XML::MaxTokenLength;
    const std::size_t maxText = XML::MaxTextLength;
    const struct
    {
        const char* what;
        std::string input;
        const char* message;
    } cases[] = {
        {"deepest nesting", Nested(XML::MaxDepth), ""},
        {"one level deeper", Nested(XML::MaxDepth + 1), "Elements nested too deeply"},
        {"longest token", "<" + std::string(maxToken - 1, 'n') + "> </n>", ""},
        {"token one longer", "<" + std::string(maxToken, 'n') + "> </n>", "Token too long"},
        {"longest joined value", "<a v=\"x " + std::string(maxToken - 6, 'y') + "\"/>", ""},
        {"joined value one longer", "<a v=\"x " + std::string(maxToken - 5, 'y') + "\"/>",
         "Token too long"},
        {"longest text", "<a> " + std::string(maxText, 't') + " </a>", ""},
        {"text one longer", "<a> " + std::string(maxText + 1, 't') + " </a>", "Text too long"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatError(c.input), c.message) << c.what;
}

TEST(XmlAttribute, SetFromString)
{
    // The name runs up to the first equals sign, one opening character of any kind is skipped, and
    // the value ends at the next double quote; what follows is dropped. So a="b"="c" gives a and
    // b. Without an equals sign, or without a closing quote after the opening character, the
    // string is refused, while an empty name or value is accepted.
    const struct
    {
        const char* token;
        bool ok;
        const char* name;
        const char* value;
    } cases[] = {
        {"a=\"b\"", true, "a", "b"},
        {"title=\"one two\"", true, "title", "one two"},
        {"a=\"\"", true, "a", ""},
        {"a='b\"", true, "a", "b"}, // any character opens the value
        {"x=\"1\"junk", true, "x", "1"},
        {"=\"v\"", true, "", "v"},
        {"a=\"b\"=\"c\"", true, "a", "b"},
        {"ab", false, "", ""},
        {"a=", false, "", ""},
        {"a=\"", false, "", ""},
        {"a=b", false, "", ""},
        {"a=\"b", false, "", ""},
    };
    for (const auto& c : cases)
    {
        // Filled beforehand, so that the refused strings can be shown to leave both name and value
        // untouched.
        XML::Attribute a{"keep", "this"};
        if (c.ok)
        {
            ASSERT_NO_THROW(a.SetFromString(c.token)) << c.token;
            EXPECT_EQ(a.name, c.name) << c.token;
            EXPECT_EQ(a.value, c.value) << c.token;
        }
        else
        {
            EXPECT_THROW(a.SetFromString(c.token), XML::NOT_ATTRIBUTE_STRING) << c.token;
            EXPECT_EQ(a.name, "keep") << c.token;
            EXPECT_EQ(a.value, "this") << c.token;
        }
    }
}

TEST(XmlWriter, WritesTreeThatReadsBack)
{
    XML::Element root;
    root.name = "a";
    root.attributes.push_back({"x", "1"});
    root.attributes.push_back({"y", "two words"});
    // The text has no blanks, because the reader would drop them and the tree would not come back
    // the same.
    root.text = "abc";
    root.children.emplace_back();
    root.children.back().name = "b";

    std::ostringstream out;
    out << root;
    // Text comes before the children, each on its own line, and an element with no content still
    // gets a separate closing tag. The added line breaks do no harm on reading, as blanks in text
    // are dropped.
    EXPECT_EQ(out.str(), "<a x=\"1\" y=\"two words\">\nabc\n<b>\n</b>\n</a>");

    std::istringstream in(out.str());
    XML::Element back;
    in >> back;
    EXPECT_EQ(Describe(back), Describe(root));
}

} // namespace
