#pragma once
// The bingo window: all game state as plain members and all behaviour as event handlers
// and private procedures over the controls it derives from. The class is split over
// files by concern; each handler names the file it lives in.

#include <array>
#include <cstdint>
#include <string>

#include "game/frmbingo_view.h"
#include "game/random.h"
#include "ui/game_view.h"
#include "ui/layout.h"

namespace bingo {

class Frmbingo : public ui::FrmbingoControls {
public:
    explicit Frmbingo(RandomSource& random);  // creates the controls, wires the events, runs Load

    using Int16 = std::int16_t;
    using Array76 = std::array<Int16, ui::card::numbers + 1>;  // indices 0-75: by number, or by cell and one spare

    // --- game state ------------------------------------------------------------------
    Array76 card1{}, card2{}, card3{}, card4{};      // the numbers each cell shows from the next Start
    Array76 marks1{}, marks2{}, marks3{}, marks4{};  // 1 = clicked in this game
    Array76 drawn{};                                 // 1 = called in this game, by number
    Int16 callnumber = 0;   // the number called last
    Int16 seconds = 0;      // elapsed seconds of the game
    Int16 drawtick = 0;     // seconds counted towards the next call
    Int16 besttime = 0;     // 9999 = none yet
    Int16 numbersgone = 0;  // numbers called in this game
    std::string calltext;   // text of the latest call
    Int16 winner = 0;       // card on which a line was completed
    Int16 clicked = 0;      // index of the cell last clicked
    Int16 cellnumber = 0;   // scratch of the reveal
    Int16 shownumber = 0;   // scratch of New game
    Int16 swaptemp = 0;     // scratch of the shuffler
    float swapa = 0, swapb = 0;  // positions of the shuffler's exchange
    Int16 i = 0;            // the one loop counter of every counted loop

    static constexpr Int16 noBestTime = 9999;

    // --- what the cards show, as values: the colours are painted from them ----------------
    using CellStates = std::array<ui::CellState, ui::card::cells>;
    std::array<CellStates, ui::card::cards> cellStates{};
    std::array<ui::CardOutcome, ui::card::cards> outcomes{};
    std::array<ui::CompletedLines, ui::card::cards> completedLines{};
    std::array<Int16, ui::card::numbers> calls{};  // this game's, numbersgone of them
    bool bestTimeLowered = false;                  // by this game's win

    // The game as ui/ reads it.
    const ui::GameView& view() const { return view_; }

    // Per-card state, card k = 1..4.
    Array76& card(int k);
    Array76& marks(int k);
    const Array76& card(int k) const;
    const Array76& marks(int k) const;

private:
    // --- events ----------------------------------------------------------------------
    void Form_Load();                      // frmbingo.cpp
    void Cmdstart_Click();                 // flow.cpp
    void Cmdquit_Click();                  // flow.cpp
    void Cmdnew_Click();                   // flow.cpp
    void Lblnum_Click(Int16 index);        // marking.cpp
    void Lblnum1_Click(Int16 index);       // marking.cpp
    void Lblnum2_Click(Int16 index);       // marking.cpp
    void Lblnum3_Click(Int16 index);       // marking.cpp
    void Tmr1_Timer();                     // shuffler.cpp
    void Tmr2_Timer();                     // caller.cpp
    void Tmr3_Timer();                     // caller.cpp
    void Tmr4_Timer();                     // call_display.cpp

    // --- private procedures --------------------------------------------------------------
    void lisaanumero();  // call_display.cpp: show a call
    void peliloppu();    // flow.cpp: end after a wrong mark
    void bingo();        // flow.cpp: end after a completed line
    void uusipeli();     // flow.cpp: lock all cells
    void tarkistus1();   // marking.cpp: the line checks of the four cards
    void tarkistus2();
    void tarkistus3();
    void tarkistus4();

    // --- shared routines behind the per-card names -----------------------------------------
    void reveal();                        // flow.cpp: called but unmarked cells shown missed
    void paintCell(int k, Int16 index, ui::CellState state);  // marking.cpp: the state and its colour
    void cellClick(int k, Int16 index);   // marking.cpp
    void lineCheck(int k);                // marking.cpp
    double rnd() { return random_.next(); }

    RandomSource& random_;
    FrmbingoView view_{*this};
};

}  // namespace bingo
