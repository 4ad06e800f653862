#include "platform/kernel/ProfileFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using plt::kernel::ProfileFile;

const char* const kSample =
    "; settings\n"
    "stray=before any section\n"
    "[Last Information]\n"
    "NUMFILES=2\n"
    "\n"
    "[SLIDE0]\n"
    "  NAME = C:\\PICS\\A.BMP  \n"
    "QUOTED=\"  spaced  \"\n"
    "SINGLE='x'\n"
    "HALF=\"open\n"
    "INLINE=5 ; not a comment\n"
    "junk line without equals\n"
    "; SKIPPED=1\n"
    "[ slide0 ]\n"
    "EXTRA=from the second header\n"
    "name=shadowed\n";

TEST(KernelProfileFile, ReadsValuesAsTheProfileCallsDo)
{
    const ProfileFile file = ProfileFile::parse(kSample);
    const std::vector<std::pair<std::pair<const char*, const char*>, std::optional<std::string>>> cases = {
        {{"last information", "numfiles"}, "2"},
        {{"SLIDE0", "name"}, "C:\\PICS\\A.BMP"},
        {{"SLIDE0", "QUOTED"}, "  spaced  "},
        {{"SLIDE0", "SINGLE"}, "x"},
        {{"SLIDE0", "HALF"}, "\"open"},
        {{"SLIDE0", "INLINE"}, "5 ; not a comment"},
        {{"SLIDE0", "EXTRA"}, "from the second header"},
        {{"SLIDE0", "SKIPPED"}, std::nullopt},
        {{"SLIDE0", "junk line without equals"}, std::nullopt},
        {{"SLIDE1", "NAME"}, std::nullopt},
        {{"", "stray"}, std::nullopt},
    };
    for (const auto& [where, expected] : cases) {
        SCOPED_TRACE(std::string(where.first) + "/" + where.second);
        EXPECT_EQ(file.value(where.first, where.second), expected);
    }
    EXPECT_EQ(file.sectionNames(), (std::vector<std::string>{"Last Information", "SLIDE0"}));
    EXPECT_EQ(file.keyNames("slide0"), (std::vector<std::string>{"NAME", "QUOTED", "SINGLE", "HALF", "INLINE", "EXTRA"}));
    EXPECT_TRUE(file.keyNames("nowhere").empty());
}

TEST(KernelProfileFile, UntouchedTextComesBackByteForByte)
{
    for (const std::string& text : {std::string(kSample), std::string("[A]\r\nk=v\r\n"), std::string("[A]\nk=v"),
                                   std::string(), std::string("\n\n")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ProfileFile::parse(text).text(), text);
    }
}

TEST(KernelProfileFile, EditsChangeOnlyTheirLines)
{
    ProfileFile file = ProfileFile::parse("; head\n[A]\nx = 1\n; about A\n\n[B]\ny=2\n");
    file.setValue("a", "X", "10");    // existing key keeps its place and its spelling
    file.setValue("A", "z", "3");     // new key after the section's last entry
    file.setValue("C", "w", "4");     // new section at the end
    EXPECT_EQ(file.text(), "; head\n[A]\nx=10\nz=3\n; about A\n\n[B]\ny=2\n\n[C]\nw=4\n");

    file.removeKey("A", "x");
    file.removeSection("b");
    EXPECT_EQ(file.text(), "; head\n[A]\nz=3\n; about A\n\n[C]\nw=4\n");
}

// A section whose name ends in a blank (an effect named "Rain drops ") is written once and
// found again: its header reads without the blank, so the name asked for is taken so too.
TEST(KernelProfileFile, NamesWithBlanksAroundThemFindTheirLines)
{
    ProfileFile file;
    file.setValue("Rain drops ", "GRAIN", "2");
    file.setValue("Rain drops ", "DELAY", "5");
    file.setValue("Rain drops ", "GRAIN ", "3");
    EXPECT_EQ(file.text(), "[Rain drops ]\nGRAIN=3\nDELAY=5\n");
    EXPECT_EQ(file.value("Rain drops ", "DELAY"), "5");
    file.removeKey("Rain drops ", "DELAY");
    file.removeSection(" Rain drops");
    EXPECT_EQ(file.text(), "");
}

TEST(KernelProfileFile, NewLinesFollowTheFilesLineEndings)
{
    ProfileFile crlf = ProfileFile::parse("[A]\r\nk=v\r\n");
    crlf.setValue("A", "n", "1");
    crlf.setValue("B", "m", "2");
    EXPECT_EQ(crlf.text(), "[A]\r\nk=v\r\nn=1\r\n\r\n[B]\r\nm=2\r\n");

    ProfileFile unterminated = ProfileFile::parse("[A]\nk=v");
    unterminated.setValue("A", "n", "1");
    EXPECT_EQ(unterminated.text(), "[A]\nk=v\nn=1\n");
}

TEST(KernelProfileFile, DuplicateSectionsActAsOne)
{
    ProfileFile file = ProfileFile::parse("[S]\na=1\n[T]\nt=0\n[s]\na=2\nb=3\n");
    file.setValue("S", "b", "30");
    EXPECT_EQ(file.text(), "[S]\na=1\n[T]\nt=0\n[s]\na=2\nb=30\n");
    file.removeKey("S", "a");
    EXPECT_FALSE(file.value("S", "a")) << "no shadowed copy may reappear";
    file.removeSection("S");
    EXPECT_EQ(file.text(), "[T]\nt=0\n");
}

TEST(KernelProfileFile, BadInputParsesIntoSomething)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131) & 0xFF);
    const std::vector<std::string> inputs = {
        binary,
        std::string("[A]\nk=") + std::string(200000, 'v'),
        std::string(100000, '['),
        "[\n=\n]\n[[[]]]=x\n\r\r\n\0\0=\0\n"s,
        "[A",
        "=",
    };
    for (const std::string& input : inputs) {
        ProfileFile file = ProfileFile::parse(input);
        file.sectionNames();
        file.setValue("A", "k", "new");
        EXPECT_EQ(ProfileFile::parse(file.text()).value("A", "k"), "new");
    }
}

} // namespace
