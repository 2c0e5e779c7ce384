/*
 * Checks CConfigStore, which keeps string values and number values by section and name, reads them
 * from an XML file and saves them back as UTF-8 in one fixed layout. Each test works in a fresh
 * temporary folder under a chosen user locale: C.UTF-8 by default, or C or Latin-1 where the store
 * must convert between the locale's text and the file's. Saved text is compared byte for byte, so
 * sorting, escaping and number format are part of what is tested. A file that fails to load leaves
 * the store unchanged and is kept under a .unreadable name before a save replaces it. Failed saves
 * leave the old file whole.
 */
#include "host/CConfigStore.h"

#include "tests/support/CapturedOutput.h"
#include "tests/support/EncodedText.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedUserLocale.h"
#include "tests/support/ScopedReadOnlyFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every save starts with this declaration, whatever encoding the loaded file had.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// The saved file around a body of string_values and number_values lines.
std::string Saved(const std::string& body) { return kDeclaration + std::string("<root>\n") + body + "</root>\n"; }

// A store with no values still writes both groups, in short form.
const char* const kEmptyGroups = "    <string_values />\n    <number_values />\n";

// Names and texts are kept as UTF-8 in memory under this user's locale.
class ConfigTest : public ::testing::Test {
protected:
    // If C.UTF-8 cannot be set, the test ends before its body runs.
    void SetUp() override { ASSERT_TRUE(locale.Use("C.UTF-8")); }

    std::string Path() const { return temp / "config.conf"; }
    // Expects the save to succeed and returns the file's bytes, so tests compare the exact text.
    std::string SaveAndRead(const CConfigStore& store) const {
        EXPECT_TRUE(store.Save(Path().c_str()));
        return temp.Read("config.conf");
    }

    ScopedUserLocale locale;
    TempFolder temp;
    CConfigStore store;
};

}  // namespace

// The exact layout of the file: declaration, four-space indent, short form for
// empty elements, "%f" numbers, escaped attributes, LF line ends.
TEST_F(ConfigTest, SavesTheExactLayout) {
    // Holds both quote kinds, & and angle brackets: each is escaped, and this attribute comes out
    // in single quotes.
    store.SetString("common", "caption", "Tom & \"Jerry\" <1>");
    store.SetString("common", "version", "1.0");
    // Strings come before numbers, and sections and values are sorted by name within each group,
    // so gamma precedes screen_width whatever the order of the calls. Every number gets six
    // decimals.
    store.SetNumber("common", "screen_width", 1024);
    store.SetNumber("common", "gamma", 0.5);
    store.SetNumber("scores", "worst", -3.25);
    EXPECT_EQ(SaveAndRead(store),
              Saved("    <string_values>\n"
                    "        <section name=\"common\">\n"
                    "            <value name=\"caption\" data='Tom &amp; &quot;Jerry&quot; &lt;1&gt;' />\n"
                    "            <value name=\"version\" data=\"1.0\" />\n"
                    "        </section>\n"
                    "    </string_values>\n"
                    "    <number_values>\n"
                    "        <section name=\"common\">\n"
                    "            <value name=\"gamma\" data=\"0.500000\" />\n"
                    "            <value name=\"screen_width\" data=\"1024.000000\" />\n"
                    "        </section>\n"
                    "        <section name=\"scores\">\n"
                    "            <value name=\"worst\" data=\"-3.250000\" />\n"
                    "        </section>\n"
                    "    </number_values>\n"));
}

struct LoadCase {
    const char* name;
    const char* file;      // null: no file at all
    const char* expected;  // body of the next save
};

class ConfigLoadTest : public ConfigTest, public ::testing::WithParamInterface<LoadCase> {};

// Each file is loaded and saved again: the saved text shows all the store holds.
TEST_P(ConfigLoadTest, LoadsAndSavesBack) {
    const LoadCase& c = GetParam();
    if (c.file != nullptr) temp.Write("config.conf", c.file);
    // Load returns true for each existing file among these cases and false for the missing one;
    // either way the next save shows what the store holds.
    EXPECT_EQ(store.Load(Path().c_str()), c.file != nullptr);
    EXPECT_EQ(SaveAndRead(store), Saved(c.expected));
}

// The cases show these rules. Of repeated values the first wins, while repeated sections merge. A
// string value needs a name and data; a number value needs only a name, and missing data reads 0.
// A section without a name loses its values. Numbers take their leading numeric part: "12abc"
// gives 12, "3,5" gives 3, "abc" gives 0. Names sort by bytes, so "B" < "a" and a UTF-8 é sorts
// after "z". Element names, comments, text and extra attributes are not checked, and only the
// first string_values group is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLoadTest,
    ::testing::Values(
        LoadCase{"MissingFile", nullptr, kEmptyGroups},
        LoadCase{"DeclarationOnly", "<?xml version=\"1.0\" ?>\n", kEmptyGroups},
        LoadCase{"DuplicateSectionsAndValues",
                 "<root><string_values>"
                 "<section name=\"s\"><value name=\"a\" data=\"first\"/></section>"
                 "<section name=\"s\"><value name=\"a\" data=\"second\"/><value name=\"b\" data=\"x\"/></section>"
                 "</string_values><number_values>"
                 "<section name=\"n\"><value name=\"v\" data=\"1\"/><value name=\"v\" data=\"2\"/></section>"
                 "</number_values></root>",
                 "    <string_values>\n"
                 "        <section name=\"s\">\n"
                 "            <value name=\"a\" data=\"first\" />\n"
                 "            <value name=\"b\" data=\"x\" />\n"
                 "        </section>\n"
                 "    </string_values>\n"
                 "    <number_values>\n"
                 "        <section name=\"n\">\n"
                 "            <value name=\"v\" data=\"1.000000\" />\n"
                 "        </section>\n"
                 "    </number_values>\n"},
        LoadCase{"IncompleteElements",
                 "<root><string_values>"
                 "<section name=\"s\"><value name=\"nodata\"/><value data=\"noname\"/><value name=\"k\" "
                 "data=\"\"/></section>"
                 "<section><value name=\"lost\" data=\"with its section\"/></section>"
                 "</string_values><number_values>"
                 "<section name=\"n\"><value name=\"nodata\"/><value data=\"5\"/></section>"
                 "</number_values></root>",
                 "    <string_values>\n"
                 "        <section name=\"s\">\n"
                 "            <value name=\"k\" data=\"\" />\n"
                 "        </section>\n"
                 "    </string_values>\n"
                 "    <number_values>\n"
                 "        <section name=\"n\">\n"
                 "            <value name=\"nodata\" data=\"0.000000\" />\n"
                 "        </section>\n"
                 "    </number_values>\n"},
        LoadCase{"NumberParsing",
                 "<root><number_values><section name=\"n\">"
                 "<value name=\"a\" data=\"12abc\"/><value name=\"b\" data=\"abc\"/><value name=\"c\" data=\"1e3\"/>"
                 "<value name=\"d\" data=\" -7.5\"/><value name=\"e\" data=\"0.1234567\"/>"
                 "<value name=\"f\" data=\"0.0000004\"/><value name=\"g\" data=\"-0.0000004\"/>"
                 "<value name=\"h\" data=\"3,5\"/><value name=\"i\" data=\"\"/>"
                 "</section></number_values></root>",
                 "    <string_values />\n"
                 "    <number_values>\n"
                 "        <section name=\"n\">\n"
                 "            <value name=\"a\" data=\"12.000000\" />\n"
                 "            <value name=\"b\" data=\"0.000000\" />\n"
                 "            <value name=\"c\" data=\"1000.000000\" />\n"
                 "            <value name=\"d\" data=\"-7.500000\" />\n"
                 "            <value name=\"e\" data=\"0.123457\" />\n"
                 "            <value name=\"f\" data=\"0.000000\" />\n"
                 "            <value name=\"g\" data=\"-0.000000\" />\n"
                 "            <value name=\"h\" data=\"3.000000\" />\n"
                 "            <value name=\"i\" data=\"0.000000\" />\n"
                 "        </section>\n"
                 "    </number_values>\n"},
        LoadCase{"ByteOrderOfNames",
                 "<root><string_values><section name=\"s\">"
                 "<value name=\"b\" data=\"1\"/><value name=\"ab\" data=\"2\"/><value name=\"a\" data=\"3\"/>"
                 "<value name=\"B\" data=\"4\"/><value name=\"\" data=\"5\"/><value name=\"\xc3\xa9\" data=\"6\"/>"
                 "<value name=\"z\" data=\"7\"/>"
                 "</section></string_values></root>",
                 "    <string_values>\n"
                 "        <section name=\"s\">\n"
                 "            <value name=\"\" data=\"5\" />\n"
                 "            <value name=\"B\" data=\"4\" />\n"
                 "            <value name=\"a\" data=\"3\" />\n"
                 "            <value name=\"ab\" data=\"2\" />\n"
                 "            <value name=\"b\" data=\"1\" />\n"
                 "            <value name=\"z\" data=\"7\" />\n"
                 "            <value name=\"\xc3\xa9\" data=\"6\" />\n"
                 "        </section>\n"
                 "    </string_values>\n"
                 "    <number_values />\n"},
        LoadCase{"OtherElementNamesCommentsAndText",
                 "<config><!-- kept? no --><string_values>text<group name=\"s\" extra=\"x\">"
                 "<item name=\"k\" data=\"v\">inner</item></group></string_values>"
                 "<string_values><section name=\"ignored\"><value name=\"k\" data=\"v\"/></section></string_values>"
                 "</config>",
                 "    <string_values>\n"
                 "        <section name=\"s\">\n"
                 "            <value name=\"k\" data=\"v\" />\n"
                 "        </section>\n"
                 "    </string_values>\n"
                 "    <number_values />\n"},
        // TinyXML makes a sequence that is not UTF-8 of a reference to no
        // character; saved, it would make the file unreadable.
        LoadCase{"ReferencesToNoCharacter",
                 "<root><string_values><section name=\"&#x110000;\">"
                 "<value name=\"k\" data=\"a&#xD800;b\"/></section></string_values></root>",
                 "    <string_values>\n"
                 "        <section name=\"????\">\n"
                 "            <value name=\"k\" data=\"a???b\" />\n"
                 "        </section>\n"
                 "    </string_values>\n"
                 "    <number_values />\n"},
        LoadCase{
            "EmptySectionsAndWindowsLineEnds",
            "<?xml version=\"1.0\" ?>\r\n<root>\r\n<string_values>\r\n<section name=\"e\" />\r\n"
            "<section name=\"m\"><value name=\"k\" data=\"a&#x0D;&#x0A;b\" /></section>\r\n"
            "</string_values>\r\n<number_values>\r\n<section name=\"e\"></section>\r\n</number_values>\r\n</root>\r\n",
            "    <string_values>\n"
            "        <section name=\"e\" />\n"
            "        <section name=\"m\">\n"
            "            <value name=\"k\" data=\"a&#x0D;&#x0A;b\" />\n"
            "        </section>\n"
            "    </string_values>\n"
            "    <number_values>\n"
            "        <section name=\"e\" />\n"
            "    </number_values>\n"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

namespace {

// The configuration with the caption "Café Über" and a number, as an editor
// saves it with Windows line ends, before its encoding is applied.
std::u16string EditedConfig(const std::u16string& declaration) {
    // The text holds é and Ü, both below 256, so Latin1 can narrow it; the caption then tests how
    // each encoding carries non-ASCII text.
    return declaration +
           u"\r\n<root>\r\n    <string_values>\r\n        <section name=\"common\">\r\n"
           u"            <value name=\"caption\" data=\"Caf\u00e9 \u00dcber\" />\r\n"
           u"        </section>\r\n    </string_values>\r\n    <number_values>\r\n        <section name=\"common\">\r\n"
           u"            <value name=\"windowed\" data=\"1.000000\" />\r\n"
           u"        </section>\r\n    </number_values>\r\n</root>\r\n";
}

// Characters below 256, one byte each: Latin-1.
std::string Latin1(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Split so that the hex escape before it does not run on into "be", which are hex digits.
const char* const kCaption =
    "Caf\xc3\xa9 \xc3\x9c"
    "ber";

}  // namespace

struct BadFileCase {
    const char* name;
    std::string file;
};

class ConfigBadFileTest : public ConfigTest, public ::testing::WithParamInterface<BadFileCase> {};

// A file that does not load leaves the store as it was, whatever is wrong
// with it, and is kept beside under a second name: the save at the end of the
// game replaces it, and the player's edits must survive that.
TEST_P(ConfigBadFileTest, KeepsWhatTheStoreHeldAndACopyOfTheFile) {
    // The store's values must outlast the failed load below.
    store.SetString("s", "k", "kept");
    store.SetNumber("s", "n", 7);
    // The copy's name is already taken by an older file, which the bad file's copy must replace.
    temp.Write("config.conf.unreadable", "from an earlier run");
    temp.Write("config.conf", GetParam().file);
    EXPECT_FALSE(store.Load(Path().c_str()));
    EXPECT_EQ(store.GetString("s", "k"), "kept");
    EXPECT_EQ(store.GetNumber("s", "n"), 7);
    ASSERT_TRUE(store.Save(Path().c_str()));
    // After the save, the copy holds the bad file byte for byte.
    EXPECT_EQ(temp.Read("config.conf.unreadable"), GetParam().file);
    // Two entries, the saved config.conf and its copy; no temporary file remains.
    EXPECT_EQ(EntriesIn(temp.Path()), 2);
}

// Builds piece repeated the given number of times, here to nest 100000 opening tags with none
// closed.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each case fails for its own reason. Respectively: no content, an element left open, a repeated
// attribute, nesting 100000 deep, a NUL byte, single-byte é and Ü under a UTF-8 declaration, byte
// 0x81, which windows-1252 leaves unassigned, and an unrecognised encoding name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigBadFileTest,
    ::testing::Values(BadFileCase{"Empty", ""}, BadFileCase{"Unclosed", "<root><string_values>"},
                      BadFileCase{"DuplicateAttribute", "<root a=\"1\" a=\"2\"/>"},
                      BadFileCase{"NestedTooDeeply", Repeated("<a>", 100000)},
                      BadFileCase{"Binary", std::string("\0\xff\xfe<", 4)},
                      // Saved by a Latin-1 editor that kept the declaration.
                      BadFileCase{"Latin1DeclaredUtf8",
                                  Latin1(EditedConfig(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))},
                      BadFileCase{"ByteNotInWindows1252",
                                  "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                  "<root a=\"\x81\"/>"},
                      BadFileCase{"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"x-unknown\"?><root/>"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// A player's file saved by an editor in another encoding, declared or
// marked, is read in it and saved back as UTF-8 with all of its text.
TEST_F(ConfigTest, AFileInAnotherEncodingKeepsItsTextAndIsSavedAsUtf8) {
    // The two single-byte files declare their encoding. The UTF-16 files declare UTF-8 or no
    // encoding, so their encoding has to come from the mark, not the declaration.
    const std::string files[] = {
        Latin1(EditedConfig(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")),
        Latin1(EditedConfig(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>")),
        Encoded(EditedConfig(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), ByteOrder::kLittleEndian, true),
        Encoded(EditedConfig(u"<?xml version=\"1.0\"?>"), ByteOrder::kBigEndian, true),
    };
    for (const std::string& file : files) {
        temp.Write("config.conf", file);
        CConfigStore loaded;
        // A fresh store per file, so nothing carries over between files.
        ASSERT_TRUE(loaded.Load(Path().c_str())) << file;
        EXPECT_EQ(loaded.GetString("common", "caption"), kCaption) << file;
        EXPECT_EQ(loaded.GetNumber("common", "windowed"), 1) << file;
        // Saved back with LF line ends and the caption in UTF-8, whatever the file's encoding and
        // line ends were.
        EXPECT_EQ(SaveAndRead(loaded),
                  Saved("    <string_values>\n        <section name=\"common\">\n"
                        "            <value name=\"caption\" data=\"" +
                        std::string(kCaption) +
                        "\" />\n"
                        "        </section>\n    </string_values>\n    <number_values>\n"
                        "        <section name=\"common\">\n            <value name=\"windowed\" data=\"1.000000\" />\n"
                        "        </section>\n    </number_values>\n"));
        EXPECT_EQ(EntriesIn(temp.Path()), 1) << "no copy is needed";
    }
}

// Where no copy of a broken file can be kept (here a folder holds the copy's
// name), the save at the end must not destroy the player's file; another
// file takes the settings.
TEST_F(ConfigTest, ABrokenFileWithoutACopyIsNotSavedOver) {
    const std::string broken = "<root><string_values>";
    temp.Write("config.conf", broken);
    // A folder under the copy's name makes the rename that would keep the copy fail.
    ASSERT_EQ(mkdir((temp / "config.conf.unreadable").c_str(), 0755), 0);
    const std::string link = temp / "link.conf";
    // Saving through a link to the same file must be refused as well.
    ASSERT_EQ(symlink(Path().c_str(), link.c_str()), 0);
    CapturedOutput errors(STDERR_FILENO);
    EXPECT_FALSE(store.Load(Path().c_str()));
    store.SetString("s", "k", "v");
    // With no copy kept, Save refuses the broken file's path, and the store's change is not
    // written.
    EXPECT_FALSE(store.Save(Path().c_str()));
    EXPECT_FALSE(store.Save(link.c_str()));
    const std::string said = errors.Take();
    EXPECT_NE(said.find("no copy kept (cannot rename: Is a directory), so it is not saved over"), std::string::npos)
        << said;
    // Both messages must reach stderr: why no copy was kept, and which path was not saved over.
    EXPECT_NE(said.find("config: not saving over " + Path()), std::string::npos) << said;
    // The player's broken text is untouched.
    EXPECT_EQ(temp.Read("config.conf"), broken);
    EXPECT_TRUE(store.Save((temp / "other.conf").c_str()));
    // Four entries: config.conf, the folder, link.conf and other.conf.
    EXPECT_EQ(EntriesIn(temp.Path()), 4);
}

TEST_F(ConfigTest, RefusesAFolderInPlaceOfTheFile) {
    store.SetString("s", "k", "kept");
    // A folder under the config name: Load fails, and the store keeps its value.
    ASSERT_EQ(mkdir(Path().c_str(), 0755), 0);
    EXPECT_FALSE(store.Load(Path().c_str()));
    EXPECT_EQ(store.GetString("s", "k"), "kept");
    EXPECT_FALSE(store.Load(nullptr));
    // Only the folder remains; a folder gets no .unreadable copy.
    EXPECT_EQ(EntriesIn(temp.Path()), 1) << "a folder gets no copy";
}

TEST_F(ConfigTest, GettersSettersAndDeleteSection) {
    // Missing values read as an empty string and 0.
    EXPECT_EQ(store.GetString("common", "caption"), "");
    EXPECT_EQ(store.GetNumber("common", "fps"), 0);

    store.SetString("both", "k", "first");
    store.SetString("both", "k", "second");
    // Strings and numbers are kept apart, so the same section and name hold "second" and 5 at
    // once; a second SetString replaces the first.
    store.SetNumber("both", "k", 5);
    store.SetString("other", "k", "x");
    EXPECT_EQ(store.GetString("both", "k"), "second");
    EXPECT_EQ(store.GetNumber("both", "k"), 5);
    EXPECT_EQ(store.GetString("both", "missing"), "");

    // Deleting an absent or null section does nothing.
    store.DeleteSection("absent");
    store.DeleteSection(nullptr);
    EXPECT_EQ(store.GetString("other", "k"), "x");
    // Deleting a section clears it in both groups.
    store.DeleteSection("both");
    EXPECT_EQ(store.GetString("both", "k"), "");
    EXPECT_EQ(store.GetNumber("both", "k"), 0);

    // Null arguments, as a careless caller might pass, change and break nothing.
    store.SetString(nullptr, "k", "v");
    store.SetString("other", nullptr, "v");
    store.SetString("other", "k", nullptr);
    store.SetNumber(nullptr, "k", 1);
    EXPECT_EQ(store.GetString(nullptr, "k"), "");
    EXPECT_EQ(store.GetNumber("other", nullptr), 0);
    // The null calls left no trace: only other/k = x is saved, and the number group is empty.
    EXPECT_EQ(SaveAndRead(store), Saved("    <string_values>\n"
                                        "        <section name=\"other\">\n"
                                        "            <value name=\"k\" data=\"x\" />\n"
                                        "        </section>\n"
                                        "    </string_values>\n"
                                        "    <number_values />\n"));
}

// What a script stores comes back in the next run; a second save is identical.
TEST_F(ConfigTest, SaveLoadRoundTrip) {
    // Each text serves as a section name, as the next text's value name and as data, so escaping
    // is exercised in all three roles. "&#x41;" and "&amp;" must come back literally, not
    // resolved.
    const char* const texts[] = {"",      "plain",   "caf\xc3\xa9 \xe2\x82\xac", "&#x41;", "&amp;",
                                 "a  b ", " \tlead", "line\nbreak\r\n",          "'\"<>&", "\x01\x1f"};
    const double numbers[] = {0,
                              -0.0,
                              1024,
                              -0.5,
                              0.1234567,
                              1e-9,
                              123456789.125,
                              1e300,
                              -DBL_MAX,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (size_t i = 0; i < std::size(texts); ++i)
        store.SetString(texts[i], texts[(i + 1) % std::size(texts)], texts[i]);
    for (size_t i = 0; i < std::size(numbers); ++i) store.SetNumber("n", std::to_string(i).c_str(), numbers[i]);
    store.SetNumber("n", "nan", std::nan(""));
    std::string first = SaveAndRead(store);

    CConfigStore loaded;
    ASSERT_TRUE(loaded.Load(Path().c_str()));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(loaded.GetString(texts[i], texts[(i + 1) % std::size(texts)]), texts[i]) << i;
    for (size_t i = 0; i < std::size(numbers); ++i) {
        // Save writes six decimals, so what comes back is the input rounded to a millionth:
        // 0.1234567 becomes 0.123457, and 1e-9 becomes 0.
        double expected = std::round(numbers[i] * 1e6) / 1e6;
        // Above 1e15 a double is a multiple of 0.125, which six decimals hold exactly, and
        // -DBL_MAX × 1e6 would overflow to infinity. The infinities read back as themselves.
        if (std::fabs(numbers[i]) > 1e15 || std::isinf(numbers[i])) expected = numbers[i];
        EXPECT_EQ(loaded.GetNumber("n", std::to_string(i).c_str()), expected) << i;
    }
    EXPECT_TRUE(std::isnan(loaded.GetNumber("n", "nan")));
    // Saving what was loaded gives the same bytes, so repeated saves do not drift.
    EXPECT_EQ(SaveAndRead(loaded), first);
}

// Save sets no size limit, and Load reads back whole what Save wrote.
TEST_F(ConfigTest, AStoreLargerThanAnyReadLimitSavesAndLoadsWhole) {
    // 17 MiB of text in one value.
    const std::string large(17 * 1024 * 1024, 'x');
    store.SetString("big", "text", large.c_str());
    store.SetNumber("small", "value", 2.5);
    ASSERT_TRUE(store.Save(Path().c_str()));
    CConfigStore loaded;
    ASSERT_TRUE(loaded.Load(Path().c_str()));
    // EXPECT_TRUE on == keeps a failure from printing both 17 MiB strings.
    EXPECT_TRUE(loaded.GetString("big", "text") == large);
    EXPECT_EQ(loaded.GetNumber("small", "value"), 2.5);
}

// Every double has a "%f" form; the largest take 317 characters and stay exact.
TEST_F(ConfigTest, HugeAndEndlessNumbersStayWellFormed) {
    store.SetNumber("n", "max", DBL_MAX);
    // The sign of -inf is written; the sign of -nan is not.
    store.SetNumber("n", "inf", -std::numeric_limits<double>::infinity());
    store.SetNumber("n", "nan", -std::nan(""));
    std::string text = SaveAndRead(store);
    EXPECT_NE(text.find("<value name=\"inf\" data=\"-inf\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<value name=\"nan\" data=\"nan\" />"), std::string::npos) << text;
    // DBL_MAX written out in all its digits; the load below must give back the same double.
    EXPECT_NE(text.find("data=\"179769313486231570814527423731704356798070567525844996598917476803157260"),
              std::string::npos)
        << text;
    CConfigStore loaded;
    ASSERT_TRUE(loaded.Load(Path().c_str()));
    EXPECT_EQ(loaded.GetNumber("n", "max"), DBL_MAX);
}

// A German locale that a script sets with os.setlocale must not turn the
// decimal point into a comma.
TEST_F(ConfigTest, NumbersIgnoreTheLocalesDecimalComma) {
    // Sets the program's locale, as a script would, on top of the user locale from SetUp.
    ScopedLocale programLocale;
    // Picks the first installed locale in the list with the UTF-8 code set; both languages use a
    // decimal comma.
    if (!programLocale.UseAnyWithCodeSet({"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}, "UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed (see locale -a)";
    temp.Write("config.conf",
               "<root><number_values><section name=\"n\"><value name=\"v\" data=\"2.5\"/>"
               "</section></number_values></root>");
    ASSERT_TRUE(store.Load(Path().c_str()));
    // Read with a point even though the locale's decimal separator is a comma.
    EXPECT_EQ(store.GetNumber("n", "v"), 2.5);
    EXPECT_NE(SaveAndRead(store).find("data=\"2.500000\""), std::string::npos);
}

// Without a locale (ASCII) the text of the file and a script's UTF-8 string
// come back byte for byte.
TEST_F(ConfigTest, TheCLocaleKeepsTheTextByteForByte) {
    // Replaces the C.UTF-8 locale set in SetUp.
    ASSERT_TRUE(locale.Use("C"));
    const std::string section =
        "        <section name=\"common\">\n"
        "            <value name=\"caption\" data=\"Spiel \xe2\x80\x93 \xc3\x9c\" />\n";
    temp.Write("config.conf", Saved("    <string_values>\n" + section +
                                    "        </section>\n    </string_values>\n    <number_values />\n"));
    ASSERT_TRUE(store.Load(Path().c_str()));
    // A script's UTF-8 bytes are stored as given and sorted in by bytes: "caption" < "name".
    store.SetString("common", "name", "J\xc3\xbcrgen \xe6\x97\xa5");
    EXPECT_EQ(SaveAndRead(store), Saved("    <string_values>\n" + section +
                                        "            <value name=\"name\" data=\"J\xc3\xbcrgen \xe6\x97\xa5\" />\n"
                                        "        </section>\n    </string_values>\n    <number_values />\n"));
}

TEST_F(ConfigTest, Latin1LocaleHoldsLatin1AndWritesUtf8) {
    // UseLatin1 switches the user locale; without such a locale the test is skipped.
    if (!UseLatin1(locale)) GTEST_SKIP() << "no ISO-8859-1 locale is installed (see locale -a)";
    temp.Write("config.conf",
               "<root><string_values><section name=\"caf\xc3\xa9\">"
               "<value name=\"k\" data=\"5\xe2\x82\xac\"/></section></string_values></root>");
    ASSERT_TRUE(store.Load(Path().c_str()));
    // The section name's two-byte UTF-8 character is held as one Latin-1 byte, and a character
    // Latin-1 lacks becomes '?'.
    EXPECT_EQ(store.GetString("caf\xe9", "k"), "5?");
    // Latin-1 text set by a script is written as UTF-8 on save: "\xfc" becomes "\xc3\xbc".
    store.SetString("\xfc", "k", "\xe9");
    std::string text = SaveAndRead(store);
    EXPECT_NE(text.find("<section name=\"caf\xc3\xa9\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<section name=\"\xc3\xbc\">"), std::string::npos) << text;
}

namespace {

// Text a Latin-1 locale cannot hold all of, as names and as data, in both
// groups: "日本" (held "??"), "Jürgen 日" ("Jürgen ?"), "名" and "Ω" ("?").
const std::string kLossyGroups =
    "    <string_values>\n"
    "        <section name=\"\xce\xa9\">\n"
    "            <value name=\"k\" data=\"\xce\xa9\" />\n"
    "        </section>\n"
    "        <section name=\"\xe6\x97\xa5\xe6\x9c\xac\">\n"
    "            <value name=\"J\xc3\xbcrgen \xe6\x97\xa5\" data=\"\xe6\x97\xa5\xe6\x9c\xac\" />\n"
    "            <value name=\"caption\" data=\"J\xc3\xbcrgen \xe6\x97\xa5\" />\n"
    "        </section>\n"
    "        <section name=\"Caf\xc3\xa9\">\n"
    "            <value name=\"k\" data=\"caf\xc3\xa9\" />\n"
    "        </section>\n"
    "    </string_values>\n"
    "    <number_values>\n"
    "        <section name=\"\xe6\x97\xa5\xe6\x9c\xac\">\n"
    "            <value name=\"\xe5\x90\x8d\" data=\"1.000000\" />\n"
    "        </section>\n"
    "    </number_values>\n";

class ConfigLatin1Test : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // GTEST_SKIP in SetUp skips the test body as well.
        if (!UseLatin1(locale)) GTEST_SKIP() << "no ISO-8859-1 locale is installed (see locale -a)";
        // Every test in this fixture starts from kLossyGroups loaded under Latin-1.
        temp.Write("config.conf", Saved(kLossyGroups));
        ASSERT_TRUE(store.Load(Path().c_str()));
    }
};

}  // namespace

// Scripts see the text with '?' where the locale has no character; a save
// that follows puts back what the player wrote, byte for byte.
TEST_F(ConfigLatin1Test, TextTheLocaleCannotHoldIsSavedBackAsItWasRead) {
    // Lookups use the held forms, where each character outside Latin-1 is one '?'.
    EXPECT_EQ(store.GetString("??", "J\xfcrgen ?"), "??");
    EXPECT_EQ(store.GetString("??", "caption"), "J\xfcrgen ?");
    EXPECT_EQ(store.GetString("?", "k"), "?");
    EXPECT_EQ(store.GetString("Caf\xe9", "k"), "caf\xe9");
    // The number's section and name are looked up the same way.
    EXPECT_EQ(store.GetNumber("??", "?"), 1);
    EXPECT_EQ(SaveAndRead(store), Saved(kLossyGroups));
}

// A text a script changes is saved as the locale holds it; one it writes
// back as it read it is not a change. A name keeps the player's text while
// its section or value lives, also when a script writes into it; a section
// a script deleted and made again is the script's.
TEST_F(ConfigLatin1Test, WhatAScriptChangesIsSavedAsConverted) {
    // Changed text, saved from its Latin-1 form as UTF-8.
    store.SetString("??", "caption", "J\xfcrgen!");
    // Writing back the text it read is not a change, so the player's original bytes stay.
    store.SetString("??", "J\xfcrgen ?", store.GetString("??", "J\xfcrgen ?").c_str());
    store.SetString("??", "?", "new ?");
    // The number changes, but its name keeps the player's text.
    store.SetNumber("??", "?", 2);
    // Deleted and made again, the section "?" is saved with the script's text.
    store.DeleteSection("?");
    store.SetString("?", "k", "?");
    EXPECT_EQ(SaveAndRead(store),
              Saved("    <string_values>\n"
                    "        <section name=\"?\">\n"
                    "            <value name=\"k\" data=\"?\" />\n"
                    "        </section>\n"
                    "        <section name=\"\xe6\x97\xa5\xe6\x9c\xac\">\n"
                    "            <value name=\"?\" data=\"new ?\" />\n"
                    "            <value name=\"J\xc3\xbcrgen \xe6\x97\xa5\" data=\"\xe6\x97\xa5\xe6\x9c\xac\" />\n"
                    "            <value name=\"caption\" data=\"J\xc3\xbcrgen!\" />\n"
                    "        </section>\n"
                    "        <section name=\"Caf\xc3\xa9\">\n"
                    "            <value name=\"k\" data=\"caf\xc3\xa9\" />\n"
                    "        </section>\n"
                    "    </string_values>\n"
                    "    <number_values>\n"
                    "        <section name=\"\xe6\x97\xa5\xe6\x9c\xac\">\n"
                    "            <value name=\"\xe5\x90\x8d\" data=\"2.000000\" />\n"
                    "        </section>\n"
                    "    </number_values>\n"));
}

// Names that the locale holds alike are one name: sections add up under the
// first one's text, and the first value of a name wins with its own.
TEST_F(ConfigLatin1Test, NamesHeldAlikeKeepTheFirstOnesText) {
    temp.Write("config.conf",
               "<root><string_values>"
               "<section name=\"\xe6\x97\xa5\xe6\x9c\xac\"><value name=\"\xe6\x97\xa5\" data=\"first\"/>"
               "<value name=\"\xe6\x9c\xac\" data=\"second\"/></section>"
               "<section name=\"\xe4\xb8\xad\xe5\x9b\xbd\"><value name=\"x\" data=\"\xe4\xb8\xad\"/></section>"
               "</string_values></root>");
    ASSERT_TRUE(store.Load(Path().c_str()));
    EXPECT_EQ(SaveAndRead(store), Saved("    <string_values>\n"
                                        "        <section name=\"\xe6\x97\xa5\xe6\x9c\xac\">\n"
                                        "            <value name=\"\xe6\x97\xa5\" data=\"first\" />\n"
                                        "            <value name=\"x\" data=\"\xe4\xb8\xad\" />\n"
                                        "        </section>\n"
                                        "    </string_values>\n"
                                        "    <number_values />\n"));
}

namespace {

// Lets writes to regular files stop at a few bytes, as on a full disk.
class ScopedFileSizeLimit {
public:
    // Lowers only the soft limit. Writing past it raises SIGXFSZ, whose default action ends the
    // process, so the signal is ignored and the write fails instead.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        m_OldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the old limit and handler so that later writes are not cut short.
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old;
    void (*m_OldHandler)(int);
};

}  // namespace

class ConfigSaveTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The old file must survive each failed save below.
        temp.Write("config.conf", kOld);
        // 200 values make the saved text far longer than the 512-byte limit used below.
        for (int i = 0; i < 200; ++i)
            store.SetString("s", std::to_string(i).c_str(), "a value long enough to fill the disk");
    }
    // A member initialiser, so it is set before SetUp writes it.
    const std::string kOld = Saved(kEmptyGroups);
};

TEST_F(ConfigSaveTest, FullDiskLeavesTheOldFileWhole) {
    bool saved;
    {
        // The limit lasts only for this Save; the reads that follow need it lifted.
        ScopedFileSizeLimit limit(512);
        saved = store.Save(Path().c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(temp.Read("config.conf"), kOld);
    EXPECT_EQ(EntriesIn(temp.Path()), 1) << "the temporary file is removed";
}

TEST_F(ConfigSaveTest, FolderInPlaceOfTheFileIsNotReplaced) {
    std::string folder = temp / "taken";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // Saving to a folder fails and must leave the folder empty; two entries remain, config.conf
    // and the folder.
    EXPECT_FALSE(store.Save(folder.c_str()));
    EXPECT_EQ(EntriesIn(temp.Path()), 2);
    EXPECT_EQ(EntriesIn(folder), 0);
    // A path whose folder does not exist fails, and so does null.
    EXPECT_FALSE(store.Save((temp / "missing/config.conf").c_str()));
    EXPECT_FALSE(store.Save(nullptr));
}

TEST_F(ConfigSaveTest, ReadOnlyFolderLeavesTheOldFileWhole) {
    bool saved;
    {
        ScopedReadOnlyFolder readOnly(temp.Path());
        // The check means nothing unless the folder really refuses writes.
        ASSERT_TRUE(readOnly.Holds());
        saved = store.Save(Path().c_str());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(temp.Read("config.conf"), kOld);
    EXPECT_EQ(EntriesIn(temp.Path()), 1);
}

// A successful save keeps the file's mode and a symbolic link pointing at it.
TEST_F(ConfigSaveTest, ReplacesThroughALinkAndKeepsTheMode) {
    // A mode other than the default, so a replacement file that took a new mode would show it.
    ASSERT_EQ(chmod(Path().c_str(), 0600), 0);
    std::string link = temp / "link.conf";
    ASSERT_EQ(symlink(Path().c_str(), link.c_str()), 0);
    // Saved through the link, not through the target's path.
    ASSERT_TRUE(store.Save(link.c_str()));

    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    // The link is still a link, so the save replaced the file it points to.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_NE(temp.Read("config.conf"), kOld);
    // Only the file and the link remain; no temporary file is left.
    EXPECT_EQ(EntriesIn(temp.Path()), 2);
}
