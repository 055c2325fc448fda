// The 2 ms shuffle of the waiting table: what one tick exchanges, how many random values
// it takes, and how the cards of one game grow out of the last one's.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/table.h"

namespace bingo::test {
namespace {

using Cards = std::array<Frmbingo::Array76, 4>;
constexpr int blockStarts[] = {0, 15, 30, 45, 60};
constexpr auto oneTick = 2ms;

Cards cardsOf(const Frmbingo& f) { return {f.card1, f.card2, f.card3, f.card4}; }

// Every column block b..b+14 holds exactly b+1..b+15; element 75 is never touched.
testing::AssertionResult holdsItsColumns(const Frmbingo::Array76& card) {
    for (int b : blockStarts) {
        std::array<int, 15> seen{};
        for (int i = b; i < b + 15; ++i) {
            const int n = card[static_cast<std::size_t>(i)];
            if (n < b + 1 || n > b + 15) return testing::AssertionFailure() << n << " at " << i;
            if (++seen[static_cast<std::size_t>(n - b - 1)] > 1) return testing::AssertionFailure() << n << " twice";
        }
    }
    if (card[75] != 0) return testing::AssertionFailure() << "element 75 is " << card[75];
    return testing::AssertionSuccess();
}

std::vector<int> plainOrder() {
    std::vector<int> v;
    for (int i = 0; i < 75; ++i) v.push_back(i + 1);
    return v;
}

std::vector<int> shown(const Table& t, int card) {
    std::vector<int> v;
    for (int i = 0; i < 75; ++i) v.push_back(t.numberAt(card, i));
    return v;
}

using Shuffler = TableTest;

TEST_F(Shuffler, EveryColumnKeepsItsNumbersWhileTheCellsShowPlainOrder) {
    for (int tick = 1; tick <= 3000; ++tick) {
        advance(oneTick);
        for (int k = 1; k <= 4; ++k) ASSERT_TRUE(holdsItsColumns(form.card(k))) << "card " << k << ", tick " << tick;
    }
    EXPECT_NE(std::vector<int>(form.card1.begin(), form.card1.begin() + 75), plainOrder());  // it did shuffle
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(shown(*this, k), plainOrder()) << "card " << k;
}

TEST_F(Shuffler, EachTickExchangesTwoCellsOfEveryBlock) {
    for (int tick = 1; tick <= 500; ++tick) {
        const Cards before = cardsOf(form);
        advance(oneTick);
        const Cards after = cardsOf(form);
        for (int k = 0; k < 4; ++k)
            for (int b : blockStarts) {
                std::vector<std::size_t> changed;
                for (int i = b; i < b + 15; ++i)
                    if (before[k][static_cast<std::size_t>(i)] != after[k][static_cast<std::size_t>(i)])
                        changed.push_back(static_cast<std::size_t>(i));
                ASSERT_EQ(changed.size(), 2u) << "card " << k + 1 << ", block " << b << ", tick " << tick;
                EXPECT_EQ(before[k][changed[0]], after[k][changed[1]]);
                EXPECT_EQ(before[k][changed[1]], after[k][changed[0]]);
            }
    }
}

// The draws of one tick, block by block (card 1 B..O, then card 2, ...): the attempts as
// pairs of positions inside the block; every attempt but the last is an equal pair.
struct TickScript {
    const char* name;
    int redrawingBlock;             // 0..19, or -1 for none
    std::vector<int> equalAttempts;  // positions of the equal pairs that block draws first
    long long values;
};
void PrintTo(const TickScript& s, std::ostream* out) { *out << s.name; }

class ShufflerDraws : public TableTest, public testing::WithParamInterface<TickScript> {};

TEST_P(ShufflerDraws, TakeTwoValuesPerAttempt) {
    const TickScript& s = GetParam();
    for (int block = 0; block < 20; ++block) {
        if (block == s.redrawingBlock)
            for (int p : s.equalAttempts) {
                random.pushIndex(p, 15);
                random.pushIndex(p, 15);
            }
        random.pushIndex(block % 5, 15);  // the exchange made: positions p and 14 - p
        random.pushIndex(14 - block % 5, 15);
    }
    advance(oneTick);
    EXPECT_EQ(random.taken(), s.values);
    EXPECT_EQ(random.remaining(), 0u);
    for (int block = 0; block < 20; ++block) {
        const Frmbingo::Array76& card = form.card(block / 5 + 1);
        const int b = 15 * (block % 5), p = block % 5;
        EXPECT_EQ(card[static_cast<std::size_t>(b + p)], b + 15 - p) << "block " << block;
        EXPECT_EQ(card[static_cast<std::size_t>(b + 14 - p)], b + 1 + p) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Tick, ShufflerDraws,
                         testing::Values(TickScript{"NoEqualPair", -1, {}, 40},
                                         TickScript{"FirstBlockDrawsAgain", 0, {5}, 42},
                                         TickScript{"LastBlockDrawsAgain", 19, {0}, 42},
                                         TickScript{"OneBlockThreeTimes", 13, {2, 9, 14}, 46}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Shuffler, FirstExchangeOfTheFirstTickTakesTheFirstTwoValues) {
    random.pushIndex(3, 15);
    random.pushIndex(7, 15);
    advance(oneTick);
    EXPECT_EQ(form.card1[3], 8);
    EXPECT_EQ(form.card1[7], 4);
    for (int i = 0; i < 15; ++i)
        if (i != 3 && i != 7) {
            EXPECT_EQ(form.card1[static_cast<std::size_t>(i)], i + 1) << i;
        }
}

TEST_F(Shuffler, NewGameAndStartBeforeATickDealTheSameCards) {
    advance(1s);
    press(form.Cmdstart);
    const Cards dealt = cardsOf(form);
    std::vector<std::vector<int>> shownFirst;
    for (int k = 1; k <= 4; ++k) shownFirst.push_back(shown(*this, k));

    press(form.Cmdquit);
    press(form.Cmdnew);
    EXPECT_EQ(cardsOf(form), dealt);  // New game writes plain order into the cells only
    press(form.Cmdstart);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(shown(*this, k), shownFirst[static_cast<std::size_t>(k - 1)]);
}

TEST_F(Shuffler, CardsOfTheNextGameGrowOutOfTheLastOnes) {
    advance(1s);
    press(form.Cmdstart);
    const Cards dealt = cardsOf(form);
    advance(20s);  // the game leaves the cards alone
    EXPECT_EQ(cardsOf(form), dealt);
    press(form.Cmdquit);
    press(form.Cmdnew);

    advance(oneTick);
    for (int k = 0; k < 4; ++k) {
        int changed = 0;
        for (int i = 0; i < 75; ++i) changed += dealt[k][static_cast<std::size_t>(i)] != form.card(k + 1)[static_cast<std::size_t>(i)];
        EXPECT_EQ(changed, 10) << "card " << k + 1;  // one exchange in each of five columns
    }

    advance(3s);
    press(form.Cmdstart);
    for (int k = 1; k <= 4; ++k) {
        std::vector<int> before(dealt[static_cast<std::size_t>(k - 1)].begin(), dealt[static_cast<std::size_t>(k - 1)].begin() + 75);
        EXPECT_NE(shown(*this, k), before) << "card " << k;
        EXPECT_TRUE(holdsItsColumns(form.card(k)));
    }
}

}  // namespace
}  // namespace bingo::test
