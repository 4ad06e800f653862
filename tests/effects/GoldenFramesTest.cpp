// Golden frames: for the effects whose order is random, and a few others whose frames must
// not change, golden/frames.txt pins a hash of the target after every step of one run
// (effect, size, grain, and the seed of both random sources: the C runtime's generator and
// the scrambled orders). The manifest is reviewed like code:
//
//     PELTRANO_UPDATE_GOLDEN=1 build/tests/effects/effects_tests --gtest_filter='GoldenFrames*'
//
// rewrites it from what the effects draw now (the cases listed, plus one case for every
// scrambled effect that has none), and `git diff` shows what changed.
#include "../engine/EngineTestSupport.h"
#include "EffectsTestSupport.h"

#include "effects/EffectRegistry.h"
#include "engine/Random.h"
#include "engine/TransInfo.h"
#include "platform/kernel/CRand.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace enginetest;
using namespace engine;
using effectstest::Box;
using effectstest::effectRequest;

namespace {

struct Case {
    int effect = 0;
    int cx = 0;
    int cy = 0;
    int grain = 0;
    unsigned seed = 0;
    bool operator<(const Case& o) const
    {
        return std::tie(effect, cx, cy, grain, seed) < std::tie(o.effect, o.cx, o.cy, o.grain, o.seed);
    }
};

std::string keyOf(const Case& c)
{
    std::ostringstream s;
    s << c.effect << ' ' << c.cx << 'x' << c.cy << ' ' << c.grain << ' ' << c.seed;
    return s.str();
}

using Manifest = std::map<Case, std::vector<std::string>>;

// Lines "effect WxH grain seed : hash hash ...", '#' starts a comment.
Manifest readManifest(const std::string& path)
{
    Manifest m;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        Case c;
        char x = 0, colon = 0;
        s >> c.effect >> c.cx >> x >> c.cy >> c.grain >> c.seed >> colon;
        std::vector<std::string> hashes;
        for (std::string h; s >> h;)
            hashes.push_back(h);
        m[c] = hashes;
    }
    return m;
}

void writeManifest(const std::string& path, const Manifest& m)
{
    std::ofstream out(path, std::ios::trunc);
    out << "# effect WxH grain seed : FNV-1a hash of the target's true-colour pixels after each step\n";
    for (const auto& [c, hashes] : m) {
        out << keyOf(c) << " :";
        for (const std::string& h : hashes)
            out << ' ' << h;
        out << '\n';
    }
}

class GoldenFrames : public EngineTest {
protected:
    // The frames of one run on a black screen, the picture a seeded pattern of colours.
    std::vector<std::string> framesOf(const Case& c)
    {
        MemoryDc picture(c.cx, c.cy, false);
        std::mt19937 rng(c.seed);
        for (int y = 0; y < c.cy; ++y)
            for (int x = 0; x < c.cx; ++x)
                picture.surface().setPixel(x, y, rng() & 0x00FFFFFFu);
        PatBlt(dc, 0, 0, c.cx + 2, c.cy + 2, BLACKNESS);

        struct Hasher : FrameObserver {
            const Case* c = nullptr;
            std::vector<std::string> hashes;
            void onFrame(HDC hdc, int) override
            {
                MemoryDc copy(c->cx, c->cy, false);
                BitBlt(copy.dc, 0, 0, c->cx, c->cy, hdc, 1, 1, SRCCOPY);
                std::uint64_t h = 0xcbf29ce484222325ull;
                for (int y = 0; y < c->cy; ++y)
                    for (int x = 0; x < c->cx; ++x)
                        h = (h ^ copy.surface().pixel(x, y)) * 0x100000001b3ull;
                std::ostringstream s;
                s << std::hex << std::setw(16) << std::setfill('0') << h;
                hashes.push_back(s.str());
            }
        } hasher;
        hasher.c = &c;

        const TRANSINFO r = effectRequest(c.effect, dc, Box{1, 1, c.cx, c.cy}, picture.dc, 0, 0, c.grain);
        plt::crt::srand(c.seed);
        FixRandomOrderSeed(c.seed);
        SetFrameObserver(&hasher);
        PlayTransition(r);
        SetFrameObserver(nullptr);
        FixRandomOrderSeed(0);
        hasher.onFrame(dc, 0); // and the end, which an effect may draw after its last step
        return hasher.hashes;
    }
};

TEST_F(GoldenFrames, EveryPinnedRunDrawsItsFrames)
{
    const std::string path = GOLDEN_MANIFEST;
    Manifest manifest = readManifest(path);
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects()) {
        const bool pinned = std::any_of(manifest.begin(), manifest.end(), [&](const auto& m) { return m.first.effect == e.nEffect; });
        if (e.scrambled && !pinned)
            manifest[Case{e.nEffect, 37, 29, -1, 1}] = {};
    }

    if (const char* update = std::getenv("PELTRANO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        for (auto& [c, hashes] : manifest)
            hashes = framesOf(c);
        writeManifest(path, manifest);
        GTEST_SKIP() << "rewrote " << path << ": review it with git diff";
    }

    ASSERT_FALSE(manifest.empty()) << path << " lists no run";
    for (const auto& [c, hashes] : manifest) {
        SCOPED_TRACE("effect " + keyOf(c));
        ASSERT_FALSE(hashes.empty()) << "a scrambled effect without pinned frames: regenerate the manifest";
        const std::vector<std::string> now = framesOf(c);
        EXPECT_EQ(now.size(), hashes.size()) << "frames";
        for (std::size_t i = 0; i < std::min(now.size(), hashes.size()); ++i)
            if (now[i] != hashes[i]) {
                ADD_FAILURE() << "frame " << i + 1 << " differs first";
                break;
            }
    }
}

} // namespace
