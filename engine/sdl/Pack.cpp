#include "engine/sdl/Pack.h"

#include "engine/PackName.h"
#include "engine/sdl/Log.h"
#include "engine/sdl/ZipMethods.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace gfxsdl {

Pack::~Pack() {
    if (m_Zip) zip_discard(m_Zip);
}

bool Pack::Open(const std::string& path, const char* password, Log& log) {
    int error = 0;
    m_Path = path;
    // Not libzip's strict check: it refuses whole packs over details of their
    // local headers that zip writers set differently (Info-ZIP's zip64,
    // libarchive's data descriptors), while a damaged entry still fails its
    // CRC as it is read.
    m_Zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!m_Zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        log.Write("Resource_AttachPack: cannot open %s: %s", path.c_str(), zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    if (password && *password) zip_set_default_password(m_Zip, password);
    const std::set<std::string> repeated = ReadNames();
    std::string problem;
    if (!CheckPassword(problem)) {
        if (problem.empty())
            log.Write("Resource_AttachPack: %s: the password does not open its entries", path.c_str());
        else
            log.Write("Resource_AttachPack: cannot open %s: %s", path.c_str(), problem.c_str());
        zip_discard(m_Zip);
        m_Zip = nullptr;
        m_Entries.clear();
        m_Directory.reset();
        return false;
    }
    for (const std::string& name : repeated)
        log.Write("Resource_AttachPack: %s: more than one entry is named %s; the last one is read", path.c_str(),
                  name.c_str());
    return true;
}

// Of entries with one name (an updated file appended to the pack, or names
// that differ in letter case only) the later one counts, as unzip has it.
std::set<std::string> Pack::ReadNames() {
    std::set<std::string> repeated;
    zip_int64_t count = zip_get_num_entries(m_Zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_Zip, static_cast<zip_uint64_t>(i), 0);
        if (!name || !*name || name[std::strlen(name) - 1] == '/') continue;
        const std::string normalised = gfxnames::NormalisePackName(name);
        if (!m_Entries.insert_or_assign(normalised, static_cast<uint64_t>(i)).second) repeated.insert(normalised);
    }
    return repeated;
}

namespace {

bool IsPasswordError(int openError) { return openError == ZIP_ER_WRONGPASSWD || openError == ZIP_ER_NOPASSWD; }

// The entry the password is checked on: of the protected entries, the
// smallest that reads whole here, else the smallest that decrypts (of those
// of one size, the first in the pack).
struct PasswordProbe {
    const std::string* name = nullptr;
    uint64_t index = 0;
    bool whole = false;
    uint64_t size = 0;

    void Offer(const std::string& entry, uint64_t at, bool readsWhole, uint64_t entrySize) {
        if (name && std::make_tuple(!readsWhole, entrySize, at) >= std::make_tuple(!whole, size, index)) return;
        name = &entry;
        index = at;
        whole = readsWhole;
        size = entrySize;
    }
};

}  // namespace

// A wrong password shows only when an entry is opened (its check value) or
// read whole (its CRC), so one protected entry is tried at attach time, and
// when it fails otherwise, a few more are opened.
// False with an empty problem for a wrong (or missing) password, else with
// what went wrong. With no protected entry that decrypts here the password
// cannot be checked: a pack whose protection is all of a kind not read here
// is refused, naming an entry.
bool Pack::CheckPassword(std::string& problem) {
    PasswordProbe probe, undecryptable;
    std::vector<uint64_t> decryptable;
    std::string refusal;
    for (const auto& entry : m_Entries) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_Zip, entry.second, 0, &st) != 0) {
            problem = "its entry " + entry.first + " cannot be read: " + zip_strerror(m_Zip);
            return false;
        }
        if (!IsProtected(st)) continue;
        if (CanDecrypt(st)) {
            probe.Offer(entry.first, entry.second, WhyUnreadable(st).empty(), st.size);
            decryptable.push_back(entry.second);
            continue;
        }
        undecryptable.Offer(entry.first, entry.second, false, 0);
        if (undecryptable.name == &entry.first) refusal = WhyUnreadable(st);
    }
    if (!probe.name) {
        if (undecryptable.name) problem = "its entry " + *undecryptable.name + " cannot be read: " + refusal;
        return !undecryptable.name;
    }
    std::string why;
    int openError = ZIP_ER_OK;
    // An entry only opened was checked on its one byte: the others must open too.
    if (TryEntry(probe.index, probe.whole, why, openError)) return probe.whole || OthersOpen(probe.index, decryptable);
    if (IsPasswordError(openError) || !OthersOpen(probe.index, decryptable)) return false;
    problem = "its entry " + *probe.name + " cannot be read: " + why;
    return false;
}

// A wrong password passes an entry's check value now and then (ZipCrypto's
// one byte, which libzip matches against two values: once in 128), and
// reading that entry then fails as damaged data would. A few other protected
// entries, opened without being read, tell the two apart: a wrong password
// passes all eight about once in 2^56 tries.
bool Pack::OthersOpen(uint64_t failed, std::vector<uint64_t> indices) {
    constexpr int kOthers = 8;
    std::sort(indices.begin(), indices.end());
    int tried = 0;
    for (uint64_t index : indices) {
        if (index == failed) continue;
        if (tried++ == kOthers) break;
        std::string why;
        int openError = ZIP_ER_OK;
        if (!TryEntry(index, false, why, openError) && IsPasswordError(openError)) return false;
    }
    return true;
}

// An entry whose compression is not read here is opened without
// decompressing, which checks the password all the same.
bool Pack::TryEntry(uint64_t index, bool whole, std::string& why, int& openError) {
    if (whole) {
        void* data = nullptr;
        uint32_t size = 0;
        if (!ReadIndex(index, &data, &size, why, &openError)) return false;
        std::free(data);
        return true;
    }
    zip_file_t* file = zip_fopen_index(m_Zip, index, ZIP_FL_COMPRESSED);
    if (!file) {
        why = WhyNotOpened(index, &openError);
        return false;
    }
    zip_fclose(file);
    return true;
}

// libzip's reason and code, unless the pack is damaged where the entry lies:
// that then stands for whatever libzip made of it (a wrong password, say).
std::string Pack::WhyNotOpened(uint64_t index, int* openError) {
    const int code = zip_error_code_zip(zip_get_error(m_Zip));
    const std::string reason = zip_strerror(m_Zip);
    const std::string damage = WhereDamaged(index);
    if (openError) *openError = damage.empty() ? code : ZIP_ER_INCONS;
    return damage.empty() ? reason : damage;
}

// Without libzip's strict check, an entry the pack's directory places wrong
// shows only when it is read, and libzip's reason ("Invalid argument") does
// not say so: the directory is read again, once, to tell.
std::string Pack::WhereDamaged(uint64_t index) {
    zip_stat_t st;
    zip_stat_init(&st);
    const char* stored = zip_get_name(m_Zip, index, ZIP_FL_ENC_RAW);
    if (!stored || zip_stat_index(m_Zip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE)) return "";
    if (!m_Directory)
        m_Directory = std::make_unique<ZipDirectory>(
            m_Path, static_cast<uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(m_Zip, 0), 0)));
    return m_Directory->WhyMisplaced(index, stored, st.comp_size);
}

bool Pack::Contains(const std::string& normalisedName) const { return m_Entries.count(normalisedName) != 0; }

std::vector<std::string> Pack::Names() const {
    std::vector<std::string> names;
    names.reserve(m_Entries.size());
    for (const auto& entry : m_Entries) names.push_back(entry.first);
    return names;
}

void* Pack::Read(const std::string& normalisedName, uint32_t* size, Log& log, std::string& why) {
    auto it = m_Entries.find(normalisedName);
    if (it == m_Entries.end() || !m_Zip) return nullptr;
    void* data = nullptr;
    std::string reason;
    if (!ReadIndex(it->second, &data, size, reason)) {
        log.WriteOnce("Resource_Load: cannot read %s from %s: %s", normalisedName.c_str(), m_Path.c_str(),
                      reason.c_str());
        why = "in " + m_Path + " but cannot be read: " + reason;
        return nullptr;
    }
    return data;
}

namespace {

bool Refuse(std::string& why, const std::string& reason) {
    why = reason;
    return false;
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The entry's bytes into a buffer grown as they come: a header that claims
// gigabytes costs only the memory of what is really there.
bool ReadWhole(zip_file_t* file, zip_uint64_t stated, char** buffer, std::string& why) {
    constexpr zip_uint64_t kFirstChunk = 1 << 20;
    zip_uint64_t capacity = 0, done = 0;
    while (done < stated) {
        if (done == capacity) {
            capacity = std::min(stated, std::max(kFirstChunk, 2 * capacity));
            char* grown = static_cast<char*>(std::realloc(*buffer, static_cast<size_t>(capacity) + 1));
            if (!grown) return Refuse(why, ZipErrorText(ZIP_ER_MEMORY));
            *buffer = grown;
        }
        zip_int64_t n = zip_fread(file, *buffer + done, capacity - done);
        if (n < 0) return Refuse(why, zip_file_strerror(file));
        if (n == 0)
            return Refuse(why,
                          "it ends after " + std::to_string(done) + " of its " + std::to_string(stated) + " bytes");
        done += static_cast<zip_uint64_t>(n);
    }
    if (!*buffer) *buffer = static_cast<char*>(std::malloc(1));  // an empty entry
    if (!*buffer) return Refuse(why, ZipErrorText(ZIP_ER_MEMORY));
    // Reading on to the end lets libzip check the CRC, which catches a wrong
    // traditional password that passed the one-byte check.
    char extra;
    zip_int64_t n = zip_fread(file, &extra, 1);
    if (n < 0) return Refuse(why, zip_file_strerror(file));
    if (n > 0) return Refuse(why, "it is longer than its " + std::to_string(stated) + " bytes");
    return true;
}

}  // namespace

bool Pack::ReadIndex(uint64_t index, void** data, uint32_t* size, std::string& why, int* openError) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_Zip, index, 0, &st) != 0) return Refuse(why, zip_strerror(m_Zip));
    // Also keeps libzip from opening an entry whose encryption it refuses:
    // it leaks what it built for that one.
    const std::string unreadable = WhyUnreadable(st);
    if (!unreadable.empty()) return Refuse(why, unreadable);
    zip_file_t* file = zip_fopen_index(m_Zip, index, 0);
    if (!file) return Refuse(why, WhyNotOpened(index, openError));
    char* buffer = nullptr;
    const bool ok = ReadWhole(file, st.size, &buffer, why);
    zip_fclose(file);
    if (!ok) {
        std::free(buffer);
        const std::string damage = WhereDamaged(index);
        if (!damage.empty()) why = damage;
        return false;
    }
    buffer[st.size] = 0;
    *data = buffer;
    *size = static_cast<uint32_t>(st.size);
    return true;
}

}  // namespace gfxsdl
