#include "engine/sdl/Jpeg.h"

#include "engine/Limits.h"
#include "engine/sdl/PictureHeader.h"

#include <cstdio>  // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace gfxsdl {

namespace {

// Encoders write a few scans (cjpeg takes at most 100); a crafted file can
// repeat a scan of a few bytes that makes the decoder visit every block,
// without end.
constexpr int kMaxScans = 500;

struct Errors {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Known once the header is read.
    bool singleScan = false;
    bool dataEnded = false;
    bool scanRanOut = false;
};

[[noreturn]] void Fail(j_common_ptr jpeg) {
    Errors& errors = *reinterpret_cast<Errors*>(jpeg->err);
    jpeg->err->format_message(jpeg, errors.message);
    std::longjmp(errors.jump, 1);
}

// Called as the decoder goes; ends it past the last scan allowed.
void CountScans(j_common_ptr jpeg) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(jpeg);
    if (decompress->input_scan_number <= kMaxScans) return;
    Errors& errors = *reinterpret_cast<Errors*>(jpeg->err);
    std::snprintf(errors.message, sizeof errors.message, "it has more than %d scans", kMaxScans);
    std::longjmp(errors.jump, 1);
}

// Warnings about damaged data are passed over, as other decoders do, but for
// the data's end before the end marker: the file is cut short, and libjpeg
// would fill the rows or scans it lacks. Only a picture of one scan that
// lacks nothing but its end marker has every row, and draws as it does
// elsewhere.
void Tell(j_common_ptr jpeg, int level) {
    if (level >= 0) return;
    Errors& errors = *reinterpret_cast<Errors*>(jpeg->err);
    if (jpeg->err->msg_code == JWRN_JPEG_EOF) errors.dataEnded = true;
    if (jpeg->err->msg_code == JWRN_HIT_MARKER) errors.scanRanOut = true;
    if (errors.dataEnded && (!errors.singleScan || errors.scanRanOut)) {
        jpeg->err->msg_code = JWRN_JPEG_EOF;
        Fail(jpeg);
    }
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const J_COLOR_SPACE kArgb = JCS_EXT_BGRA;
#else
const J_COLOR_SPACE kArgb = JCS_EXT_ARGB;
#endif

uint32_t Scale(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// CMYK as libjpeg gives it, inverted when an Adobe marker says so (as every
// encoder that writes CMYK does), to ARGB in place.
void CmykToArgb(std::vector<uint32_t>& texels, bool inverted) {
    for (uint32_t& texel : texels) {
        uint8_t cmyk[4];
        std::memcpy(cmyk, &texel, 4);
        if (!inverted)
            for (uint8_t& v : cmyk) v = static_cast<uint8_t>(255 - v);
        texel = 0xFF000000u | Scale(cmyk[0], cmyk[3]) << 16 | Scale(cmyk[1], cmyk[3]) << 8 | Scale(cmyk[2], cmyk[3]);
    }
}

enum class Read { Done, Failed, TooLarge };

// libjpeg's errors come back here by longjmp, so nothing in this frame has a
// destructor or changes after setjmp; the texels and rows live in the caller.
// The picture's size is in `image` also when it is refused for it.
Read ReadPicture(jpeg_decompress_struct& jpeg, Errors& errors, const uint8_t* data, size_t size, DecodedImage& image,
                 std::vector<JSAMPROW>& rows) {
    if (setjmp(errors.jump)) return Read::Failed;
    jpeg_create_decompress(&jpeg);
    jpeg.progress = &errors.progress;
    jpeg_mem_src(&jpeg, data, static_cast<unsigned long>(size));
    jpeg_read_header(&jpeg, TRUE);
    errors.singleScan = !jpeg_has_multiple_scans(&jpeg);
    image.width = static_cast<int>(jpeg.image_width);
    image.height = static_cast<int>(jpeg.image_height);
    if (!gfxlimits::PictureAllowed(jpeg.image_width, jpeg.image_height)) return Read::TooLarge;
    const bool cmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
    jpeg.out_color_space = cmyk ? JCS_CMYK : kArgb;
    jpeg_start_decompress(&jpeg);
    if (jpeg.output_width != jpeg.image_width || jpeg.output_height != jpeg.image_height || jpeg.output_components != 4)
        ERREXIT(&jpeg, JERR_CONVERSION_NOTIMPL);
    image.argb.resize(size_t(jpeg.output_width) * jpeg.output_height);
    rows.resize(jpeg.output_height);
    for (JDIMENSION y = 0; y < jpeg.output_height; ++y)
        rows[y] = reinterpret_cast<JSAMPROW>(&image.argb[size_t(y) * jpeg.output_width]);
    while (jpeg.output_scanline < jpeg.output_height)
        jpeg_read_scanlines(&jpeg, &rows[jpeg.output_scanline], jpeg.output_height - jpeg.output_scanline);
    jpeg_finish_decompress(&jpeg);
    if (cmyk) CmykToArgb(image.argb, jpeg.saw_Adobe_marker);
    return Read::Done;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& image, std::string& error) {
    jpeg_decompress_struct jpeg;
    std::memset(&jpeg, 0, sizeof jpeg);
    Errors errors;
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Fail;
    errors.manager.emit_message = Tell;
    errors.progress = jpeg_progress_mgr{};
    errors.progress.progress_monitor = CountScans;
    errors.message[0] = '\0';
    std::vector<JSAMPROW> rows;
    const Read read = ReadPicture(jpeg, errors, data, size, image, rows);
    jpeg_destroy_decompress(&jpeg);
    if (read == Read::Done) return true;
    error = read == Read::Failed ? errors.message : SizeNotTaken(image.width, image.height);
    image = DecodedImage();
    return false;
}

}  // namespace gfxsdl
