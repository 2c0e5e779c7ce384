// Packs made at test time by the zip writers game makers use (Info-ZIP,
// libarchive's bsdtar, 7-Zip), with the game's password.
#include "EngineFixture.h"
#include "ResourceText.h"
#include "ZipFields.h"

#include <zip.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

const char* const kPassword = BW_PACK_PASSWORD;

struct File {
    std::string name;
    std::string contents;
};

// A script, a picture's bytes (which no writer compresses) and a text.
std::vector<File> GameFiles() {
    std::string script, picture, notes;
    for (int i = 0; i < 8; ++i) notes += "notes of the game\n";
    for (int i = 0; i < 200; ++i) script += "local v" + std::to_string(i) + " = " + std::to_string(i * 31 % 97) + "\n";
    uint32_t seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        picture += static_cast<char>(seed >> 23);
    }
    return {{"scripts/menu.lua", script}, {"images/title.png", picture}, {"text/notes.txt", notes}};
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The files in a fresh folder, packed by a real zip writer: the command runs
// there, with PACK standing for the pack's path and PASSWORD for the game's.
std::string PackWith(const std::string& name, const std::vector<File>& files, const std::string& command) {
    const std::string folder = TempFolder() + name + "_src/";
    for (const File& file : files) {
        const std::string path = folder + file.name;
        EXPECT_EQ(std::system(("mkdir -p '" + path.substr(0, path.rfind('/')) + "'").c_str()), 0);
        WriteFile(path, file.contents);
    }
    const std::string pack = TempFolder() + name + ".pak";
    const std::string shell =
        ReplaceAll(ReplaceAll(command, "PACK", "'" + pack + "'"), "PASSWORD", std::string("'") + kPassword + "'");
    EXPECT_EQ(std::system(("cd '" + folder + "' && { " + shell + "; } >/dev/null 2>&1").c_str()), 0) << shell;
    return pack;
}

// How many times the log holds the text.
int InLog(const std::string& text) {
    const std::string log = ReadFile(LogPath());
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// A wrong password for the pack that passes the one-byte check of the named
// entry and of no other, found with libzip: Info-ZIP draws its encryption
// headers at random, about one password in 128 passes a check.
std::string PasswordPassingOnlyTheCheckOf(const std::string& pack, const std::string& entry) {
    int error = 0;
    zip_t* za = zip_open(pack.c_str(), ZIP_RDONLY, &error);
    EXPECT_NE(za, nullptr) << pack;
    if (!za) return "";
    const auto opens = [za](zip_uint64_t index) {
        zip_file_t* file = zip_fopen_index(za, index, ZIP_FL_COMPRESSED);
        if (file) zip_fclose(file);
        return file != nullptr;
    };
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (int i = 0; i < 100000; ++i) {
        const std::string candidate = "wrong" + std::to_string(i);
        zip_set_default_password(za, candidate.c_str());
        bool onlyThat = true;
        for (zip_int64_t index = 0; index < count && onlyThat; ++index) {
            const std::string name = zip_get_name(za, static_cast<zip_uint64_t>(index), 0);
            if (name.back() != '/') onlyThat = opens(static_cast<zip_uint64_t>(index)) == (name == entry);
        }
        if (onlyThat) {
            zip_discard(za);
            return candidate;
        }
    }
    zip_discard(za);
    ADD_FAILURE() << "no password passes only the check of " << entry;
    return "";
}

class PackWritersTest : public EngineTest {};

// Their local headers differ from the central directory in ways that do not
// matter for reading: Info-ZIP's zip64 folder entries, libarchive's sizes
// beside a data descriptor. Every entry reads back whole, its CRC checked.
TEST_F(PackWritersTest, ZipSixtyFourAndLibarchivePacksOpen) {
    const struct {
        const char* name;
        const char* command;
        bool protectedPack;
    } cases[] = {
        {"zip64", "zip -q -r -fz -P PASSWORD PACK .", true},
        {"bsdtar_zipcrypto",
         "bsdtar --format zip --options zip:encryption=traditional --passphrase PASSWORD -cf PACK scripts images text",
         true},
        {"bsdtar", "bsdtar --format zip -cf PACK scripts images text", false},
        {"bsdtar_stored_streamed",
         "bsdtar --format zip --options zip:compression=store -cf - scripts images text > PACK", false},
    };
    const std::vector<File> files = GameFiles();
    for (const auto& c : cases) {
        const std::string pack = PackWith(c.name, files, c.command);
        if (c.protectedPack) {
            EXPECT_FALSE(gfx->Resource_AttachPack(pack.c_str(), "wrong")) << c.name;
        }
        ASSERT_TRUE(gfx->Resource_AttachPack(pack.c_str(), c.protectedPack ? kPassword : nullptr)) << c.name;
        for (const File& file : files) EXPECT_EQ(ResourceText(gfx, file.name.c_str()), file.contents) << c.name;
        // Detaches the pack: the next one holds the same names.
        ASSERT_TRUE(Restart(true));
    }
    // One really damaged is refused all the same, with the cause.
    const std::string pack = PackWith("zip64_cut", files, "zip -q -r -fz PACK .");
    const std::string bytes = ReadFile(pack);
    WriteFile(pack, bytes.substr(0, bytes.size() - 30));
    EXPECT_FALSE(gfx->Resource_AttachPack(pack.c_str()));
    EXPECT_EQ(InLog("Resource_AttachPack: cannot open " + pack + ": "), 1) << ReadFile(LogPath());
}

// bsdtar packs "." as "./scripts/menu.lua": the leading "./" goes as a
// leading separator does.
TEST_F(PackWritersTest, NamesThatBeginWithADotFolderAreFound) {
    const std::vector<File> files = GameFiles();
    const std::string pack = PackWith(
        "dot", files, "bsdtar --format zip --options zip:encryption=traditional --passphrase PASSWORD -cf PACK .");
    ASSERT_TRUE(gfx->Resource_AttachPack(pack.c_str(), kPassword));
    EXPECT_EQ(ResourceText(gfx, "scripts\\menu.lua"), files[0].contents);
    EXPECT_EQ(ResourceText(gfx, ".\\images\\title.png"), files[1].contents);
    EXPECT_EQ(ResourceText(gfx, "././text/notes.txt"), files[2].contents);
    // Detaches the pack, whose names the next tests' packs hold too.
    ASSERT_TRUE(Restart(true));
}

// An updated file appended to a pack gives two entries of one name, and
// names that differ in letter case are one name here: as unzip does, the
// later entry is read, and the log names each such name once.
TEST_F(PackWritersTest, OfEntriesWithOneNameTheLaterIsRead) {
    const struct {
        const char* name;
        std::vector<File> files;
        const char* command;
        const char* read;
    } cases[] = {
        {"renamed",  // bsdtar's -s gives all three one name
         {{"old/text/notes.txt", "old"}, {"mid/text/notes.txt", "mid"}, {"new/text/notes.txt", "new"}},
         "bsdtar --format zip -s ',^[a-z]*/,,' -cf PACK old/text/notes.txt mid/text/notes.txt new/text/notes.txt",
         "text/notes.txt"},
        {"appended",  // python's zipfile appends, as its "a" mode does
         {{"old/text/notes.txt", "old"}, {"new/text/notes.txt", "new"}},
         "/usr/bin/python3 -W ignore -c \"import zipfile\n"
         "for mode, folder in (('w', 'old'), ('a', 'new')):\n"
         "    with zipfile.ZipFile(PACK, mode) as pack: pack.write(folder + '/text/notes.txt', 'text/notes.txt')\"",
         "text/notes.txt"},
        {"lettercase",
         {{"TEXT/NOTES.TXT", "old"}, {"text/notes.txt", "new"}},
         "zip -q -r -P PASSWORD PACK TEXT text",
         "Text\\Notes.txt"},
    };
    for (const auto& c : cases) {
        const std::string pack = PackWith(c.name, c.files, c.command);
        ASSERT_TRUE(gfx->Resource_AttachPack(pack.c_str(), kPassword)) << c.name;
        EXPECT_EQ(ResourceText(gfx, c.read), "new") << c.name;
        EXPECT_EQ(InLog("Resource_AttachPack: " + pack + ": more than one entry is named text/notes.txt"), 1)
            << ReadFile(LogPath());
        ASSERT_TRUE(Restart(true));
    }
}

// 7-Zip's other compressions are not read here, nor its AES entries (which
// carry no CRC, where libzip checks one). Only a wrong password is called
// one; the entry, when read, says what it uses and what to pack it with
// instead. With and without a small stored entry, which is what the
// password is otherwise checked on.
TEST_F(PackWritersTest, EntriesThisProgramCannotReadSayWhatTheyUse) {
    const struct {
        const char* name;
        const char* options;
        const char* reason;
    } cases[] = {
        {"deflate64", "-mm=Deflate64",
         "it uses Deflate64 compression, which this program cannot read; pack it with Deflate"},
        {"lzma", "-mm=LZMA", "it uses LZMA compression, which this program cannot read; pack it with Deflate"},
        {"ppmd", "-mm=PPMd", "it uses PPMd compression, which this program cannot read; pack it with Deflate"},
        {"aes", "-mem=AES256",
         "it is protected with AES as 7-Zip writes it (without a CRC), which this program cannot read; protect it "
         "with ZipCrypto"},
    };
    std::vector<File> files = GameFiles();
    files.erase(files.begin() + 1);  // the picture's bytes stay stored
    // Where no entry reads whole, a wrong password is told by each entry's
    // one check byte: with ten, it passes them all about once in 2^70.
    for (int i = 0; i < 8; ++i) files.push_back({"text/more" + std::to_string(i) + ".txt", files.back().contents});
    for (const auto& c : cases) {
        for (bool tiny : {false, true}) {
            if (tiny) files.push_back({"text/tiny.txt", "tiny"});
            const std::string name = c.name + std::string(tiny ? "_tiny" : "");
            const std::string pack =
                PackWith(name, files, std::string("7zz a -tzip -pPASSWORD ") + c.options + " PACK .");
            EXPECT_FALSE(gfx->Resource_AttachPack(pack.c_str(), "wrong")) << name;
            EXPECT_EQ(InLog("Resource_AttachPack: " + pack + ": the password does not open its entries"), 1) << name;
            ASSERT_TRUE(gfx->Resource_AttachPack(pack.c_str(), kPassword)) << name << "\n" << ReadFile(LogPath());
            EXPECT_EQ(ResourceText(gfx, "scripts\\menu.lua"), "<none>") << name;
            EXPECT_EQ(gfx->Resource_GetError(), "in " + pack + " but cannot be read: " + c.reason) << name;
            EXPECT_EQ(InLog("Resource_Load: cannot read scripts/menu.lua from " + pack + ": " + c.reason + "\n"), 1)
                << name;
            if (tiny) {
                EXPECT_EQ(ResourceText(gfx, "text/tiny.txt"), "tiny") << name;
                files.pop_back();
            }
            ASSERT_TRUE(Restart(true));
        }
    }
}

// A wrong ZipCrypto password passes an entry's one-byte check about once in
// 256, and reading that entry then fails as damaged data does, or, where no
// entry can be read here, nothing more is checked: the password is still
// called wrong. The password is checked first on the smallest
// protected entry, text/notes.txt here.
TEST_F(PackWritersTest, AWrongPasswordThatPassesOneEntrysCheckIsStillCalledWrong) {
    const std::vector<File> files = GameFiles();
    std::vector<File> compressible = files;
    compressible.erase(compressible.begin() + 1);  // the picture, which 7-Zip stores
    const struct {
        const char* name;
        const std::vector<File>& files;
        const char* command;
    } cases[] = {{"lucky_deflate", files, "zip -q -r -P PASSWORD PACK ."},
                 {"lucky_stored", files, "zip -q -r -0 -P PASSWORD PACK ."},
                 // No entry reads whole here: the check byte is all there is.
                 {"lucky_deflate64", compressible, "7zz a -tzip -pPASSWORD -mm=Deflate64 PACK ."}};
    for (const auto& c : cases) {
        const std::string pack = PackWith(c.name, c.files, c.command);
        const std::string wrong = PasswordPassingOnlyTheCheckOf(pack, "text/notes.txt");
        EXPECT_FALSE(gfx->Resource_AttachPack(pack.c_str(), wrong.c_str())) << c.name;
        EXPECT_EQ(InLog("Resource_AttachPack: " + pack + ": the password does not open its entries\n"), 1)
            << c.name << "\n"
            << ReadFile(LogPath());
    }
    // That entry damaged, with the right password: its cause, not the password.
    const std::string pack = PackWith("damaged_first", files, "zip -q -r -0 -P PASSWORD PACK .");
    std::string bytes = ReadFile(pack);
    const size_t local = FindHeader(bytes, "PK\3\4", "text/notes.txt");
    ASSERT_NE(local, std::string::npos);
    bytes[local + 30 + ReadField(bytes, local + 26, 2) + ReadField(bytes, local + 28, 2) + 12 + 50] ^= 0x20;
    WriteFile(pack, bytes);
    EXPECT_FALSE(gfx->Resource_AttachPack(pack.c_str(), kPassword));
    EXPECT_EQ(
        InLog("Resource_AttachPack: cannot open " + pack + ": its entry text/notes.txt cannot be read: CRC error\n"), 1)
        << ReadFile(LogPath());
    EXPECT_EQ(InLog("Resource_AttachPack: " + pack + ": the password"), 0);
}

// The pack's directory places an entry outside the file, where its header is
// not, or with data that runs past the end: the pack attaches and its other
// entries read, and that entry, when read, says the pack is damaged there.
// The entry the password is checked on, so damaged, stops the attach.
TEST_F(PackWritersTest, AnEntryThePackPlacesWrongSaysThePackIsDamaged) {
    const struct {
        const char* name;
        const char* command;
        const char* entry;
        void (*spoil)(std::string& pack, size_t central);
        const char* reason;
    } cases[] = {
        {"past_end", "zip -q -r -P PASSWORD PACK .", "scripts/menu.lua",
         [](std::string& pack, size_t central) { Write32(pack, central + 42, pack.size() + 1000); },
         "its data lies outside PAK: the pack is damaged"},
        {"not_a_header", "bsdtar --format zip -cf PACK scripts images text", "scripts/menu.lua",
         [](std::string& pack, size_t central) { Write32(pack, central + 42, ReadField(pack, central + 42, 4) + 7); },
         "its header is not where the directory of PAK places it: the pack is damaged"},
        {"another_header", "7zz a -tzip -pPASSWORD PACK .", "scripts/menu.lua",
         [](std::string& pack, size_t central) {
             Write32(pack, central + 42, FindHeader(pack, "PK\3\4", "images/title.png"));
         },
         "its header is not where the directory of PAK places it: the pack is damaged"},
        {"runs_past_end", "zip -q -r -0 -fz -P PASSWORD PACK .", "scripts/menu.lua",
         [](std::string& pack, size_t central) {
             Write32(pack, central + 20, ReadField(pack, central + 20, 4) + pack.size());
         },
         "its data runs past the end of PAK: the pack is damaged"},
        {"first_past_end", "zip -q -r -P PASSWORD PACK .", "text/notes.txt",
         [](std::string& pack, size_t central) { Write32(pack, central + 42, pack.size() + 1000); },
         "its data lies outside PAK: the pack is damaged"},
    };
    const std::vector<File> files = GameFiles();
    for (const auto& c : cases) {
        const std::string pack = PackWith(c.name, files, c.command);
        std::string bytes = ReadFile(pack);
        const size_t central = FindHeader(bytes, "PK\1\2", c.entry);
        ASSERT_NE(central, std::string::npos) << c.name;
        c.spoil(bytes, central);
        WriteFile(pack, bytes);
        const std::string reason = ReplaceAll(c.reason, "PAK", c.name + std::string(".pak"));
        if (std::string(c.entry) == "text/notes.txt") {
            EXPECT_FALSE(gfx->Resource_AttachPack(pack.c_str(), kPassword)) << c.name;
            EXPECT_EQ(InLog("Resource_AttachPack: cannot open " + pack +
                            ": its entry text/notes.txt cannot be read: " + reason + "\n"),
                      1)
                << ReadFile(LogPath());
            continue;
        }
        ASSERT_TRUE(gfx->Resource_AttachPack(pack.c_str(), kPassword)) << c.name << "\n" << ReadFile(LogPath());
        for (const File& file : files) {
            if (file.name == c.entry) continue;
            EXPECT_EQ(ResourceText(gfx, file.name.c_str()), file.contents) << c.name;
        }
        EXPECT_EQ(ResourceText(gfx, c.entry), "<none>") << c.name;
        EXPECT_EQ(gfx->Resource_GetError(), "in " + pack + " but cannot be read: " + reason) << c.name;
        EXPECT_EQ(InLog("Resource_Load: cannot read " + std::string(c.entry) + " from " + pack + ": " + reason + "\n"),
                  1)
            << c.name;
        ASSERT_TRUE(Restart(true));
    }
}

}  // namespace
