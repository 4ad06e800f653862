// The renderer's tests' pieces: pictures made in code and written as BMP files into a fresh
// temporary folder, runs of the whole program through its library with the output and the
// messages caught, PNG files read back, and a fixture that fails a test when a run leaves a
// window, a DC, a drawing object, a memory block or an open file behind.
#pragma once

#include "images/DibPalette.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/UserState.h"
#include "render/RenderMain.h"
#include "tests/support/PixelImage.h"
#include "tests/support/TempDir.h"

#include "../images/ImagesTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rendertest {

using testsupport::TempDir;

using testsupport::sameImage;

// Pixels 0x00RRGGBB, top row first.
struct Image : testsupport::PixelImage {
    static Image filled(int width, int height, const std::function<std::uint32_t(int, int)>& color)
    {
        Image image;
        image.width = width;
        image.height = height;
        image.pixels.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.set(x, y, color(x, y));
        return image;
    }

    // This picture with `inner` put down at (x, y), cut to this one.
    Image with(const Image& inner, int x0, int y0) const
    {
        Image out = *this;
        for (int y = 0; y < inner.height; ++y)
            for (int x = 0; x < inner.width; ++x)
                if (x0 + x >= 0 && x0 + x < width && y0 + y >= 0 && y0 + y < height)
                    out.set(x0 + x, y0 + y, inner.at(x, y));
        return out;
    }

    // A 24-bit bottom-up BMP file.
    imagestest::Bytes bmp() const
    {
        imagestest::Bmp file;
        file.width = width;
        file.height = height;
        file.bitCount = 24;
        const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
        file.bits.assign(stride * std::size_t(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = file.bits.data() + std::size_t(height - 1 - y) * stride + std::size_t(x) * 3;
                const std::uint32_t c = at(x, y);
                p[0] = std::uint8_t(c);
                p[1] = std::uint8_t(c >> 8);
                p[2] = std::uint8_t(c >> 16);
            }
        return file.bytes();
    }
};

// A PNG file read back as 0x00RRGGBB pixels; nullopt when libpng cannot read it.
inline std::optional<Image> readPng(const std::string& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return std::nullopt;
    png.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(std::size_t(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    for (std::uint32_t& p : pixels)
        p &= 0x00FFFFFFu;
    return Image{{int(png.width), int(png.height), std::move(pixels)}};
}

// One line of frames.csv.
struct CsvFrame {
    long index = 0;
    long delay = 0;
    long time = 0;
    int effect = 0;
};

inline std::vector<CsvFrame> readCsv(const std::string& path)
{
    std::vector<CsvFrame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        CsvFrame f;
        char c1 = 0, c2 = 0, c3 = 0;
        std::istringstream fields(line);
        fields >> f.index >> c1 >> f.delay >> c2 >> f.time >> c3 >> f.effect;
        EXPECT_TRUE(fields && c1 == ',' && c2 == ',' && c3 == ',') << "bad line '" << line << "'";
        frames.push_back(f);
    }
    return frames;
}

// The names in a folder, sorted.
inline std::vector<std::string> listFolder(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a program found on the PATH with `args` and returns what it printed on standard
// output, or nullopt when it cannot be started or does not exit with 0.
inline std::optional<std::string> runProgram(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while (!failed && ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0)
            out.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    if (failed || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

inline bool programInstalled(const std::string& name) { return runProgram({name, "-version"}).has_value(); }

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class RenderTest : public ::testing::Test {
protected:
    RunResult run(const std::vector<std::string>& args)
    {
        std::ostringstream out, err;
        render::RenderIo io{out, err, false};
        RunResult r;
        r.exitCode = render::runRender(args, io);
        r.out = out.str();
        r.err = err.str();
        expectNothingLeft();
        return r;
    }

    // Every run leaves the process as it found it.
    static void expectNothingLeft()
    {
        for (plt::ObjectKind k : {plt::ObjectKind::DC, plt::ObjectKind::Bitmap, plt::ObjectKind::Palette,
                 plt::ObjectKind::Brush, plt::ObjectKind::Pen, plt::ObjectKind::Font, plt::ObjectKind::Region})
            EXPECT_EQ(plt::gdi::liveObjects(k), 0u) << "drawing objects of kind " << int(k) << " leaked";
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u) << "a window was left";
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u) << "a memory block leaked";
        EXPECT_EQ(plt::kernel::openFileCount(), 0u) << "a file was left open";
        EXPECT_EQ(images::hPicturePalette, 0) << "the picture palette was left";
    }

    std::string picture(const std::string& name, const Image& image) const { return dir.write(name, image.bmp()); }

    TempDir dir;
};

} // namespace rendertest
