// One attached zip pack (libzip): entries looked up by normalised name and
// read whole, decrypted with the pack's password (traditional or AES).
#pragma once

#include "engine/sdl/ZipDirectory.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace gfxsdl {

class Log;

class Pack {
public:
    Pack() = default;
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;
    ~Pack();

    // False for a missing or corrupt archive, one whose protected entries do
    // not open with the password (or with none given), or one whose protected
    // entries are all of an encryption not read here; the log says which.
    bool Open(const std::string& path, const char* password, Log& log);
    bool Contains(const std::string& normalisedName) const;
    // Every entry's normalised name, in no set order.
    std::vector<std::string> Names() const;
    // The entry's contents in a malloc'd buffer (one zero byte past the end),
    // or null when absent or unreadable. An entry that cannot be read is
    // logged once, and why says so with libzip's reason.
    void* Read(const std::string& normalisedName, uint32_t* size, Log& log, std::string& why);

private:
    // Fills m_Entries; gives the names held more than once.
    std::set<std::string> ReadNames();
    // The entry whole, or false with why; an entry that does not open gives
    // libzip's code in openError.
    bool ReadIndex(uint64_t index, void** data, uint32_t* size, std::string& why, int* openError = nullptr);
    bool CheckPassword(std::string& problem);
    // False when the password is wrong for one of a few of these entries.
    bool OthersOpen(uint64_t failed, std::vector<uint64_t> indices);
    bool TryEntry(uint64_t index, bool whole, std::string& why, int& openError);
    // Why the entry did not open, and libzip's code in openError (if given).
    std::string WhyNotOpened(uint64_t index, int* openError);
    // Why the entry cannot lie where the pack's directory places it, or "".
    std::string WhereDamaged(uint64_t index);

    zip* m_Zip = nullptr;
    std::string m_Path;
    std::unordered_map<std::string, uint64_t> m_Entries;
    // Read at the first entry that fails.
    std::unique_ptr<ZipDirectory> m_Directory;
};

}  // namespace gfxsdl
