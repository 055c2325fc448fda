#pragma once
// The random source the game draws from: one uniform value u with 0 <= u < 1 per request.
// The default generator always starts from the same state; it is never seeded.

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace bingo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;  // 0 <= u < 1
};

// SplitMix64 from a fixed state: fast, and every run draws the same sequence.
class DefaultRandom final : public RandomSource {
public:
    static constexpr std::uint64_t initialState = 0x4f7276656c42696eULL;
    double next() override;

private:
    std::uint64_t state_ = initialState;
};

// Hands out the values it was given, then goes on with the default generator. Counts
// every value taken, so tests can tell how many draws a step made.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : script_(values) {}

    // A value u whose floor(u x n) is k.
    static double forIndex(int k, int n) { return (k + 0.5) / n; }

    void push(double u) { script_.push_back(u); }
    void pushIndex(int k, int n) { push(forIndex(k, n)); }
    double next() override;

    long long taken() const { return taken_; }
    std::size_t remaining() const { return script_.size(); }

private:
    std::deque<double> script_;
    DefaultRandom after_;
    long long taken_ = 0;
};

}  // namespace bingo
