// Decoding the pictures a game loads at run time, as Texture_Load does it
// before the upload: one picture of 1024 x 768 in each layout real encoders
// write (Pillow, ImageMagick, cjpeg), made once at start into a temporary
// folder. Each iteration decodes one file from memory into ARGB texels.
#include "engine/sdl/Image.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A photograph-like picture: smooth gradients under a little noise, with a
// round sprite's alpha; then each layout written from it.
const char* const kMakePictures = R"(
import random, sys
from PIL import Image
random.seed(7)
w, h = 1024, 768
im = Image.new('RGBA', (w, h))
im.putdata([((x * 255 // w + random.randrange(8)) & 255, (y * 255 // h + random.randrange(8)) & 255,
             ((x + y) * 255 // (w + h)) & 255, 255 if (x - 512) ** 2 + (y - 384) ** 2 < 300 ** 2 else 0)
            for y in range(h) for x in range(w)])
folder = sys.argv[1]
im.save(folder + '/rgba.png')
im.convert('RGB').save(folder + '/rgb.png')
im.convert('L').save(folder + '/grey.png')
im.convert('RGB').quantize(256).save(folder + '/palette.png')
im.convert('RGB').save(folder + '/rgb.ppm')
im.convert('RGB').save(folder + '/photo.jpg', quality=90)
)";

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool MakePictures(const std::string& folder) {
    const std::string script = folder + "make.py";
    std::ofstream(script) << kMakePictures;
    const std::string f = "'" + folder + "'";
    return std::system(("/usr/bin/python3 " + script + " " + f).c_str()) == 0 &&
           std::system(("/usr/bin/convert " + f + "/rgba.png -interlace PNG " + f + "/interlaced.png").c_str()) == 0 &&
           std::system(("cjpeg -progressive " + f + "/rgb.ppm > " + f + "/progressive.jpg").c_str()) == 0;
}

void Decode(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        gfxsdl::DecodedImage image;
        std::string error;
        if (!gfxsdl::DecodeImage(bytes.data(), bytes.size(), image, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(image.argb.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TempFolder folder;
    if (!MakePictures(folder.Path())) {
        std::fprintf(stderr, "imagedecode_sdl: the pictures could not be made (Pillow, ImageMagick, cjpeg)\n");
        return 1;
    }
    for (const char* name :
         {"rgba.png", "rgb.png", "grey.png", "palette.png", "interlaced.png", "photo.jpg", "progressive.jpg"})
        benchmark::RegisterBenchmark(name, Decode, ReadAll(folder / name))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
