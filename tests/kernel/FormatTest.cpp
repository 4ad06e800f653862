#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

template <class... Args>
std::string format(const char* pattern, const Args&... args)
{
    char out[1100];
    const int count = wsprintf(out, pattern, args...);
    EXPECT_EQ(count, static_cast<int>(std::strlen(out))) << "the result counts the characters written";
    return out;
}

struct Case {
    std::string actual;
    std::string expected;
};

TEST(KernelFormat, ConversionsFlagsAndWidths)
{
    const std::vector<Case> cases = {
        {format("%i %d", 7, -7), "7 -7"},
        {format("%u", -1), "4294967295"},
        {format("%lu %ld", LONG{-1}, LONG{-2147483647 - 1}), "4294967295 -2147483648"},
        {format("%li", 123456789L), "123456789"},
        {format("%x %X %lx", 255, 0xBEEF, DWORD{0xDEADBEEF}), "ff BEEF deadbeef"},
        {format("%#x %#X %#x", 255, 255, 0), "0xff 0XFF 0"},
        {format("[%5d][%-5d][%05d][%.3d]", 42, 42, -42, 7), "[   42][42   ][-0042][007]"},
        {format("[%08.3d]", 5), "[     005]"},
        {format("[%s][%10s][%-4s][%.2s]", "abc", "right", "l", "abcdef"), "[abc][     right][l   ][ab]"},
        {format("%ls", std::string("a string")), "a string"},
        {format("%s", static_cast<const char*>(nullptr)), "(null)"},
        {format("%c%c%3c", 'C', 100, 'x'), "Cd  x"},
        {format("100%% sure, 5%"), "100% sure, 5"},
        {format("%q"), "q"},
        // Integers print at the width of the type passed, as 16-bit values did.
        {format("%x %u %d", short{-1}, WORD{65535}, WORD{65535}), "ffff 65535 65535"},
        {format("%d", true), "1"},
        // Lines the programs format.
        {format("%ls%ls%ls", "/opt/demo/", "PIC1", ".BMP"), "/opt/demo/PIC1.BMP"},
        {format("[AddItem(%s,%s,%s,%d)]", "/d/P.EXE", "Demo", "/d/P.EXE", 0), "[AddItem(/d/P.EXE,Demo,/d/P.EXE,0)]"},
        {format("Drive %c: contains %ldK", 'C', LONG{300}), "Drive C: contains 300K"},
        {format("SLIDE%i", 49), "SLIDE49"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(KernelFormat, MissingOrMismatchedArgumentsGiveEmptyFields)
{
    EXPECT_EQ(format("[%d][%s]", "text", 5), "[][]");
    EXPECT_EQ(format("[%d][%d][%5s]", 1), "[1][][     ]");
    EXPECT_EQ(format("%c", "x"), "");
}

TEST(KernelFormat, OutputStopsAtTheBufferLimit)
{
    const std::string longText(2000, 'a');
    std::vector<char> out(1100, 'x');
    EXPECT_EQ(wsprintf(out.data(), "%s%d", longText, 12345), 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(out[1024], 'x') << "nothing written past 1024 bytes";

    EXPECT_EQ(wsprintf(out.data(), "%99999999999d|", 1), 1023) << "a huge width is cut, not overflowed";
}

TEST(KernelFormat, BoundedFormattingAndForwardedArguments)
{
    char small[6];
    const auto args = plt::kernel::formatArgs(12345678);
    EXPECT_EQ(plt::kernel::formatInto(small, "n=%d", args), 5u);
    EXPECT_STREQ(small, "n=123");
    EXPECT_EQ(plt::kernel::formatInto(std::span<char>(), "n=%d", args), 0u);

    char out[64];
    EXPECT_EQ(wvsprintf(out, "'%ls' %i", plt::kernel::formatArgs("name", 3)), 8);
    EXPECT_STREQ(out, "'name' 3");
}

} // namespace
