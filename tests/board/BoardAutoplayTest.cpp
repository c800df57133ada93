// The development bot: the chains its strategies pick under the chain's rules, and a whole board
// scene played by it.
#include "BoardFixture.h"

#include "board/BoardAutoplay.h"
#include "engine/core/Application.h"
#include "platform/TempFolder.h"

#include <algorithm>
#include <random>
#include <set>

using namespace BoardTesting;

namespace {

class BoardAutoplayTest : public BoardTest {
protected:
    static std::string Path(const std::vector<Belmaro::Cell*>& cells) {
        std::string s;
        for (Belmaro::Cell* c : cells)
            s += (s.empty() ? "" : " ") + std::to_string(c->Placement.X) + "," +
                 std::to_string(c->Placement.Y);
        return s;
    }
};

} // namespace

TEST_F(BoardAutoplayTest, LongestChainFollowsTheChainRules) {
    // Six pizzas wind through the top two rows; four donuts lie in a straight line below.
    Layout({"PPPP", "CPCP", "DDDD"});
    const auto chain = BoardAutoplay::LongestChain(*field);
    EXPECT_EQ(chain.size(), 6u);
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        EXPECT_TRUE(chain[i]->IsNeighbour(chain[i + 1]));
        EXPECT_EQ(chain[i]->Item()->Id, 0);
    }
    Frames(1);
    // One power-up may join, a second may not; the spawn row never does.
    Layout({"FPF", "CPC"});
    AddCard(1, 2, 0);
    const auto withPowerup = BoardAutoplay::LongestChain(*field);
    EXPECT_EQ(withPowerup.size(), 3u);
    EXPECT_EQ(std::count_if(withPowerup.begin(), withPowerup.end(),
                            [](Belmaro::Cell* c) { return c->Item()->Id == -1; }),
              1);
    for (Belmaro::Cell* c : withPowerup)
        EXPECT_TRUE(c->Live()) << Path(withPowerup);
    Frames(1);
    Layout({"...", "#.O"}, false, false);
    EXPECT_TRUE(BoardAutoplay::LongestChain(*field).empty());
}

TEST_F(BoardAutoplayTest, DrawsItsChainsThroughTheBoardAndLeavesAStuckBoardToTheGame) {
    Layout({"PPPC", "DHEC", "EDHC"});
    field->OnItemsStepped.Subscribe([this] { field->FillTopRow(); });
    // The game's rule, as the board scene plays it: a board at rest without a chain is shuffled.
    field->OnItemsStacked.Subscribe([this] {
        field->Interactive = true;
        if (!field->ChainsPresent()) field->ShuffleItems(nullptr);
    });
    field->FillTopRow();
    Engine::GameObject* holder = Engine::GameObject::Create("Bot");
    holder->SetActive(false);
    auto* bot = holder->AddComponent<BoardAutoplay>();
    bot->Field.Reset(field);
    holder->SetActive(true);
    std::vector<int> lengths;
    field->OnCollectionCollapse.Subscribe(
        [&](CollectionChain* c) { lengths.push_back(c->CurrentChainLength()); });
    Frames(90);
    ASSERT_FALSE(lengths.empty());
    EXPECT_EQ(lengths.front(), 3); // the chips column and the pizza row tie: the first found wins
    Frames(900);
    EXPECT_GE(bot->MovesPlayed(), 3);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(field->CountOfKind(k), Recount()[k]);
    const std::vector<std::string> errors = capture->Errors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BoardAutoplayTest, AStuckBoardIsTheGamesToShuffleNotTheBots) {
    // Pairs only: the bot finds nothing it may draw and waits; it never shuffles on its own.
    Layout({"PPCC", "DDHH", "EEPP"});
    Engine::GameObject* holder = Engine::GameObject::Create("Bot");
    holder->SetActive(false);
    auto* bot = holder->AddComponent<BoardAutoplay>();
    bot->Field.Reset(field);
    holder->SetActive(true);
    Frames(200);
    EXPECT_EQ(bot->MovesPlayed(), 0);
    EXPECT_FALSE(field->Shuffling);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"PPCC", "DDHH", "EEPP"}));
    // Once the game shuffles, the bot plays the chain the shuffle left.
    field->ShuffleItems(nullptr);
    Frames(200);
    EXPECT_GE(bot->MovesPlayed(), 1);
}

TEST_F(BoardAutoplayTest, TheBoardScenePlaysItself) {
    TempFolder saves;
    Engine::Application::SetPersistentDataPath(saves.path());
    GameDatabase::Release(); // the designers' database, as the scene runs it
    BoardAutoplay::Enabled = true;
    Engine::World::Reset();
    Engine::Scenes::LoadScene("board");
    Engine::Loop::StepFrames(1500);
    BoardAutoplay::Enabled = false;
    auto* scene = Engine::World::Get().FindObjectOfType<CellField>();
    ASSERT_NE(scene, nullptr);
    // Between moves the board comes to rest full.
    for (int i = 0; i < 600 && (scene->Stacking || scene->Shuffling || scene->CollectionActive ||
                                scene->IsInvoking("DropItems") || !scene->CollectDroppingCells().empty());
         ++i)
        Engine::Loop::StepFrames(1);
    const std::vector<std::string> infos = capture->Infos();
    EXPECT_GT(
        std::count_if(infos.begin(), infos.end(),
                      [](const std::string& m) { return m.rfind("[game] [field] Collapsing ", 0) == 0; }),
        5);
    const std::vector<std::string> errors = capture->Errors();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(scene->Width, 7);
    // At rest the board is the player's: every card lit, those that arrived greyed too. The bot
    // goes first, so that no chain it draws dims the cards of other kinds.
    if (auto* bot = Engine::World::Get().FindObjectOfType<BoardAutoplay>())
        Engine::Object::DestroyImmediate(bot);
    Engine::Loop::StepFrames(60);
    EXPECT_TRUE(scene->Interactive);
    for (auto& c : scene->Cells) {
        if (!c->Live() || c->Blocking) continue;
        ASSERT_NE(c->Item(), nullptr) << c->Placement.X << "," << c->Placement.Y;
        if (const auto& m = c->Item()->IconMaterial()) {
            EXPECT_EQ(m->GetFloat("_EffectAmount"), 0.0f) << c->Placement.X << "," << c->Placement.Y;
        }
    }
    Engine::World::Reset();
}

TEST_F(BoardAutoplayTest, TheStrategiesPickDifferentChains) {
    // Six pizzas along the top, walled off from a power-up that joins two donuts or two chips.
    Layout({"PPPPPP", "######", "DDFCCH"});
    auto valid = [](const std::vector<Belmaro::Cell*>& chain) {
        int kind = -1, powerups = 0;
        for (size_t i = 0; i < chain.size(); ++i) {
            if (i && !chain[i - 1]->IsNeighbour(chain[i])) return false;
            const int id = chain[i]->Item()->Id;
            if (id < 0) {
                ++powerups;
            } else if (kind == -1) {
                kind = id;
            } else if (id != kind) {
                return false;
            }
        }
        return chain.size() >= 3 && powerups <= 1;
    };
    const auto longest = BoardAutoplay::LongestChain(*field);
    EXPECT_EQ(Path(longest), "0,2 1,2 2,2 3,2 4,2 5,2");
    // Greedy for finishers: the short chain through the power-up beats the long one.
    const auto finisher = BoardAutoplay::FinisherChain(*field);
    ASSERT_TRUE(valid(finisher)) << Path(finisher);
    EXPECT_EQ(finisher.size(), 3u);
    EXPECT_TRUE(
        std::any_of(finisher.begin(), finisher.end(), [](Belmaro::Cell* c) { return c->Item()->Id == -1; }));
    // Random: a valid chain every time, the same for the same stream, and not always the same.
    std::set<std::string> seen;
    bool shorterThanLongest = false, throughThePowerup = false;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        std::mt19937_64 a(seed), b(seed);
        const auto chain = BoardAutoplay::RandomChain(*field, a);
        ASSERT_TRUE(valid(chain)) << Path(chain);
        EXPECT_EQ(Path(chain), Path(BoardAutoplay::RandomChain(*field, b)));
        seen.insert(Path(chain));
        shorterThanLongest |= chain.size() < longest.size();
        throughThePowerup |=
            std::any_of(chain.begin(), chain.end(), [](Belmaro::Cell* c) { return c->Item()->Id == -1; });
    }
    EXPECT_GE(seen.size(), 5u);
    EXPECT_TRUE(shorterThanLongest);
    EXPECT_TRUE(throughThePowerup);
    // Without a power-up on the board the finisher strategy plays the longest chain.
    Frames(1);
    Layout({"PPPPPP", "######", "DDECCH"});
    EXPECT_EQ(Path(BoardAutoplay::FinisherChain(*field)), Path(BoardAutoplay::LongestChain(*field)));
    std::mt19937_64 any(7);
    EXPECT_TRUE(BoardAutoplay::RandomChain(*field, any).size() >= 3u);
}

TEST_F(BoardAutoplayTest, StrategiesGoByTheirNames) {
    for (auto s : {BoardAutoplay::Strategy::Longest, BoardAutoplay::Strategy::Random,
                   BoardAutoplay::Strategy::GreedyFinisher})
        EXPECT_EQ(BoardAutoplay::ParseStrategy(BoardAutoplay::StrategyName(s)), s);
    EXPECT_EQ(BoardAutoplay::StrategyName(BoardAutoplay::Strategy::GreedyFinisher),
              std::string("greedy-finisher"));
    for (const char* bad : {"", "Longest", "greedy", "random "})
        EXPECT_FALSE(BoardAutoplay::ParseStrategy(bad).has_value()) << bad;
}
