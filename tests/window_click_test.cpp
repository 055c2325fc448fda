// A click on a cell is a press and a release on that same cell, through Qt's own mouse
// path: a slip of the mouse between the two marks nothing, so it cannot disqualify.

#include <gtest/gtest.h>

#include "support/played_window.h"

namespace bingo::test {
namespace {

struct CellClicks : ::testing::Test, PlayedWindow {
    using Cell = std::pair<int, int>;  // card, index
    int first = 0, second = 0;         // two called numbers; every card shows each of them

    void SetUp() override {
        press(form.Cmdstart);
        first = numberAt(1, 7);
        callNext(first);
        second = numberAt(1, 52);
        callNext(second);
        settle();
    }

    Cell showing(int card, int number) const { return {card, cellShowing(card, number)}; }
    QPoint centre(Cell cell) const { return window.pixelCentre(form.cells(cell.first)[cell.second]); }
    void pressAt(QPoint p) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, p); }
    void releaseAt(QPoint p) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, p); }

    std::vector<Cell> marked() const {
        std::vector<Cell> cells;
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < 75; ++i)
                if (form.marks(k)[static_cast<std::size_t>(i)] == 1) cells.emplace_back(k, i);
        return cells;
    }
};

TEST_F(CellClicks, PressAndReleaseOnTheSameCellMarksIt) {
    const Cell cell = showing(2, first);
    pressAt(centre(cell));
    releaseAt(centre(cell) + QPoint(8, 5));  // elsewhere on the same cell
    settle();
    EXPECT_EQ(marked(), std::vector<Cell>{cell});
    EXPECT_EQ(colorAt(cell.first, cell.second), ui::palette::markedCell);
}

// Each case ends on a cell of its own that shows a called number, so any mark shows.
TEST_F(CellClicks, PressAndReleaseOnDifferentPlacesMarkNothing) {
    const QPoint table(250, 300);  // between the frames of cards 1 and 2
    ASSERT_EQ(form.labelAt(250 * 15 + 7, 300 * 15 + 7), nullptr);
    const Cell third = showing(3, first);
    struct Case { const char* what; QPoint press, release; };
    const Case cases[] = {
        {"press on one cell, release on another", centre(showing(1, first)), centre(showing(2, first))},
        {"press on a neighbouring cell, release on the cell", centre({3, third.second + (third.second % 5 < 4 ? 1 : -1)}),
         centre(third)},
        {"press on the table, release on a cell", table, centre(showing(4, first))},
        {"press on a cell, release left of the window", centre(showing(1, second)), {-20, centre(showing(1, second)).y()}},
        {"press on a cell, release below the window", centre(showing(2, second)), {centre(showing(2, second)).x(), window.height() + 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Cell> before = marked(), orange = cellsColored(ui::palette::markedCell);
        pressAt(c.press);
        releaseAt(c.release);
        settle();
        EXPECT_EQ(marked(), before);
        EXPECT_EQ(cellsColored(ui::palette::markedCell), orange);
        EXPECT_EQ(phase(), Phase::Playing);
    }
}

}  // namespace
}  // namespace bingo::test
