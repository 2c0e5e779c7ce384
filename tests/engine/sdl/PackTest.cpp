// Packs with and without a password (traditional and AES), name matching,
// attach order and the disk fallback.
#include "EngineFixture.h"
#include "ResourceText.h"
#include "ZipFields.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace enginetest;

namespace {

// Gives the running program's folder with its trailing slash, e.g. "/build/tests/engine_test"
// gives "/build/tests/", or "./" when /proc/self/exe cannot be read. The buffer starts zeroed and
// readlink may fill one byte less than its size, so the path always ends in a zero.
std::string ProgramFolder() {
    char exe[4096] = {0};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0) return "./";
    std::string path(exe);
    return path.substr(0, path.rfind('/') + 1);
}

// A folder with Data/Sub/File.txt (or `inner` in place of Data) and top.bin,
// zipped with the zip tool.
std::string ZipWithTool(const std::string& name, const char* password, const std::string& contents,
                        const std::string& inner = "Data") {
    std::string folder = TempFolder() + name + "_src/";
    std::system(("mkdir -p '" + folder + inner + "/Sub'").c_str());
    WriteFile(folder + inner + "/Sub/File.txt", contents);
    WriteFile(folder + "top.bin", std::string("\0\1\2", 3));
    std::string zip = TempFolder() + name + ".zip";
    // With -r the entries are named relative to the folder, e.g. "Data/Sub/File.txt" and
    // "top.bin". Only the exit status is checked, since the tool's output goes to /dev/null.
    std::string command = "cd '" + folder + "' && zip -q -X -r ";
    if (password) command += std::string("-P ") + password + " ";
    command += "'" + zip + "' . >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return zip;
}

// A name and the bytes stored under it in a pack made by ZipWithAes.
struct Entry {
    std::string name;
    std::string contents;
};

// A pack with AES-256 entries, made with libzip.
std::string ZipWithAes(const std::string& name, const char* password, const std::vector<Entry>& entries) {
    std::string path = TempFolder() + name + ".zip";
    int error = 0;
    // ZIP_TRUNCATE replaces a pack left at this path rather than adding to it.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(za, nullptr);
    // When no pack can be made, the path is still returned, and attaching it then fails as a
    // missing file does.
    if (!za) return path;
    for (const Entry& entry : entries) {
        // zip_source_buffer is told to free its buffer (the last argument is 1), so each entry
        // gets its own malloc'd copy rather than a pointer into entry.contents.
        char* copy = static_cast<char*>(std::malloc(entry.contents.size()));
        std::memcpy(copy, entry.contents.data(), entry.contents.size());
        zip_source_t* source = zip_source_buffer(za, copy, entry.contents.size(), 1);
        zip_int64_t index = zip_file_add(za, entry.name.c_str(), source, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0);
        // Every entry is protected with AES-256 under the one password.
        EXPECT_EQ(zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password), 0);
    }
    // libzip writes the pack only at zip_close, so a failure to write shows up here.
    EXPECT_EQ(zip_close(za), 0);
    return path;
}

class PackTest : public EngineTest {};

// Lookups ignore letter case and a leading separator, and take backslashes as slashes; a folder
// such as Data/Sub reads as nothing.
TEST_F(PackTest, PackWithoutPasswordAndNameNormalisation) {
    std::string zip = ZipWithTool("plain", nullptr, "plain text");
    ASSERT_TRUE(gfx->Resource_AttachPack(zip.c_str()));
    EXPECT_EQ(ResourceText(gfx, "plain_never_there.txt"), "<none>");
    EXPECT_EQ(ResourceText(gfx, "Data/Sub/File.txt"), "plain text");
    EXPECT_EQ(ResourceText(gfx, "data\\sub\\FILE.TXT"), "plain text");
    EXPECT_EQ(ResourceText(gfx, "\\Data\\Sub/file.txt"), "plain text");
    EXPECT_EQ(ResourceText(gfx, "/DATA/SUB/FILE.txt"), "plain text");
    EXPECT_EQ(ResourceText(gfx, "top.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(ResourceText(gfx, "Data/Sub"), "<none>");
}

TEST_F(PackTest, TraditionalPasswordRightWrongAndMissing) {
    std::string zip = ZipWithTool("trad", "Tr4dWord", "first", "Trad");
    // A wrong password, no password and an empty one are each refused; only the password the zip
    // tool was given opens the pack.
    EXPECT_FALSE(gfx->Resource_AttachPack(zip.c_str(), "WrongOne"));
    EXPECT_FALSE(gfx->Resource_AttachPack(zip.c_str()));
    EXPECT_FALSE(gfx->Resource_AttachPack(zip.c_str(), ""));
    ASSERT_TRUE(gfx->Resource_AttachPack(zip.c_str(), "Tr4dWord"));
    EXPECT_EQ(ResourceText(gfx, "TRAD\\SUB\\FILE.TXT"), "first");
}

TEST_F(PackTest, AesPasswordRightAndWrong) {
    std::string zip = ZipWithAes("aes", "s3cret", {{"Aes/Secret.TXT", "hidden words"}});
    EXPECT_FALSE(gfx->Resource_AttachPack(zip.c_str(), "nope"));
    EXPECT_FALSE(gfx->Resource_AttachPack(zip.c_str()));
    ASSERT_TRUE(gfx->Resource_AttachPack(zip.c_str(), "s3cret"));
    EXPECT_EQ(ResourceText(gfx, "aes\\secret.txt"), "hidden words");
}

TEST_F(PackTest, MissingOrCorruptPacksAreRefused) {
    EXPECT_FALSE(gfx->Resource_AttachPack((TempFolder() + "absent.zip").c_str()));
    // A null path is refused just as a missing file is.
    EXPECT_FALSE(gfx->Resource_AttachPack(nullptr));
    std::string junk = TempFolder() + "junk.zip";
    // 300 bytes of 'x' hold no zip signature at all.
    WriteFile(junk, std::string(300, 'x'));
    EXPECT_FALSE(gfx->Resource_AttachPack(junk.c_str()));
    // A real pack cut short.
    std::string zip = ZipWithTool("cut", nullptr, std::string(2000, 'c'));
    std::string bytes = ReadFile(zip);
    std::string cut = TempFolder() + "cut_short.zip";
    // The zip tool writes no comment here, so the end record is 22 bytes, and cutting 40 removes
    // it whole along with the tail of the last directory entry.
    WriteFile(cut, bytes.substr(0, bytes.size() - 40));
    EXPECT_FALSE(gfx->Resource_AttachPack(cut.c_str()));
    // Entries flagged with an encryption libzip does not know (strong
    // encryption). Its refusal leaked; the engine_pack fuzz seed
    // unknown-encryption.pak keeps that checked.
    std::string strong = ReadFile(ZipWithTool("strong", nullptr, "s"));
    // The general purpose flags sit at offset 8 of each central header "PK\1\2". 0x41 sets bit 0
    // (encrypted) and bit 6 (strong encryption). The search resumes 4 bytes past each signature.
    for (size_t at = strong.find("PK\1\2"); at != std::string::npos; at = strong.find("PK\1\2", at + 4))
        strong[at + 8] = 0x41;
    std::string strongPath = TempFolder() + "strong_encryption.zip";
    WriteFile(strongPath, strong);
    EXPECT_FALSE(gfx->Resource_AttachPack(strongPath.c_str()));
    // Not blamed on the password: the log says what the entries use.
    const std::string log = ReadFile(LogPath());
    // The first find checks that the log names the pack and then the entry. The second checks the
    // reason, which names ZipCrypto as the protection to use instead.
    EXPECT_NE(log.find("Resource_AttachPack: cannot open " + strongPath + ": its entry "), std::string::npos) << log;
    EXPECT_NE(log.find(" cannot be read: it is protected with PKWARE's strong encryption, which this program cannot "
                       "read; protect it with ZipCrypto\n"),
              std::string::npos)
        << log;
}

// The disk file is read before any pack is attached. Afterwards both packs hold
// Order/Sub/File.txt, and the pack attached first gives its contents.
TEST_F(PackTest, PacksAreSearchedInAttachOrderBeforeTheDisk) {
    std::string first = ZipWithTool("order1", nullptr, "from the first", "Order");
    std::string second = ZipWithTool("order2", nullptr, "from the second", "Order");
    // A file on disk of the same name comes after both.
    std::system(("mkdir -p '" + TempFolder() + "Order/Sub'").c_str());
    std::string onDisk = TempFolder() + "Order/Sub/File.txt";
    WriteFile(onDisk, "from the disk");
    EXPECT_EQ(ResourceText(gfx, onDisk.c_str()), "from the disk");
    ASSERT_TRUE(gfx->Resource_AttachPack(first.c_str()));
    ASSERT_TRUE(gfx->Resource_AttachPack(second.c_str()));
    EXPECT_EQ(ResourceText(gfx, "Order/Sub/File.txt"), "from the first");
}

TEST_F(PackTest, DiskFallbackFromTheProgramFolderAndAbsolutePaths) {
    std::string absolute = TempFolder() + "on_disk.txt";
    WriteFile(absolute, "disk bytes");
    EXPECT_EQ(ResourceText(gfx, absolute.c_str()), "disk bytes");

    std::string relative = "bw_engine_test_Disk.txt";
    // A relative name is found in the program's folder.
    WriteFile(ProgramFolder() + relative, "beside the program");
    EXPECT_EQ(ResourceText(gfx, relative.c_str()), "beside the program");
    // On a case-sensitive disk, capitals and a leading backslash still reach the same file.
    EXPECT_EQ(ResourceText(gfx, "\\BW_ENGINE_TEST_DISK.TXT"), "beside the program");
    std::remove((ProgramFolder() + relative).c_str());
    // Once the file is removed the name gives nothing, so each read follows the disk.
    EXPECT_EQ(ResourceText(gfx, relative.c_str()), "<none>");

    // A pack named relative to the program's folder.
    std::string zip = ZipWithTool("relative", nullptr, "relative pack");
    std::string packName = "bw_engine_test_pack.zip";
    // The pack is copied beside the program under a relative name. It is removed afterwards so
    // that later runs start without it.
    WriteFile(ProgramFolder() + packName, ReadFile(zip));
    EXPECT_TRUE(gfx->Resource_AttachPack(packName.c_str()));
    std::remove((ProgramFolder() + packName).c_str());
}

// An entry that is there but does not read whole is told apart from a
// missing one: the caller and the log get libzip's reason.
TEST_F(PackTest, AnEntryThatCannotBeReadSaysWhy) {
    // Each case damages the first entry's headers in place. local is the offset of its local
    // header "PK\3\4", and central the offset of its central header "PK\1\2".
    const struct {
        const char* name;
        void (*spoil)(std::string& pack, size_t local, size_t central);
    } cases[] = {
        {"flipped",  // a byte of the compressed data
         [](std::string& pack, size_t local, size_t) {
             // The data starts after the 30-byte local header, the name (its length at 26) and the
             // extra field (its length at 28). One byte halfway through the compressed size (at
             // 18) is flipped.
             const size_t data = local + 30 + ReadField(pack, local + 26, 2) + ReadField(pack, local + 28, 2);
             pack[data + ReadField(pack, local + 18, 4) / 2] ^= 0x5A;
         }},
        {"claims2gb",  // the stated size, in both headers
         [](std::string& pack, size_t local, size_t central) {
             // Offset 22 of the local header and 24 of the central header both hold the
             // uncompressed size. Setting both to 2 GiB keeps the two headers in agreement.
             Write32(pack, local + 22, 0x80000000u);
             Write32(pack, central + 24, 0x80000000u);
         }},
    };
    std::string text;
    // i * 7919 % 1000 scatters values 0 to 999 over 3000 lines, so the text compresses yet varies
    // throughout.
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
    for (const auto& c : cases) {
        const std::string entry = std::string(c.name) + "/big.txt";
        // The small entry, read at attach time for the password, stays whole.
        std::string zip = ZipWithAes(c.name, "pw", {{entry, text}, {std::string(c.name) + "/small.txt", "ok"}});
        std::string pack = ReadFile(zip);
        c.spoil(pack, pack.find("PK\3\4"), pack.find("PK\1\2"));
        WriteFile(zip, pack);
        ASSERT_TRUE(gfx->Resource_AttachPack(zip.c_str(), "pw")) << c.name;
        EXPECT_EQ(ResourceText(gfx, (std::string(c.name) + "/small.txt").c_str()), "ok");
        // The small entry reads whole, and after that the error is empty.
        EXPECT_STREQ(gfx->Resource_GetError(), "");
        EXPECT_EQ(ResourceText(gfx, entry.c_str()), "<none>");
        const std::string error = gfx->Resource_GetError();
        const std::string prefix = "in " + zip + " but cannot be read: ";
        // The error is the prefix followed by libzip's reason. The reason must be non-empty and
        // must not be the "No error" text.
        ASSERT_EQ(error.compare(0, prefix.size(), prefix), 0) << error;
        const std::string reason = error.substr(prefix.size());
        EXPECT_NE(reason, "");
        EXPECT_EQ(reason.find("No error"), std::string::npos) << reason;
        EXPECT_NE(
            ReadFile(LogPath()).find("Resource_Load: cannot read " + entry + " from " + zip + ": " + reason + "\n"),
            std::string::npos)
            << reason;
    }
}

TEST_F(PackTest, LoadWithoutSizeAndFreeOfAnythingIsHarmless) {
    std::string absolute = TempFolder() + "nosize.txt";
    WriteFile(absolute, "abc");
    void* data = gfx->Resource_Load(absolute.c_str());
    ASSERT_NE(data, nullptr);
    // Loaded without a size, the bytes are followed by a zero: "abc" gives a zero at index 3, so
    // the data can be read as a C string.
    EXPECT_EQ(static_cast<const char*>(data)[3], 0);  // a zero byte past the end
    gfx->Resource_Free(data);
    gfx->Resource_Free(nullptr);
    int local = 0;
    // Freeing null, or a pointer the engine never gave out, does nothing.
    gfx->Resource_Free(&local);  // not the engine's: ignored
    uint32_t size = 7;
    // A null name gives null and sets the size to 0, overwriting the 7.
    EXPECT_EQ(gfx->Resource_Load(nullptr, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(gfx->Resource_Load("", &size), nullptr);
}

}  // namespace
