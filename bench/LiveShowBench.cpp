// The program's folder show as a user runs it: eight 1920x1080 JPEG photos, full screen on a
// 1920x1080 screen of the Qt backend, `--transition 1.2 --hold 2 --effect N`, for a sample of
// sixteen effects from every family. Each slide's cycle runs from the first frame of its
// transition to the first frame of the next slide's; a slide asks for 1.2 s of transition and
// 2 s of hold, 3.2 s in all. Each benchmark iteration is one cycle (its time is the cycle's),
// and the counters give, as ratios of what was asked (1.00 = exact):
//   cycle       the mean cycle / 3.2 s
//   worst       the cycle farthest from 3.2 s / 3.2 s
//   transition  the mean transition, first frame to last showing / 1.2 s
// and the two parts of the rest: `hold_s` (the end of a transition to the next slide's
// request, the show's timer) and `prepare_ms` (the request to the first frame: reading and
// fitting the photo, preparing the effect, drawing its first step). An effect whose worst cycle
// misses 3.2 s by more than 3 % gets a line of its own after its row.
//
// The screen: under X (DISPLAY set) the display's, else Qt's offscreen platform with one
// 1920x1080 screen. `--cycles=N` (default 2) times N cycles per effect, so N + 1 slides;
// --benchmark_filter picks effects (Effect39, say).
#include "RatioReport.h"

#include "demo/CommandLine.h"
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "effects/EffectRegistry.h"
#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/support/PhotoEncoders.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kPhotos = 8;
constexpr double kTransitionSeconds = 1.2;
constexpr double kHoldSeconds = 2.0;
constexpr double kCycleSeconds = kTransitionSeconds + kHoldSeconds;
constexpr double kTolerance = 0.03;
// A slide that has not begun this long after the previous one ends the run as an error.
constexpr auto kSlideTimeout = std::chrono::milliseconds(15000);

// One effect or two from every family: the plain and the stretched kinds of drawing, the
// slow ones of the catalogue's defaults (Blocks, Stack, Pixel Fade), the crossfade.
constexpr int kSample[] = {1, 9, 16, 24, 28, 34, 39, 40, 44, 50, 67, 74, 82, 90, 100, 108};

int cyclesPerEffect = 2;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Photo-like pictures: smooth shading, each photo its own, with fine grain.
void writePhotos(const testsupport::TempDir& dir)
{
    for (int n = 0; n < kPhotos; ++n) {
        std::uint32_t noise = 12345u + std::uint32_t(n);
        const auto pixel = [&](int x, int y) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 28) - 8;
            const double shade = 0.5 + 0.5 * std::sin(x * 0.004 + n) * std::cos(y * 0.005 - n);
            const auto channel = [&](double v) { return std::uint8_t(std::clamp(int(v) + grain, 0, 255)); };
            return testsupport::Rgba{channel(40 + 180 * shade), channel(220 - 150 * shade + 10 * n), channel(60 + 20 * n)};
        };
        dir.write("photos/IMG_" + std::to_string(n + 1) + ".jpg",
            testsupport::EncodeJpeg(kScreenWidth, kScreenHeight, pixel, {.quality = 90}));
    }
}

// Sees the frames of the show's transitions: the first frame of each, and its last showing.
class SlideObserver : public engine::FrameObserver {
public:
    void onFrame(HDC, int) override
    {
        if (inTransition)
            return;
        inTransition = true;
        firstFrame = Clock::now();
        lastShown = firstFrame;
        if (stopAtFirstFrame)
            engine::StopTransition(); // the run is over: the next step ends the transition
    }
    void onShown() override { lastShown = Clock::now(); }

    bool inTransition = false;
    bool stopAtFirstFrame = false;
    Clock::time_point firstFrame{}, lastShown{};
};

struct Slide {
    Clock::time_point requested{}, firstFrame{}, ended{};
};

void watchdogTick(HWND, UINT, UINT, DWORD) {}

// The effect's name as the program's string table gives it.
std::string effectName(int effect)
{
    char name[128] = {};
    LoadString(plt::kernel::programInstance(), UINT(effect), name, sizeof name);
    return name;
}

// The program's show of the photos with one effect, full screen, its message loop run here
// as WinMain runs it, until each slide in turn has played.
class LiveShow {
public:
    LiveShow(const testsupport::TempDir& dir, int effect)
    {
        demo::program() = demo::ProgramState{};
        demo::program().programDirectory = dir.path().string() + "/";
        const std::vector<std::string> args = {"--transition", "1.2", "--hold", "2", "--effect", std::to_string(effect),
            "--fullscreen", dir / "photos"};
        const demo::CommandLine line = demo::ParseCommandLine(args);
        if (!line.error.empty()) {
            error_ = line.error;
            return;
        }
        if (!demo::BeginShowOfPaths(line.paths, line.show, std::cerr)) {
            error_ = "the photos give no show";
            return;
        }
        engine::SetFrameObserver(&observer_);
        main_ = demo::CreateMainWindow(plt::kernel::programInstance(), SW_SHOWNORMAL);
        if (!main_) {
            error_ = "no main window";
            return;
        }
        SetActiveWindow(main_); // as the window manager gives a new window the focus
        RECT client{};
        GetClientRect(main_, &client);
        if (client.right != kScreenWidth || client.bottom != kScreenHeight)
            error_ = "the full-screen window is " + std::to_string(client.right) + "x" + std::to_string(client.bottom)
                + ", not 1920x1080: the screen needs that size (Xvfb -screen 0 1920x1080x24)";
    }
    LiveShow(const LiveShow&) = delete;
    LiveShow& operator=(const LiveShow&) = delete;
    ~LiveShow()
    {
        if (main_ && IsWindow(main_)) {
            DestroyWindow(main_);
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0) > 0)
                DispatchMessage(&msg);
        }
        engine::SetFrameObserver(nullptr);
        demo::EndFolderShow();
        demo::nLastSlide = demo::nCurSlide = -1;
        UnregisterClass("Peltrano", plt::kernel::programInstance());
    }

    const std::string& error() const { return error_; }

    // Runs the loop until the next slide's transition is over (or, for the `last`, until its
    // first frame, which ends it); false when none came in time.
    bool playNextSlide(bool last, Slide& slide)
    {
        observer_.stopAtFirstFrame = last;
        // Wakes the loop if the show stops. Armed for one slide only: a timer due that a
        // transition's own wait (for the program's window's messages) does not take would
        // make that wait poll.
        const UINT watchdog = SetTimer(0, 0, UINT(kSlideTimeout.count()), watchdogTick);
        const Clock::time_point deadline = Clock::now() + kSlideTimeout;
        bool played = false;
        MSG msg;
        while (!played && Clock::now() < deadline && GetMessage(&msg, 0, 0, 0) > 0) {
            if (msg.message == demo::WM_SHOWSLIDE && msg.hwnd == main_)
                slide.requested = Clock::now();
            TranslateMessage(&msg);
            DispatchMessage(&msg); // a slide's whole transition runs in its WM_SHOWSLIDE
            if (observer_.inTransition && !engine::TransitionRunning()) {
                observer_.inTransition = false;
                slide.firstFrame = observer_.firstFrame;
                slide.ended = observer_.lastShown;
                played = true;
            }
        }
        KillTimer(0, watchdog);
        return played;
    }

private:
    SlideObserver observer_;
    HWND main_ = 0;
    std::string error_;
};

const testsupport::TempDir& photoFolder()
{
    static const testsupport::TempDir dir;
    static const bool written = (writePhotos(dir), true);
    (void)written;
    return dir;
}

void playEffect(benchmark::State& state, int effect)
{
    LiveShow show(photoFolder(), effect);
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    std::vector<Slide> slides(1);
    if (!show.playNextSlide(false, slides[0])) {
        state.SkipWithError("the show did not start");
        return;
    }
    for (auto _ : state) {
        Slide next;
        if (!show.playNextSlide(slides.size() == std::size_t(state.max_iterations), next)) {
            state.SkipWithError("the next slide did not come");
            return;
        }
        state.SetIterationTime(seconds(next.firstFrame - slides.back().firstFrame));
        slides.push_back(next);
    }

    double cycles = 0, worst = kCycleSeconds, transitions = 0, holds = 0, prepares = 0;
    const std::size_t n = slides.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double cycle = seconds(slides[i + 1].firstFrame - slides[i].firstFrame);
        cycles += cycle;
        if (std::abs(cycle - kCycleSeconds) > std::abs(worst - kCycleSeconds))
            worst = cycle;
        transitions += seconds(slides[i].ended - slides[i].firstFrame);
        holds += ms(slides[i + 1].requested - slides[i].ended);
        prepares += ms(slides[i + 1].firstFrame - slides[i + 1].requested);
    }
    const double meanRatio = cycles / double(n) / kCycleSeconds;
    const double worstRatio = worst / kCycleSeconds;
    state.counters["cycle"] = meanRatio;
    state.counters["worst"] = worstRatio;
    state.counters["transition"] = transitions / double(n) / kTransitionSeconds;
    state.counters["hold_s"] = holds / double(n) / 1000;
    state.counters["prepare_ms"] = prepares / double(n);
    if (std::abs(worstRatio - 1) > kTolerance)
        std::printf("MISSES 3%%: effect %d (%s): mean cycle %.3f, worst %.3f (%+.0f ms), transition %.3f, hold %.0f ms, "
                    "prepare %.0f ms\n",
            effect, effectName(effect).c_str(), meanRatio, worstRatio, (worst - kCycleSeconds) * 1000,
            transitions / double(n) / kTransitionSeconds, holds / double(n), prepares / double(n));
}

// Qt's screen, chosen before Qt starts: offscreen unless an X display is there (or the
// platform is named), of 1920x1080 either way.
void chooseScreen(const testsupport::TempDir& dir)
{
    ::setenv("PELTRANO_SCREEN", "1920x1080", 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const bool offscreen = platform ? std::strcmp(platform, "offscreen") == 0 : !display || !*display;
    if (!offscreen)
        return;
    const std::string config = dir.write("offscreen-screen.json",
        std::string(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                    R"("logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})"));
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

// Takes --cycles=N out of the arguments.
bool readCycles(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cycles=", 9) == 0) {
            cyclesPerEffect = std::atoi(argv[i] + 9);
            if (cyclesPerEffect < 1) {
                std::fprintf(stderr, "live_show_bench: --cycles needs a count of at least 1\n");
                return false;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!readCycles(argc, argv))
        return 2;
    const testsupport::TempDir screenDir;
    chooseScreen(screenDir);
    plt::user::useQtBackend();
    plt::user::registerResources(plt::kernel::programInstance(), resources::pltdemoResources());
    effects::RegisterEffectRoutines();
    std::printf("Writing %d photos, %d cycles per effect\n", kPhotos, cyclesPerEffect);
    photoFolder();
    for (const int effect : kSample)
        benchmark::RegisterBenchmark(("FolderShow1080p/Effect" + std::to_string(effect)).c_str(),
            [effect](benchmark::State& state) { playEffect(state, effect); })
            ->Iterations(cyclesPerEffect)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return runBenchmarksWithRatios(argc, argv);
}
