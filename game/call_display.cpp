// The row of recent calls: the first callsShown calls fill it from the left; from the next
// on a call enters at the right and the row glides one place left, a step on each tick of Tmr4.

#include "game/frmbingo.h"
#include "ui/number_text.h"

namespace bingo {

namespace {

// The label a call enters on once the row is full, the last one.
constexpr int entering = Frmbingo::callsShown;

// The bounds are the columns' ranges of numbers.
static_assert(ui::card::cellsPerColumn == 15 && ui::card::numbers == 75);
const char* callPrefix(std::int16_t n) {
    const char* prefix = "";
    if (n < 16) prefix = "B -";
    if (n > 15 && n <= 30) prefix = "I -";
    if (n > 30 && n < 46) prefix = "N -";
    if (n > 45 && n <= 60) prefix = "G -";
    if (n > 60) prefix = "O -";
    return prefix;
}
}  // namespace

void Frmbingo::lisaanumero() {
    calltext = callPrefix(callnumber);
    calltext += ui::numberText(callnumber);
    if (numbersgone > callsShown - 1) {
        Lblarv[entering].setCaption(calltext);
        Lblarv[entering].setVisible(true);
        numbersgone++;
        Lblnumbers2.setCaption(ui::numberText(numbersgone));
        Lblarv[0].setVisible(false);
        Tmr4.setEnabled(true);
    } else {
        Lblarv[numbersgone].setCaption(calltext);
        Lblarv[numbersgone].setVisible(true);
        numbersgone++;
        Lblnumbers2.setCaption(ui::numberText(numbersgone));
        Lblnumbers1.setVisible(true);
        Lblnumbers2.setVisible(true);
    }
}

void Frmbingo::Tmr4_Timer() {
    for (i = 1; i <= entering; i++)
        if (Lblarv[entering].left() > tickerHome(entering - 1)) Lblarv[i].setLeft(Lblarv[i].left() - glideStep);
    if (Lblarv[1].left() != tickerHome(0)) return;
    // End of the glide: every label back home, every caption one label to the left.
    Lblarv[0].setCaption(Lblarv[1].caption());
    Lblarv[0].setVisible(true);
    Lblarv[1].setVisible(false);
    for (i = 1; i <= entering - 1; i++) {
        Lblarv[i].setLeft(Lblarv[i].left() + tickerPitch);
        Lblarv[i].setCaption(Lblarv[i + 1].caption());
        Lblarv[i].setVisible(true);
        Lblarv[i + 1].setVisible(false);
    }
    Lblarv[i].setLeft(Lblarv[i].left() + tickerPitch);  // i is the entering label's after the loop
    Tmr4.setEnabled(false);
}

}  // namespace bingo
