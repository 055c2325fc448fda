#pragma once
// Random streams of events for the fuzzer, shaped like a player and an event loop: time
// passing in gaps from microseconds to past the clock's nine-hour limit, presses of the
// visible and the hidden buttons, clicks on called numbers, on any cell, and at points
// on the edges and overlaps of the controls. The choices come from a Chooser: a seeded
// generator in CI, the fuzzer's input bytes in long runs, through the same code.

#include <cstddef>
#include <cstdint>
#include <random>

#include "game/frmbingo.h"
#include "support/fuzz_events.h"

namespace bingo::test {

class Chooser {
public:
    virtual ~Chooser() = default;
    virtual std::uint32_t below(std::uint32_t n) = 0;  // 0 <= value < n, for n >= 1
    virtual bool exhausted() const { return false; }
};

class SeededChooser final : public Chooser {
public:
    explicit SeededChooser(std::uint64_t seed) : generator_(seed) {}
    std::uint32_t below(std::uint32_t n) override { return static_cast<std::uint32_t>(generator_() % n); }

private:
    std::mt19937_64 generator_;
};

// Reads each choice from as many bytes as it needs; past the end every choice is 0.
class ByteChooser final : public Chooser {
public:
    ByteChooser(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t below(std::uint32_t n) override;
    bool exhausted() const override { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// The next event for a window in this state.
Event nextEvent(Chooser& choose, const Frmbingo& form);

}  // namespace bingo::test
