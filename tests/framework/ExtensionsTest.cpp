/*
 * Pins down the results of the number, clamping, shuffling and random-pick helpers, the prefixes
 * of the log categories and the conversion of timestamps and date text. The tests share no
 * fixture, but two of the things they touch outlive a test: the group separator and the random
 * generator. The test that changes the separator therefore puts it back, and those that draw
 * random values seed the generator first. Messages are checked through a LogCapture opened inside
 * the test that needs it.
 */
#include "framework/Extensions.h"
#include "engine/core/Random.h"
#include "framework/Log.h"

#include <gtest/gtest.h>

#include <set>

// The cases sit on both sides of each switch: 9,999 is written out and 10,000 becomes 10K,
// 9,999,999 still counts in thousands and 10,000,000 becomes 10M. Digits are cut off, not rounded,
// so 99,999 gives 99K. The negative values are written in full, even -123,456,789.
TEST(ExtensionsTest, ConvertNumberUsesTheShortFormatAtEachThreshold) {
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {9999, "9,999"},
                                                 {10000, "10K"},
                                                 {12345, "12K"},
                                                 {99999, "99K"},
                                                 {100000, "100K"},
                                                 {123456, "123K"},
                                                 {9999999, "9,999K"},
                                                 {10000000, "10M"},
                                                 {99999999, "99M"},
                                                 {100000000, "100M"},
                                                 {2147483647, "2,147M"},
                                                 {-5000, "-5,000"},
                                                 {-123456789, "-123,456,789"}};
    for (auto& [n, text] : cases)
        EXPECT_EQ(Extensions::ConvertNumber(n), text) << n;
}

TEST(ExtensionsTest, ConvertNumberFollowsTheCultureSeparator) {
    Extensions::SetGroupSeparator(".");
    EXPECT_EQ(Extensions::ConvertNumber(9999), "9.999");
    // The separator also applies inside a shortened number: 1,234,567,890 is cut to 1234 millions
    // and then grouped.
    EXPECT_EQ(Extensions::ConvertNumber(1234567890), "1.234M");
    // The separator is shared by the whole process. Left at a dot, it would break the cases that
    // expect "9,999" if they ran later.
    Extensions::SetGroupSeparator(",");
}

TEST(ExtensionsTest, ClampsOnIntsAndFloats) {
    int i = 0;
    // Min sets a floor and Max a ceiling, both on the variable itself: 0 is raised to 1, 7 stays
    // above the floor of 1, and Max then lowers 7 to 5.
    Extensions::Min(i, 1);
    EXPECT_EQ(i, 1);
    i = 7;
    Extensions::Min(i, 1);
    EXPECT_EQ(i, 7);
    Extensions::Max(i, 5);
    EXPECT_EQ(i, 5);
    // 5 lies below the range 6 to 9, so it moves to the nearer end.
    Extensions::MinMax(i, 6, 9);
    EXPECT_EQ(i, 6);
    float f = -3;
    Extensions::MinMax(f, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(f, 0.5f);
}

TEST(ExtensionsTest, ShuffleKeepsASingleElementAndReachesEveryPermutationOfThree) {
    // The fixed seed makes the 600 draws repeatable. An even shuffle would give each of the six
    // orders about 100 times, so a missing order points to the shuffle and not to bad luck.
    Engine::Random::InitState(42);
    std::vector<int> one{5};
    Extensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    std::set<std::vector<int>> seen;
    for (int k = 0; k < 600; ++k) {
        // Built anew each round, so that every shuffle starts from the same order.
        std::vector<int> v{1, 2, 3};
        Extensions::Shuffle(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(ExtensionsTest, RandomChoicesStayInsideTheCollection) {
    Engine::Random::InitState(7);
    std::vector<int> v{1, 2, 3};
    for (int k = 0; k < 100; ++k) {
        // The second argument is the value to avoid, not an index: index 2 would exclude 3, yet 3
        // is accepted here.
        int r = Extensions::RandomResultApart(v, 2);
        EXPECT_TRUE(r == 1 || r == 3);
    }
    std::vector<int> pool{4, 5};
    // Each pick removes its element from the pool, so two picks from two elements must differ and
    // leave nothing.
    int a = Extensions::RandomOneUseResult(pool);
    int b = Extensions::RandomOneUseResult(pool);
    EXPECT_NE(a, b);
    EXPECT_TRUE(pool.empty());
    Engine::LogCapture capture;
    EXPECT_EQ(Extensions::RandomResult(std::vector<int>{}), 0); // reported, not read outside
    EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST(ExtensionsTest, RemapAndHex) {
    // 5 is halfway from 0 to 10, hence halfway from 100 to 200.
    EXPECT_FLOAT_EQ(Extensions::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Extensions::Remap(20, 0, 10, 0, 1), 2); // no clamping
    EXPECT_EQ(Extensions::ToHex(Engine::Color::Hex("#FF9A22")), "FF9A22");
}

TEST(LogTest, CategoriesPrefixTheirLines) {
    Engine::LogCapture capture;
    SystemLog::Log::Message("hello");
    SystemLog::Log::Ad(42);
    SystemLog::Log::FileOp("save");
    SystemLog::Log::Move(true);
    SystemLog::Log::Field("f");
    SystemLog::Log::Animation("a");
    // The order is that of the calls. The animation category alone lacks the "[game]" prefix, and
    // the bool is written as "True".
    EXPECT_EQ(capture.Infos(),
              (std::vector<std::string>{"[game] hello", "[game] [ad] 42", "[game] [file] save",
                                        "[game] [move] True", "[game] [field] f", "[animation] a"}));
}

#include "framework/Connection.h"

TEST(ConnectionTest, UnixTimestampsBecomeUtcDates) {
    auto epoch = Connection::UnixTimestampToDateTime(0);
    EXPECT_EQ(epoch.kind, Engine::DateTimeKind::Utc);
    EXPECT_EQ(epoch.Year(), 1970);
    EXPECT_EQ(epoch.Month(), 1);
    EXPECT_EQ(epoch.Day(), 1);
    EXPECT_EQ(epoch.Hour(), 0);
    // A tick is 100 ns, so 1.5 s is 15,000,000 ticks and the fraction of a second survives.
    EXPECT_EQ(Connection::UnixTimestampToDateTime(1.5).ticks - epoch.ticks, 15'000'000);
    auto d = Connection::UnixTimestampToDateTime(1797983999); // 2026-12-22 23:59:59 UTC
    EXPECT_EQ(d.ToString(), "12/22/2026 11:59:59 PM");
}

TEST(ConnectionTest, DatesTheGameWroteReadBackAndOthersGiveNothing) {
    auto d = Connection::ConvertStringToDateTime("12/22/2026 11:59:59 PM");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ToString(), "12/22/2026 11:59:59 PM");
    EXPECT_EQ(Connection::ConvertStringToDateTime("1/2/2027 12:05:00 AM")->Hour(), 0);
    // Each text breaks the month/day/year 12-hour form in its own way: empty, dots for slashes,
    // month 13, 30 February, hour 13 with PM, and no date at all.
    for (const char* bad : {"", "12.23.2026 7:19:36 PM", "13/01/2026 1:00:00 PM", "2/30/2026 1:00:00 AM",
                            "1/1/2026 13:00:00 PM", "garbage"})
        EXPECT_FALSE(Connection::ConvertStringToDateTime(bad).has_value()) << bad;
}
