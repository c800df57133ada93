// What the save tool can still read of a damaged save: the root's members up to the damage.
#include "serialization/NrbfSalvage.h"

#include "platform/NrbfVectors.h"

#include <gtest/gtest.h>

#include <random>

using Engine::Nrbf::SalvagedMember;
using Engine::Nrbf::SalvageRoot;

TEST(NrbfSalvage, ReadsEveryRootMemberOfAWholeSave) {
    if (!NrbfVectors::Present()) GTEST_SKIP() << "no vectors at " << NrbfVectors::Folder();
    const auto s = SalvageRoot(NrbfVectors::Bytes(NrbfVectors::Folder() / "full.dat"));
    EXPECT_EQ(s.className, "GameSaveData");
    EXPECT_TRUE(s.stoppedBecause.empty()) << s.stoppedBecause;
    ASSERT_EQ(s.members.size(), 21u);
    EXPECT_EQ(s.members[4].name, "Coins");
    EXPECT_EQ(s.members[4].kind, SalvagedMember::Kind::Int32);
    EXPECT_EQ(s.members[4].intValue, 123456);
    EXPECT_EQ(s.members[3].kind, SalvagedMember::Kind::Text);
    EXPECT_EQ(s.members[3].text, "12/23/2026 7:19:36 PM");
    EXPECT_EQ(s.members[17].kind, SalvagedMember::Kind::Single);
    EXPECT_EQ(s.members[20].kind, SalvagedMember::Kind::Other); // Fighters: a reference
}

// Every cut of a real save, and random flips: never a crash, and the longer the cut, the more
// members come back, each with the value it had.
TEST(NrbfSalvage, CutsAndFlipsAreSafeAndKeepWhatCameBefore) {
    if (!NrbfVectors::Present()) GTEST_SKIP() << "no vectors at " << NrbfVectors::Folder();
    const std::vector<std::uint8_t> whole = NrbfVectors::Bytes(NrbfVectors::Folder() / "full.dat");
    const auto full = SalvageRoot(whole);
    std::size_t previous = 0;
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const auto s = SalvageRoot(std::span(whole.data(), cut));
        ASSERT_GE(s.members.size(), previous) << cut;
        previous = s.members.size();
        for (std::size_t i = 0; i < s.members.size(); ++i) {
            EXPECT_EQ(s.members[i].name, full.members[i].name) << cut;
            EXPECT_EQ(s.members[i].intValue, full.members[i].intValue) << cut;
        }
        if (cut < whole.size() / 4) {
            EXPECT_FALSE(s.stoppedBecause.empty()) << cut;
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> flipped = whole;
        flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        const auto s = SalvageRoot(flipped);
        EXPECT_LE(s.members.size(), 4096u);
    }
}
