#include "xml/XmlFile.h"

#include "tests/support/EncodedText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct DepthCase {
    const char* text;
    TiXmlEncoding encoding;
    size_t depth;
};

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// How deep the parser's elements went: it keeps what it read before an error.
size_t BuiltDepth(const TiXmlNode& document) {
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlElement*, size_t>> pending;
    for (const TiXmlElement* e = document.FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        pending.emplace_back(e, 1);
    while (!pending.empty()) {
        auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const TiXmlElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
            pending.emplace_back(e, depth + 1);
    }
    return deepest;
}

}  // namespace

// The bound guards the parser's recursion, so it must split the text as the
// parser does: closing tags inside CDATA, an unknown node or a value the
// parser reads on past a quote must not count.
TEST(XmlFileTest, NestingBoundIsTheDepthTheParserReaches) {
    const TiXmlEncoding utf8 = TIXML_ENCODING_UTF8, unknown = TIXML_ENCODING_UNKNOWN;
    const DepthCase cases[] = {
        {"", utf8, 0},
        {"<?xml version=\"1.0\" ?><root/>", utf8, 1},
        {"<root><a><b/></a><c></c></root>", utf8, 3},
        {"<a b=\"/>\"><c x = '>'><d>", utf8, 3},
        {"<a b=x/y><c>", utf8, 1},
        {"<a b=\"never closed", utf8, 1},
        {"<!-- <a><a> --><a>", utf8, 1},
        {"</a></a><a><a>", utf8, 2},
        {"<r><a><![CDATA[></x></x>]]><a><a>", utf8, 4},
        {"<r><1 a=\"><a><a>\"/><a></a></r>", utf8, 4},
        {"<r><?xml version=\"></x></x>\"?><a><a>", utf8, 3},
        // A UTF-8 lead byte takes the quote after it into the value.
        {"<r><a b=\"\xC3\"></x></x>\"><a>", utf8, 3},
        {"<r><a b=\"\xC3\"></x></x>\"><a>", unknown, 2},
        {"\xEF\xBB\xBF<r><a b=\"\xC3\"></x></x>\"><a>", unknown, 3},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a b=\"\xC3\"></x></x>\"><a>", unknown, 3},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a b=\"\xC3\"></x></x>\"><a>", unknown, 2},
        {"<r>\xC3</x>text<a>", utf8, 2},
        {"<r>&#60;/r>&lt;/r><a></a></r>", utf8, 2},
    };
    for (const DepthCase& c : cases) {
        TiXmlDocument document;
        document.Parse(c.text, nullptr, c.encoding);
        EXPECT_EQ(BuiltDepth(document), c.depth) << c.text;
        EXPECT_EQ(XmlNestingBound(c.text, c.encoding), c.depth) << c.text;
    }
}

// Inputs that once took the parser's recursion past the stack: nesting it
// reaches through CDATA, unknown nodes and values is refused like any other.
TEST(XmlFileTest, NestingHiddenInsideOtherNodesIsRefused) {
    const std::string texts[] = {
        "<root>" + Repeated(Repeated("<a>", 200) + "<![CDATA[>" + Repeated("</x>", 201) + "]]>", 2000),
        "<font><1 a=\">" + Repeated("<a>", 1000000) + "\"/>",
        "<root>" + Repeated("<a b=\"\xC3\"></x></x>\">", 1000),
    };
    for (const std::string& text : texts) {
        TiXmlDocument document;
        std::string why;
        EXPECT_FALSE(ParseXmlText(document, text, TIXML_ENCODING_UTF8, why)) << text.substr(0, 40);
        EXPECT_EQ(why, "elements nested deeper than 256 levels");
    }
    const std::string deepest = Repeated("<a>", 256) + Repeated("</a>", 256);
    TiXmlDocument document;
    std::string why;
    EXPECT_TRUE(ParseXmlText(document, deepest, TIXML_ENCODING_UNKNOWN, why)) << why;
    EXPECT_FALSE(ParseXmlText(document, "<b>" + deepest + "</b>", TIXML_ENCODING_UNKNOWN, why));
}

// A text cut inside a UTF-8 sequence: the parser steps over the sequence by
// its lead byte, past the zero ending the text; what lies after must not count.
TEST(XmlFileTest, ParseStopsAtTheEndOfATextCutInsideASequence) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
    const std::string cuts[] = {"<root>\xC3", "<root>\n  \xE0", "<root>\xF0", "<root a=\"\xDD"};
    for (const std::string& cut : cuts) {
        for (TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_ENCODING_UNKNOWN}) {
            const std::string text = (encoding == TIXML_ENCODING_UNKNOWN ? declaration : "") + cut;
            // Past the zero, a closing tag the parser would accept.
            TiXmlDocument document;
            std::string why;
            EXPECT_FALSE(ParseXmlText(document, text + std::string(1, '\0') + "   \"></root>", encoding, why)) << text;
            EXPECT_FALSE(why.empty());
        }
    }
    TiXmlDocument document;
    std::string why;
    EXPECT_TRUE(ParseXmlText(document, "<root a=\"\xC3\xA9\">\xE2\x82\xAC</root>", TIXML_ENCODING_UTF8, why)) << why;
    EXPECT_STREQ(document.RootElement()->GetText(), "\xE2\x82\xAC");
}

// Opening a FIFO that nothing writes to waits for a writer: the load runs in
// a child, and the alarm only ends one that hangs.
TEST(XmlFileTest, AFifoIsRefusedAtOnce) {
    TempFolder temp;
    ASSERT_EQ(mkfifo((temp / "config.conf").c_str(), 0644), 0);
    ASSERT_EQ(symlink((temp / "config.conf").c_str(), (temp / "link.conf").c_str()), 0);
    for (const std::string& path : {temp / "config.conf", temp / "link.conf"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);
            TiXmlDocument document;
            std::string why;
            const XmlLoadResult result = LoadXmlFile(document, path, why);
            _exit(result == XmlLoadResult::Failed && why == "not a regular file" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << path << ": the load waited for a writer";
        EXPECT_EQ(WEXITSTATUS(status), 0) << path << ": not refused as a FIFO";
    }
}

namespace {

struct EncodingCase {
    const char* name;
    std::string file;
    const char* expected;  // the root's "a" and text in UTF-8; null: the load fails
    const char* why;
};

// Lines end in CR LF, read as LF.
const std::u16string kUtf16Text = u"<r a=\"Caf\u00e9 \u20ac \U0001F600\r\n\">x</r>";
const char* const kUtf8Text = "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n|x";

std::string Utf16(ByteOrder order, bool withMark, const std::u16string& text = kUtf16Text) {
    return Encoded(text, order, withMark);
}

std::string LoadedText(const std::string& path, std::string& why) {
    TiXmlDocument document;
    if (LoadXmlFile(document, path, why) != XmlLoadResult::Loaded) return "(failed)";
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || root->Attribute("a") == nullptr) return "(no a)";
    return std::string(root->Attribute("a")) + "|" + (root->GetText() != nullptr ? root->GetText() : "");
}

}  // namespace

// A file is read in the encoding its mark or its declaration names, as
// editors save it; one whose bytes are not valid in it, or whose encoding is
// not known, fails rather than lose the characters that could not be read.
TEST(XmlFileTest, ReadsAFileInTheEncodingItMarksOrDeclares) {
    const EncodingCase cases[] = {
        {"UTF-8 undeclared", "<r a=\"Caf\xc3\xa9\">x</r>", "Caf\xc3\xa9|x", ""},
        {"a UTF-8 mark outranks the declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"Caf\xc3\xa9\">x</r>", "Caf\xc3\xa9|x", ""},
        {"ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r a=\"Caf\xe9 \xdc"
         "ber\">x</r>",
         "Caf\xc3\xa9 \xc3\x9c"
         "ber|x",
         ""},
        {"windows-1252, single quotes",
         "  <?XML version='1.0' encoding = 'windows-1252' ?><r a=\"\x80 \x93q\x94\">x</r>",
         "\xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d|x", ""},
        {"UTF-16LE with a mark", Utf16(ByteOrder::kLittleEndian, true), kUtf8Text, ""},
        {"UTF-16BE with a mark", Utf16(ByteOrder::kBigEndian, true), kUtf8Text, ""},
        {"UTF-16LE declared without a mark",
         Utf16(ByteOrder::kLittleEndian, false, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + kUtf16Text), kUtf8Text,
         ""},
        {"UTF-32BE with a mark",
         Encoded(std::u32string(U"<r a=\"\u00e9\U0001F600\">x</r>"), ByteOrder::kBigEndian, true),
         "\xc3\xa9\xf0\x9f\x98\x80|x", ""},
        {"a Latin-1 byte in UTF-8", "<r a=\"Caf\xe9\">x</r>", nullptr, "its bytes are not valid UTF-8 (at offset 9)"},
        {"an overlong form", "<r a=\"\xc0\xaf\"/>", nullptr, "its bytes are not valid UTF-8 (at offset 6)"},
        {"a surrogate in UTF-8", "<r a=\"\xed\xa0\x80\"/>", nullptr, "its bytes are not valid UTF-8 (at offset 6)"},
        {"past U+10FFFF", "<r a=\"\xf4\x90\x80\x80\"/>", nullptr, "its bytes are not valid UTF-8 (at offset 6)"},
        {"a byte windows-1252 leaves out", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x81\"/>", nullptr,
         "its bytes are not valid windows-1252 (at offset 51)"},
        {"UTF-16 cut inside a unit", Utf16(ByteOrder::kLittleEndian, true) + "<", nullptr,
         "its bytes are not valid UTF-16LE (at offset 50)"},
        {"a lone surrogate in UTF-16", Utf16(ByteOrder::kBigEndian, true, u"<r a=\"\xd800\"/>"), nullptr,
         "its bytes are not valid UTF-16BE (at offset 14)"},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"x-klingon\"?><r/>", nullptr,
         "its encoding \"x-klingon\" is not known"},
        {"iconv's options in the name", "<?xml version=\"1.0\" encoding=\"UTF-8//IGNORE\"?><r a=\"\xff\"/>", nullptr,
         "its declared encoding is not an encoding's name"},
    };
    TempFolder temp;
    for (const EncodingCase& c : cases) {
        temp.Write("file.xml", c.file);
        std::string why;
        EXPECT_EQ(LoadedText(temp / "file.xml", why), c.expected != nullptr ? c.expected : "(failed)") << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

// The nesting bound and the size limit apply to the text the parser gets.
TEST(XmlFileTest, LimitsHoldForTheConvertedText) {
    TempFolder temp;
    std::u16string nested;
    for (int i = 0; i < 300; ++i) nested += u"<a>";
    temp.Write("nested.xml", Encoded(nested, ByteOrder::kLittleEndian, true));
    TiXmlDocument document;
    std::string why;
    EXPECT_EQ(LoadXmlFile(document, temp / "nested.xml", why), XmlLoadResult::Failed);
    EXPECT_EQ(why, "elements nested deeper than 256 levels");

    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"" + std::string(1000, '\xe9') + "\"/>";
    temp.Write("wide.xml", latin1);
    EXPECT_EQ(LoadXmlFile(document, temp / "wide.xml", why, TIXML_ENCODING_UTF8, 1500), XmlLoadResult::Failed);
    EXPECT_EQ(why, "larger than 1500 bytes as UTF-8");
    EXPECT_EQ(LoadXmlFile(document, temp / "wide.xml", why, TIXML_ENCODING_UTF8, 2100), XmlLoadResult::Loaded) << why;
}
