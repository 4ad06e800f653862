// The budget of the pictures the slide list keeps in memory: pictures past it are refused by
// name and the rest of the list loads and shows as before.
#include "DemoTestSupport.h"

#include "demo/SlideList.h"
#include "demo/SlidePictureBudget.h"
#include "demo/SlideShow.h"
#include "engine/Pacing.h"
#include "platform/kernel/Kernel.h"
#include "tests/images/ImagesTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace demotest;
using namespace demo;

namespace {

constexpr const char* kBudgetVariable = "PELTRANO_SLIDE_MEMORY";

// Sets the budget variable for one test and puts back what was there.
class ScopedBudget {
public:
    explicit ScopedBudget(const char* value)
    {
        if (const char* old = std::getenv(kBudgetVariable))
            old_ = old;
        set(value);
    }
    ~ScopedBudget() { set(old_ ? old_->c_str() : nullptr); }
    static void set(const char* value)
    {
        if (value)
            ::setenv(kBudgetVariable, value, 1);
        else
            ::unsetenv(kBudgetVariable);
    }

private:
    std::optional<std::string> old_;
};

class SlidePictureBudgetTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        DeleteFilePalette();
        images::DeletePicturePalette();
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : plt::backend::headlessBackend()->messageBoxes())
            texts.push_back(box.text);
        return texts;
    }
};

TEST(SlidePictureBudget, FromTheEnvironmentOrAQuarterOfTheMachine)
{
    ScopedBudget unset(nullptr);
    const std::uint64_t quarter = SlidePictureBudget();
    EXPECT_GT(quarter, 0u);
    const struct {
        const char* value;
        std::uint64_t bytes;
    } cases[] = {
        {"1", 1u << 20},
        {"3072", std::uint64_t(3072) << 20},
        {"0", quarter},
        {"-5", quarter},
        {"12 MB", quarter},
        {"", quarter},
        {"99999999999999999999", quarter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScopedBudget budget(c.value);
        EXPECT_EQ(SlidePictureBudget(), c.bytes);
    }
}

// Headers of 54 bytes that claim 400 x 400 at 24 bits take blocks of 480,040 bytes (zeros, as
// for any file that ends early): two of them fit in a budget of 1 MiB, a third does not; a
// small picture still fits beside the two, and pictures read at each showing count nothing.
TEST_F(SlidePictureBudgetTest, PicturesPastTheBudgetAreRefusedAndTheShowGoesOn)
{
    ScopedBudget budget("1");
    imagestest::Bmp big;
    big.width = 400;
    big.height = 400;
    big.bitCount = 24;
    const std::string bigPath = dir.write("BIG.BMP", std::span<const std::uint8_t>(big.bytes()));
    writeTrueColorPicture(dir, "SMALL.BMP", 4, 2, [](int, int) { return RGB(200, 100, 50); });
    TearDown();
    dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=5\n"
                              "[SLIDE0]\nNAME=BIG.BMP\nFILETYPE=2\nDELAY=0\n"
                              "[SLIDE1]\nNAME=BIG.BMP\nFILETYPE=3\nDELAY=0\n"
                              "[SLIDE2]\nNAME=BIG.BMP\nFILETYPE=2\nDELAY=0\n"
                              "[SLIDE3]\nNAME=BIG.BMP\nFILETYPE=2\nDELAY=0\n"
                              "[SLIDE4]\nNAME=SMALL.BMP\nFILETYPE=2\nDELAY=0\n"
                              "[SLIDE5]\nNAME=BIG.BMP\nFILETYPE=2\nDELAY=0\n");
    open(800, 600);
    engine::SetPacingMode(engine::PACING_NONE, 0);

    ASSERT_EQ(nLastSlide, 5) << "every slide stays in the list";
    const bool kept[] = {true, false, true, false, true, false};
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hSlideDib[std::size_t(i)] != 0, kept[i]);
    }
    const std::string refused = "Out Of Memory On '" + bigPath + "'!";
    EXPECT_EQ(messages(), (std::vector<std::string>{refused, refused}));
    ASSERT_EQ(GlobalSize(hSlideDib[0]), 40u + 480000u);
    const auto* bits = static_cast<const std::uint8_t*>(GlobalLock(hSlideDib[0])) + 40;
    EXPECT_EQ(std::count(bits, bits + 480000, 0), 480000) << "the bits the file lacks are zeros";
    GlobalUnlock(hSlideDib[0]);

    // Loading a kept slide again counts its old picture no more.
    nCurSlide = 2;
    szFileBuf = SlideList[2].szName;
    CheckSlideFile(main);
    EXPECT_NE(hSlideDib[2], 0);
    EXPECT_EQ(messages().size(), 2u);

    // The refused slide shows nothing and stops nothing; the next one shows.
    SetActiveWindow(main);
    nCurSlide = 3;
    EXPECT_EQ(ShowCurrentSlide(), 1);
    nCurSlide = 4;
    EXPECT_EQ(ShowCurrentSlide(), 1);
    HDC hdc = GetDC(main);
    EXPECT_EQ(GetPixel(hdc, 3, 1), RGB(200, 100, 50));
    ReleaseDC(main, hdc);
    EXPECT_EQ(messages().size(), 2u);

    FreeSlidePictures();
    EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u) << "the list leaves no block behind";
}

} // namespace
