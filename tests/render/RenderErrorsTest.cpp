// Bad input ends with one line on standard error, the exit code of its cause, and nothing
// under an output's final name (nor a temporary left beside it); a good output replaces an
// old file of its name.
#include "PeltranoVersion.h"
#include "RenderTestSupport.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

struct Failing {
    const char* what;
    std::vector<std::string> args; // "@" stands for the test's folder
    int exitCode;
    std::string says;              // a part of the message, "@" for the folder
};

class RenderErrors : public RenderTest {
protected:
    std::string expand(std::string s) const
    {
        for (std::size_t at; (at = s.find('@')) != std::string::npos;)
            s.replace(at, 1, dir / "");
        return s;
    }
};

TEST_F(RenderErrors, EachCauseHasItsCodeAndLeavesNoOutput)
{
    const std::string good = picture("good.bmp", Image::filled(20, 10, [](int x, int) { return std::uint32_t(x * 9); }));
    dir.write("broken.bmp", std::string("BM this is no bitmap"));
    dir.write("full/keep.txt", std::string("mine"));
    const std::vector<std::string> before = listFolder(dir / "");

    const Failing cases[] = {
        {"a missing picture", {"--to", "@nothing.bmp", "--effect", "1", "--out", "@out"}, 2,
            "File Not Found! '@nothing.bmp'"},
        {"a broken picture", {"--to", "@broken.bmp", "--effect", "1", "--out", "@out.png"}, 2,
            "Not a Supported Bitmap File! '@broken.bmp'"},
        {"a missing picture before", {"--from", "@gone.bmp", "--to", "@good.bmp", "--effect", "1", "--out", "@out"}, 2,
            "File Not Found! '@gone.bmp'"},
        {"an unknown effect", {"--to", "@good.bmp", "--effect", "Wipe Sideways", "--out", "@out"}, 1, "--effect"},
        {"a screen of width 0", {"--to", "@good.bmp", "--effect", "1", "--size", "0x100", "--out", "@out"}, 1, "--size"},
        {"a screen too large", {"--to", "@good.bmp", "--effect", "1", "--size", "16385x100", "--out", "@out"}, 1,
            "--size"},
        {"a picture placed beyond the largest screen", {"--to", "@good.bmp", "--effect", "1", "--at", "16380,0",
            "--out", "@out"}, 1, "16400x10 screen; give --size"},
        {"a folder in a folder that does not exist", {"--to", "@good.bmp", "--effect", "1", "--out", "@no/such/out"},
            3, "cannot create the folder '@no/such/out'"},
        {"a folder that holds files", {"--to", "@good.bmp", "--effect", "1", "--out", "@full"}, 3, "not empty"},
        {"a picture file where a folder is", {"--to", "@good.bmp", "--effect", "1", "--out", "@full.png"}, 3, ""},
        {"a picture in a folder that does not exist", {"--to", "@good.bmp", "--effect", "1", "--out", "@no/x.png"}, 3,
            "cannot create '@no/x.png'"},
    };
    std::filesystem::create_directory(dir / "full.png");
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args;
        for (const auto& a : c.args)
            args.push_back(expand(a));
        const RunResult r = run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(expand(c.says)), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.starts_with("peltrano-render: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_EQ(r.out, "");
        std::vector<std::string> now = listFolder(dir / "");
        std::erase(now, "full.png");
        EXPECT_EQ(now, before) << "no output and no temporary file is left";
        EXPECT_EQ(listFolder(dir / "full"), std::vector<std::string>{"keep.txt"});
    }
}

TEST_F(RenderErrors, WithoutFfmpegAnAnimationIsRefusedBeforeAnyWork)
{
    const std::string good = picture("good.bmp", Image::filled(20, 10, [](int, int) { return 0x123456u; }));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir / "no-programs-here").c_str(), 1);
    const RunResult r = run({"--to", good, "--effect", "1", "--out", dir / "clip.mp4"});
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "peltrano-render: ffmpeg is not installed (Debian package ffmpeg)\n");
    EXPECT_EQ(listFolder(dir / ""), std::vector<std::string>{"good.bmp"});
}

TEST_F(RenderErrors, HelpVersionAndAnEmptyFolderAreNoErrors)
{
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
    EXPECT_NE(help.out.find("\n  --version "), std::string::npos);
    EXPECT_EQ(help.err, "");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"--bogus", "--version"}}) {
        const RunResult version = run(args);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, "peltrano-render " + std::string(peltrano::kVersion) + "\n");
        EXPECT_EQ(version.err, "");
    }

    const std::string good = picture("good.bmp", Image::filled(20, 10, [](int, int) { return 0x123456u; }));
    std::filesystem::create_directory(dir / "empty");
    const RunResult r = run({"--to", good, "--effect", "1", "--out", dir / "empty/"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(listFolder(dir / "empty").empty());
}

// The list names every effect with its family, and tells which of them draw as effect
// 0 for now: the registry's list, not one of its own.
TEST_F(RenderErrors, ListEffectsNamesEveryEffectWithItsFamily)
{
    const RunResult r = run({"--list-effects"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), engine::kEffectCount);
    EXPECT_NE(r.out.find("0\tNormal Display\tplain copy\n"), std::string::npos);
    EXPECT_NE(r.out.find("11\tExplode\twipes\n"), std::string::npos);
    EXPECT_NE(r.out.find("40\tWave from Top to Bottom\twaves\n"), std::string::npos);
    EXPECT_NE(r.out.find("25\tStack  from Bottom to Top"), std::string::npos);
    EXPECT_NE(r.out.find("108\tCrossfade\tcrossfades\n"), std::string::npos);
    EXPECT_NE(r.out.find("110\tFade through White\tcrossfades\n"), std::string::npos);
    std::size_t without = 0;
    for (std::size_t at = 0; (at = r.out.find("no routine yet", at)) != std::string::npos; ++at)
        ++without;
    EXPECT_EQ(without, std::size_t(engine::kEffectCount - 1) - effects::RegisteredEffects().size());
}

TEST_F(RenderErrors, AnOutputReplacesTheOldFileOfItsName)
{
    const Image to = Image::filled(20, 10, [](int x, int y) { return std::uint32_t(x * 10 + y); });
    const std::string good = picture("good.bmp", to);
    const std::string out = dir.write("final.png", std::string("an old file"));
    const RunResult r = run({"--to", good, "--effect", "1", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto final = readPng(out);
    ASSERT_TRUE(final);
    EXPECT_TRUE(sameImage(*final, to));
    EXPECT_EQ(listFolder(dir / ""), (std::vector<std::string>{"final.png", "good.bmp"}));
}

} // namespace
