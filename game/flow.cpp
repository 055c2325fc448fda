// The flow of a game: Start, Quit and New game, the two ends a click can cause, and the
// reveal of missed numbers that all three ends share.

#include "game/frmbingo.h"
#include "ui/number_text.h"

namespace bingo {

using ui::CardOutcome;
using ui::CellState;
using ui::card::cards;
using ui::card::columns;
using ui::card::lastCell;
using ui::card::numbers;

void Frmbingo::Cmdstart_Click() {
    Cmdstart.setVisible(false);
    Cmdquit.setVisible(true);
    Tmr1.setEnabled(false);
    Tmr2.setEnabled(true);
    Tmr3.setEnabled(true);
    for (i = 0; i <= numbers; i++) {
        marks1[i] = marks2[i] = marks3[i] = marks4[i] = 0;
        drawn[i] = 0;
    }
    for (i = 0; i <= lastCell; i++) {
        for (int k = 1; k <= cards; ++k) cells(k)[i].setCaption(ui::numberText(card(k)[i]));
        for (int k = 1; k <= cards; ++k) cells(k)[i].setEnabled(true);
    }
    numbersgone = 0;
    bestTimeLowered = false;
    winner = 0;
    drawtick = 0;
    seconds = 0;
    Lbltime2.setCaption(ui::numberText(seconds));
    Lbltime1.setVisible(true);
    Lbltime2.setVisible(true);
    Lbltime3.setVisible(true);
}

void Frmbingo::Cmdquit_Click() {
    Tmr2.setEnabled(false);
    Cmdquit.setVisible(false);
    Cmdnew.setVisible(true);
    for (i = 0; i <= lastCell; i++)
        for (int k = 1; k <= cards; ++k) cells(k)[i].setEnabled(false);
    reveal();
}

void Frmbingo::peliloppu() {
    Tmr2.setEnabled(false);
    Cmdquit.setVisible(false);
    Cmdnew.setVisible(true);
    reveal();
    uusipeli();
}

// Called once per completed line; a second call within the same click changes nothing.
void Frmbingo::bingo() {
    Tmr2.setEnabled(false);
    reveal();
    if (winner >= 1 && winner <= cards) {
        outcomes[static_cast<std::size_t>(winner - 1)] = CardOutcome::Won;
        for (i = static_cast<Int16>(columns * (winner - 1)); i <= columns * (winner - 1) + columns - 1; i++)
            Lblbingo[i].setBackColor(ui::headerColour(CardOutcome::Won));
    }
    if (seconds < besttime) {
        besttime = seconds;
        bestTimeLowered = true;
        Lblbest2.setCaption(ui::numberText(besttime));
        Lblbest1.setVisible(true);
        Lblbest2.setVisible(true);
        Lblbest3.setVisible(true);
    }
    Cmdquit.setVisible(false);
    Cmdnew.setVisible(true);
    uusipeli();
}

void Frmbingo::uusipeli() {
    for (i = 0; i <= lastCell; i++)
        for (int k = 1; k <= cards; ++k) cells(k)[i].setEnabled(false);
}

void Frmbingo::reveal() {
    for (i = 0; i <= lastCell; i++) {
        for (int k = 1; k <= cards; ++k) {
            cellnumber = ui::numericValue(cells(k)[i].caption());
            if (marks(k)[i] == 0 && cellnumber >= 0 && cellnumber <= numbers && drawn[cellnumber] == 1)
                paintCell(k, i, CellState::CalledButMissed);
        }
    }
}

void Frmbingo::Cmdnew_Click() {
    Cmdnew.setVisible(false);
    Tmr3.setEnabled(false);
    Tmr2.setEnabled(false);
    Tmr1.setEnabled(true);
    Lbltime1.setVisible(false);
    Lbltime2.setVisible(false);
    Lbltime3.setVisible(false);
    Lblnumbers1.setVisible(false);
    Lblnumbers2.setVisible(false);
    Cmdstart.setVisible(true);
    for (i = 0; i <= lastCell; i++) {
        shownumber = static_cast<Int16>(i + 1);
        for (int k = 1; k <= cards; ++k) cells(k)[i].setCaption(ui::numberText(shownumber));
        for (int k = 1; k <= cards; ++k) paintCell(k, i, CellState::NotMarked);
    }
    for (int k = 1; k <= cards; ++k) banner(k).setForeColor(ui::bannerText(CardOutcome::Open));
    for (i = 0; i <= headerLabels - 1; i++) Lblbingo[i].setBackColor(ui::headerColour(CardOutcome::Open));
    outcomes.fill(CardOutcome::Open);
    completedLines.fill({});
    for (i = 0; i <= callLabels - 1; i++) Lblarv[i].setVisible(false);
    // A glide of the last game may still be under way: end it here, so it cannot show
    // the old calls on the waiting table and the next game's first call finds the row home.
    Tmr4.setEnabled(false);
    for (i = 1; i <= callLabels - 1; i++) Lblarv[i].setLeft(tickerHome(i));
}

}  // namespace bingo
