// The help writer's parts on small fixtures: the source format, the book's files and links,
// the effect prose's completeness checks, and the GIF animations of the previews.
#include "engine/EffectCatalogue.h"
#include "tests/support/TempDir.h"
#include "tools/help-writer/BookSource.h"
#include "tools/help-writer/EffectPages.h"
#include "tools/help-writer/GifWriter.h"
#include "tools/help-writer/HelpBook.h"
#include "tools/help-writer/HelpSource.h"
#include "tools/help-writer/PreviewSink.h"

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace help_writer;
using testsupport::TempDir;

TEST(HelpSourceFormat, BlocksFieldsContinuationsAndBodies)
{
    std::string error;
    const auto blocks = ParseHelpSource("# a comment\n\n"
                                        "@page options\n"
                                        "title: The Options dialog\n"
                                        "keywords: a; b\n"
                                        "  c; d\n"
                                        "\n"
                                        "<p>Body: with a colon</p>\n"
                                        "\n"
                                        "@effects 1-4\n"
                                        "grain: rows\n"
                                        "<p>no blank line before the body</p>\n\n\n"
                                        "@text gallery\n"
                                        "Plain text body.\n",
        error);
    ASSERT_TRUE(blocks) << error;
    ASSERT_EQ(blocks->size(), 3u);
    const SourceBlock& page = (*blocks)[0];
    EXPECT_EQ(page.kind, "page");
    EXPECT_EQ(page.argument, "options");
    EXPECT_EQ(page.line, 3);
    EXPECT_EQ(page.field("title"), "The Options dialog");
    EXPECT_EQ(page.field("keywords"), "a; b c; d");
    EXPECT_EQ(page.body, "<p>Body: with a colon</p>\n");
    EXPECT_EQ((*blocks)[1].field("grain"), "rows");
    EXPECT_EQ((*blocks)[1].body, "<p>no blank line before the body</p>\n");
    EXPECT_EQ((*blocks)[2].body, "Plain text body.\n");
    EXPECT_EQ((*blocks)[2].field("missing", "fallback"), "fallback");
}

TEST(HelpSourceFormat, ErrorsNameTheLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"stray text\n@page a\n", "line 1: text before the first block"},
        {"@page a\ntitle: one\ntitle: two\n", "line 3: the field \"title\" is given twice"},
        {"\n@ nothing\n", "line 2: a block without a kind"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseHelpSource(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

HelpBook smallBook()
{
    HelpBook book;
    book.name = "DEMO";
    book.title = "Demo";
    book.pages.push_back({"index", "Front & back", 0, {"front"}, "<p>[[second]] and [[second|the <b>2nd</b>]] "
                                                                 "<img src=\"@book/pic.gif\"></p>\n"});
    book.pages.push_back({"second", "Second page", 1, {"second; page", "shared"},
        "<p>[[index]] <img src=\"@book/pic.gif\"> [[third]]</p>\n"});
    book.pages.push_back({"third", "Third", 2, {"shared"}, "<p>last</p>\n"});
    return book;
}

TEST(HelpBookFiles, LinksAndFolderPathsAreRelativeToEachPage)
{
    const TempDir dir;
    std::string error;
    ASSERT_TRUE(smallBook().write(dir.path(), error)) << error;

    const std::string front = dir.read("DEMO.html");
    EXPECT_NE(front.find("<a href=\"DEMO/second.html\">Second page</a>"), std::string::npos) << front;
    EXPECT_NE(front.find("<a href=\"DEMO/second.html\">the <b>2nd</b></a>"), std::string::npos) << front;
    EXPECT_NE(front.find("<img src=\"DEMO/pic.gif\">"), std::string::npos) << front;
    EXPECT_NE(front.find("<title>Front &amp; back</title>"), std::string::npos) << front;

    const std::string second = dir.read("DEMO/second.html");
    EXPECT_NE(second.find("<a href=\"../DEMO.html\">Front &amp; back</a>"), std::string::npos) << second;
    EXPECT_NE(second.find("<img src=\"pic.gif\">"), std::string::npos) << second;
    EXPECT_NE(second.find("<a href=\"../DEMO/third.html\">Third</a>"), std::string::npos) << second;
    // The bar: the front page, the page before and the page after.
    EXPECT_NE(second.find("&lt;&lt; Front &amp; back</a>"), std::string::npos) << second;
    EXPECT_NE(second.find("Third &gt;&gt;</a>"), std::string::npos) << second;

    EXPECT_EQ(dir.read("DEMO.book"), "peltrano-help-book\t1\n"
                                     "title\tDemo\n"
                                     "page\t0\tFront & back\tDEMO.html\n"
                                     "page\t1\tSecond page\tDEMO/second.html\n"
                                     "page\t2\tThird\tDEMO/third.html\n"
                                     "keyword\tfront\tDEMO.html\n"
                                     "keyword\tsecond; page\tDEMO/second.html\n"
                                     "keyword\tshared\tDEMO/second.html\n"
                                     "keyword\tshared\tDEMO/third.html\n");
}

TEST(HelpBookFiles, FaultyBooksAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        void (*spoil)(HelpBook&);
        const char* error;
    } cases[] = {
        {"unknown link", [](HelpBook& b) { b.pages[2].body = "[[nowhere]]"; },
            "page \"third\" links to \"nowhere\", which the book \"DEMO\" does not have"},
        {"open link", [](HelpBook& b) { b.pages[1].body = "[[third"; }, "page \"second\": \"[[\" without \"]]\""},
        {"same id", [](HelpBook& b) { b.pages[2].id = "second"; }, "the book \"DEMO\" has two pages named \"second\""},
        {"no pages", [](HelpBook& b) { b.pages.clear(); }, "the book \"DEMO\" has no pages"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        HelpBook book = smallBook();
        c.spoil(book);
        std::string error;
        EXPECT_FALSE(book.write(dir.path(), error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.what;
    }
}

TEST(HelpBookSource, BookAndPagesAreReadAndOtherBlocksHandedBack)
{
    std::string error;
    const auto blocks = ParseHelpSource("@book DEMO\ntitle: Demo\n\n@page index\ntitle: Front\n\n<p>x</p>\n"
                                        "@page more\ntitle: More\nlevel: 2\nkeywords: a;; b\n\n@family wipes\ntitle: W\n",
        error);
    ASSERT_TRUE(blocks) << error;
    HelpBook book;
    std::vector<SourceBlock> others;
    ASSERT_TRUE(ReadBook(*blocks, book, others, error)) << error;
    EXPECT_EQ(book.name, "DEMO");
    ASSERT_EQ(book.pages.size(), 2u);
    EXPECT_EQ(book.pages[0].level, 0) << "the first page is the front page";
    EXPECT_EQ(book.pages[1].level, 2);
    EXPECT_EQ(book.pages[1].keywords, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].kind, "family");

    for (const char* bad : {"@page a\ntitle: A\n", "@book X\n", "@book X\ntitle: X\n@page p\nlevel: 1\n",
             "@book X\ntitle: X\n@page p\ntitle: P\nlevel: 5\n"}) {
        const auto parsed = ParseHelpSource(bad, error);
        ASSERT_TRUE(parsed) << bad;
        HelpBook faulty;
        others.clear();
        EXPECT_FALSE(ReadBook(*parsed, faulty, others, error)) << bad;
    }
}

// Prose for every family the registry knows, with the shared texts: the smallest complete
// effect source.
std::string completeProse()
{
    std::string text = "@text method-1\nm1\n@text method-2\nm2\n@text method-3\nm3\n@text display-palette\np\n"
                       "@text display-any\na\n@text gallery\ng\n";
    std::vector<std::string> keys;
    for (int n = 0; n < engine::kEffectCount; ++n)
        if (std::find(keys.begin(), keys.end(), FamilyKey(n)) == keys.end())
            keys.push_back(FamilyKey(n));
    for (const std::string& key : keys)
        text += "@family " + key + "\ntitle: T " + key + "\ngrain: g\nsubgrain: s\ndelay: d\n\n<p>family body</p>\n";
    return text;
}

TEST(EffectProseChecks, RangesOverrideTheFamilyAndGapsAreRefused)
{
    std::string error;
    auto blocks = ParseHelpSource(completeProse() + "@effects 9-10\ngrain: period\ndisplay: palette\n<p>blinds</p>\n", error);
    ASSERT_TRUE(blocks) << error;
    EffectProse prose;
    ASSERT_TRUE(prose.read(*blocks, error)) << error;
    EXPECT_EQ(prose.effect(9).grain, "period");
    EXPECT_EQ(prose.effect(10).about, "<p>blinds</p>\n");
    EXPECT_TRUE(prose.needsPaletteDisplay(10));
    EXPECT_EQ(prose.effect(11).grain, "g") << "outside the range the family's text holds";
    EXPECT_FALSE(prose.needsPaletteDisplay(11));
    EXPECT_EQ(prose.families().front().key, "plain copy") << "families in the order of their first effect";

    const struct {
        std::string extra;
        std::string error;
    } cases[] = {
        {"@effects 111\ngrain: x\n", "expected an effect number 0-110 or a range A-B"},
        {"@effects 5-3\ngrain: x\n", "expected an effect number 0-110 or a range A-B"},
        {"@family nobody\ntitle: N\ngrain: g\nsubgrain: s\ndelay: d\n", "no effect belongs to the family \"nobody\""},
        {"@effects 44\ngrain: \n", "effect 44 lacks the meaning of its grain, subgrain or delay"},
        {"@chapter 1\n", "unknown block"},
    };
    for (const auto& c : cases) {
        blocks = ParseHelpSource(completeProse() + c.extra, error);
        ASSERT_TRUE(blocks) << c.extra;
        EXPECT_FALSE(prose.read(*blocks, error)) << c.extra;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    blocks = ParseHelpSource("@text method-1\nm1\n@family wipes\ntitle: W\ngrain: g\nsubgrain: s\ndelay: d\n", error);
    ASSERT_TRUE(blocks);
    EXPECT_FALSE(prose.read(*blocks, error));
    EXPECT_EQ(error, "the shared text \"@text method-2\" is missing");
}

TEST(EffectPagesOfABook, EveryEffectHasAPageWithItsFactsAndPreview)
{
    std::string error;
    const auto blocks = ParseHelpSource(completeProse(), error);
    ASSERT_TRUE(blocks) << error;
    EffectProse prose;
    ASSERT_TRUE(prose.read(*blocks, error)) << error;
    HelpBook book;
    book.name = "FX";
    book.pages.push_back({"index", "Effects", 0, {}, ""});
    for (const char* id : {"settings", "defaults", "transparency", "displays"})
        book.pages.push_back({id, id, 1, {}, ""});
    AddEffectPages(book, prose);

    const HelpPage* page = book.find("effect-025");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title, "Stack  from Bottom to Top") << "the name as the program lists it";
    EXPECT_NE(page->body.find("<img src=\"@book/preview-025.gif\""), std::string::npos);
    EXPECT_NE(page->body.find("<b>Method 3.</b> m3"), std::string::npos) << page->body;
    // Effect 9 on 640 x 480: grain 8, subgrain 0, delay 39.
    const HelpPage* blinds = book.find("effect-009");
    ASSERT_NE(blinds, nullptr);
    EXPECT_NE(blinds->body.find("<td>640 &times; 480</td><td>8</td><td>0</td><td>39</td>"), std::string::npos);
    // What a transition time does, from each effect's step model.
    const struct {
        const char* id;
        const char* says;
    } kTimed[] = {
        {"effect-000", "at once, whatever time is asked"},
        {"effect-001", "The grain sets its number of steps"},
        {"effect-030", "No setting changes its number of steps"},
        {"effect-039", "a frame per 20 pixels of the target"},
    };
    for (const auto& timed : kTimed) {
        const HelpPage* effect = book.find(timed.id);
        ASSERT_NE(effect, nullptr) << timed.id;
        EXPECT_NE(effect->body.find("<h2>A transition time</h2>"), std::string::npos) << timed.id;
        EXPECT_NE(effect->body.find(timed.says), std::string::npos) << timed.id << ": " << effect->body;
    }
    for (int n = 0; n < engine::kEffectCount; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "effect-%03d", n);
        EXPECT_NE(book.find(id), nullptr) << id;
    }
    const HelpPage* gallery = book.find("gallery");
    ASSERT_NE(gallery, nullptr);
    EXPECT_NE(gallery->body.find("preview-107.gif"), std::string::npos);
    EXPECT_NE(gallery->body.find("preview-110.gif"), std::string::npos) << "the effects beyond the classic ones";

    const TempDir dir;
    EXPECT_TRUE(book.write(dir.path(), error)) << error << ": every generated link names a page of the book";
}

// A GIF read back with giflib's own reader.
struct ReadGif {
    explicit ReadGif(const std::string& path)
    {
        int code = 0;
        gif = DGifOpenFileName(path.c_str(), &code);
        if (gif && DGifSlurp(gif) != GIF_OK) {
            DGifCloseFile(gif, &code);
            gif = nullptr;
        }
    }
    ~ReadGif()
    {
        int code = 0;
        if (gif)
            DGifCloseFile(gif, &code);
    }
    ReadGif(const ReadGif&) = delete;
    ReadGif& operator=(const ReadGif&) = delete;
    GifColorType pixel(int frame, int x, int y) const
    {
        const SavedImage& image = gif->SavedImages[frame];
        const GifImageDesc& d = image.ImageDesc;
        const int index = image.RasterBits[(y - d.Top) * d.Width + (x - d.Left)];
        return gif->SColorMap->Colors[index];
    }
    int delay(int frame) const
    {
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, frame, &control);
        return control.DelayTime;
    }
    GifFileType* gif = nullptr;
};

AnimationFrame solidFrame(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, int cs)
{
    AnimationFrame frame{std::vector<std::uint8_t>(std::size_t(width * height * 3)), cs};
    for (std::size_t i = 0; i < frame.rgb.size(); i += 3) {
        frame.rgb[i] = r;
        frame.rgb[i + 1] = g;
        frame.rgb[i + 2] = b;
    }
    return frame;
}

TEST(GifAnimation, FramesKeepTheirColoursAndDelaysAndStoreOnlyWhatChanged)
{
    const TempDir dir;
    std::vector<AnimationFrame> frames;
    frames.push_back(solidFrame(8, 6, 200, 40, 10, 50));
    frames.push_back(frames.back());
    frames.back().centiseconds = 7;
    for (int y = 2; y < 4; ++y) // a 3 x 2 block at (4, 2) turns blue
        for (int x = 4; x < 7; ++x) {
            std::uint8_t* p = &frames.back().rgb[std::size_t((y * 8 + x) * 3)];
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
        }
    frames.push_back(frames.back());
    frames.back().centiseconds = 0; // shown at least 1/100 s

    std::string error;
    ASSERT_TRUE(WriteGif(dir.path() / "a.gif", 8, 6, frames, error)) << error;
    const ReadGif gif(dir / "a.gif");
    ASSERT_NE(gif.gif, nullptr);
    ASSERT_EQ(gif.gif->ImageCount, 3);
    EXPECT_EQ(gif.gif->SWidth, 8);
    EXPECT_EQ(gif.gif->SHeight, 6);
    EXPECT_EQ(gif.delay(0), 50);
    EXPECT_EQ(gif.delay(1), 7);
    EXPECT_EQ(gif.delay(2), 1);
    const GifImageDesc& changed = gif.gif->SavedImages[1].ImageDesc;
    EXPECT_EQ((std::array{changed.Left, changed.Top, changed.Width, changed.Height}), (std::array{4, 2, 3, 2}));
    EXPECT_EQ(gif.gif->SavedImages[2].ImageDesc.Width * gif.gif->SavedImages[2].ImageDesc.Height, 1)
        << "an unchanged frame is one pixel";
    const auto near = [](GifColorType c, int r, int g, int b) {
        return std::abs(c.Red - r) <= 8 && std::abs(c.Green - g) <= 8 && std::abs(c.Blue - b) <= 8;
    };
    EXPECT_TRUE(near(gif.pixel(0, 0, 0), 200, 40, 10));
    EXPECT_TRUE(near(gif.pixel(1, 5, 3), 0, 0, 255));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.gif.part"));
}

TEST(GifAnimation, BadFramesAndUnwritableFilesAreRefused)
{
    const TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteGif(dir.path() / "none.gif", 8, 6, {}, error));
    const std::vector<AnimationFrame> wrongSize{solidFrame(4, 4, 1, 2, 3, 5)};
    EXPECT_FALSE(WriteGif(dir.path() / "wrong.gif", 8, 6, wrongSize, error));
    EXPECT_EQ(error, "a frame is not 8x6");
    const std::vector<AnimationFrame> one{solidFrame(8, 6, 1, 2, 3, 5)};
    EXPECT_FALSE(WriteGif(dir.path() / "missing" / "a.gif", 8, 6, one, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(PreviewTiming, TheScaledClockSamplesTheStepsAndTheEndsAreHeld)
{
    EXPECT_EQ(PlayTimeScale(0, 1500, 4000), 1.0);
    EXPECT_EQ(PlayTimeScale(2000, 1500, 4000), 1.0);
    EXPECT_EQ(PlayTimeScale(30, 1500, 4000), 50.0);
    EXPECT_EQ(PlayTimeScale(40000, 1500, 4000), 0.1);

    const int width = 2;
    const int height = 1;
    std::vector<std::uint8_t> pixels(std::size_t(width * height * 4));
    const auto image = [&](std::uint8_t shade) {
        std::fill(pixels.begin(), pixels.end(), shade);
        return render::FrameImage{width, height, pixels};
    };
    // Ten steps of 1 s each, the first at once, played five times as fast at 25 frames a
    // second: each step fills 200 ms, five sampling ticks.
    PreviewSink sink(25, 0.2);
    ASSERT_TRUE(sink.begin(image(0)));
    for (int step = 1; step <= 10; ++step) {
        const render::FrameStep at{step, 1000, long(step - 1) * 1000, 1};
        EXPECT_TRUE(sink.shows(at));
        ASSERT_TRUE(sink.frame(image(std::uint8_t(step)), at));
    }
    ASSERT_TRUE(sink.end(image(10), 10000));
    EXPECT_FALSE(sink.shows({11, 10, 10000, 1})) << "10 ms scaled to 2 fall between two samples";

    const std::vector<AnimationFrame> plain = sink.animation(0, 0);
    ASSERT_EQ(plain.size(), 10u) << "the screen before shows for no time when the first step is at once";
    for (const AnimationFrame& f : plain)
        EXPECT_EQ(f.centiseconds, 20);

    const std::vector<AnimationFrame> held = sink.animation(500, 1200);
    ASSERT_EQ(held.size(), 11u);
    EXPECT_EQ(held.front().rgb[0], 0);
    EXPECT_EQ(held.front().centiseconds, 50);
    EXPECT_EQ(held.back().rgb[0], 10);
    EXPECT_EQ(held.back().centiseconds, 120 + 20);
}

} // namespace
