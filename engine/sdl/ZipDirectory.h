// Where a zip file's own central directory places each entry, read only once
// an entry fails: it tells a pack damaged where the entry should lie (which
// libzip reports as "Invalid argument", a wrong password or a stray size)
// from an entry whose own bytes are bad.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfxsdl {

class ZipDirectory {
public:
    // The directory of the zip file at path, as libzip reads it; with none
    // found, or with fewer records than the entries libzip holds, nothing is
    // told of any entry.
    ZipDirectory(const std::string& path, uint64_t entries);

    // Why the entry, the index-th of the directory with that name (its bytes
    // as stored) and compressed size, cannot lie where the directory places
    // it ("its data lies outside game.pak: the pack is damaged"), or "" when
    // it can, or when the directory does not tell.
    std::string WhyMisplaced(uint64_t index, const std::string& storedName, uint64_t compressedSize) const;

private:
    struct Record {
        uint64_t localHeader;
        std::string name;
    };

    std::string m_Path;
    std::vector<Record> m_Records;
};

}  // namespace gfxsdl
