#include "engine/sdl/ZipMethods.h"

#include <zip.h>

#include <string>

namespace gfxsdl {

namespace {

// The methods that zip writers offer beyond Store, Deflate and BZip2.
struct MethodName {
    zip_int32_t method;
    const char* name;
};
constexpr MethodName kMethodNames[] = {
    {1, "Shrink"}, {2, "Reduce"},     {3, "Reduce"},     {4, "Reduce"},
    {5, "Reduce"}, {6, "Implode"},    {9, "Deflate64"},  {10, "PKWARE DCL Implode"},
    {14, "LZMA"},  {20, "Zstandard"}, {93, "Zstandard"}, {95, "XZ"},
    {96, "JPEG"},  {97, "WavPack"},   {98, "PPMd"},
};

std::string CompressionName(zip_int32_t method) {
    for (const MethodName& known : kMethodNames)
        if (known.method == method) return std::string(known.name) + " compression";
    return "compression method " + std::to_string(method);
}

bool IsAes(zip_uint16_t method) {
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

const char* const kProtectInstead = ", which this program cannot read; protect it with ZipCrypto";

}  // namespace

bool IsProtected(const struct zip_stat& st) {
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

bool CanDecrypt(const struct zip_stat& st) {
    return !IsProtected(st) || zip_encryption_method_supported(st.encryption_method, 0);
}

std::string WhyUnreadable(const struct zip_stat& st) {
    if (!(st.valid & ZIP_STAT_SIZE)) return "its size is not known";
    if (st.size >= 0xFFFFFFFFu) return "its " + std::to_string(st.size) + " bytes are 4 GB or more";
    // Beyond ZipCrypto and WinZip's AES, the zip format has only PKWARE's
    // strong encryption, which libzip does not undo.
    if (!CanDecrypt(st)) return std::string("it is protected with PKWARE's strong encryption") + kProtectInstead;
    // 7-Zip writes AES entries as WinZip's AE-2, with no CRC, where this
    // libzip checks a CRC on all but the smallest of them.
    if (IsAes(st.encryption_method) && (st.valid & ZIP_STAT_CRC) && st.crc == 0 && st.size > 0)
        return std::string("it is protected with AES as 7-Zip writes it (without a CRC)") + kProtectInstead;
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return "it uses " + CompressionName(st.comp_method) + ", which this program cannot read; pack it with Deflate";
    return "";
}

}  // namespace gfxsdl
