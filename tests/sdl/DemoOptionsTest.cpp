/*
 * Runs the demo's command line parser on literal argument lists and checks the options, or the
 * error, that come back. A small helper puts the program's name in front, as main would receive
 * it, and each test looks at one ParsedOptions per list. Options must be present before their
 * fields are read, so the tests assert that first and print the parser's error if they are
 * missing.
 */
#include "DemoOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuv::demo {
namespace {

// The list is taken by value, so putting the program's name in front leaves the caller's list as
// it was. The pointers handed on are valid only during the call.
ParsedOptions parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "nuvtimeline-demo");
    return parseDemoOptions(static_cast<int>(args.size()), args.data());
}

TEST(DemoOptions, AProjectSizePositionAndOutputs)
{
    const ParsedOptions parsed = parse({"song.xml", "--size", "640x360", "--position", "-10,20", "--state-file", "s.txt",
                                        "--messages-to-stderr"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->projectFile, "song.xml");
    EXPECT_EQ(parsed.options->size.cx, 640);
    EXPECT_EQ(parsed.options->size.cy, 360);
    ASSERT_TRUE(parsed.options->position);
    EXPECT_EQ(parsed.options->position->x, -10);
    EXPECT_EQ(parsed.options->stateFile, "s.txt");
    EXPECT_TRUE(parsed.options->messagesToStderr);
    EXPECT_FALSE(parsed.options->batch());
    // One output option is enough to make a run a batch run, while the state file and the messages
    // option above do not.
    EXPECT_TRUE(parse({"--png", "out.png"}).options->batch());
    EXPECT_TRUE(parse({"--save-project", "p.xml"}).options->batch());
    const ParsedOptions play = parse({"--wav", "o.wav", "--from", "2.5", "--seconds", "4"});
    ASSERT_TRUE(play.options) << play.error;
    EXPECT_TRUE(play.options->batch());
    EXPECT_EQ(play.options->wavFile, "o.wav");
    EXPECT_DOUBLE_EQ(play.options->playFromSeconds, 2.5);
    EXPECT_DOUBLE_EQ(play.options->playSeconds, 4);
    EXPECT_TRUE(parse({"--help"}).helpAsked);
}

TEST(DemoOptions, BadCommandLinesAreRefused)
{
    // Some of these look almost right: 0x100 reads as width 0 and height 100, 10x10x has text left
    // over, and the twenty nines do not fit in 64 bits. 1e9 is a proper number but too many
    // seconds.
    const std::vector<std::vector<const char*>> bad = {
        {"--size", "0x100"},  {"--size", "100x"},     {"--size", "40000x10"}, {"--size", "10x10x"},
        {"--size"},           {"--position", "1;2"},  {"--position", "1,"},   {"--bogus"},
        {"a.xml", "b.xml"},   {"--size", "-5x10"},    {"--size", "99999999999999999999x1"},
        {"--from", "-1"},     {"--seconds", "4s"},    {"--seconds", "1e9"},   {"--from", ""},
    };
    for (const auto& args : bad) {
        const ParsedOptions parsed = parse(args);
        EXPECT_FALSE(parsed.options) << args.front();
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(DemoOptions, SoundsToAddInTheirOrder)
{
    // Each --add takes just the one argument after it, so song.xml between the two is still the
    // project.
    const ParsedOptions parsed = parse({"--add", "a.flac", "song.xml", "--add", "b.ogg"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->projectFile, "song.xml");
    EXPECT_EQ(parsed.options->addFiles, (std::vector<std::string>{"a.flac", "b.ogg"}));
    EXPECT_FALSE(parse({"--add"}).options);
}

}  // namespace
}  // namespace nuv::demo
