// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/placement.h"

namespace {

// The screens share one desktop. The projector begins where the laptop ends, at x = 1280; the
// smaller one has the same corner but ends at x = 2080 and y = 600.
const QRect laptop(0, 0, 1280, 1024);
const QRect projector(1280, 0, 1024, 768);
const QRect left_screen(-1920, 0, 1920, 1080);
const QRect small_projector(1280, 0, 800, 600);

// `rescue` says where on the primary screen a lost window goes; a window that can still be reached
// keeps its stored place whatever it says.
struct Layout {
    const char *what;
    std::vector<QRect> screens;
    QRect stored;
    Rescue rescue;
    QRect shown;
};

// What counts is whether enough of the window's top can be reached, not whether all of it is
// visible. On the small projector a ticker at x = 1930 still shows 150 px and stays, while one at
// 2100 is beyond the edge and moves.
TEST(Placement, AWindowNoScreenShowsIsBroughtToThePrimaryScreen)
{
    // Centred on the laptop, a 550 x 350 window lands at (1280 - 550) / 2 = 365 and (1024 - 350) /
    // 2 = 337. The size is never changed here, so a 2000 px window moved to the corner still
    // reaches past the screen.
    const Layout layouts[] = {
        {"on the projector", {laptop, projector}, {2000, 100, 550, 350}, Rescue::Centre, {2000, 100, 550, 350}},
        {"projector missing", {laptop}, {2000, 100, 550, 350}, Rescue::Centre, {365, 337, 550, 350}},
        {"ticker, projector missing", {laptop}, {1930, 0, 1280, 60}, Rescue::TopLeft, {0, 0, 1280, 60}},
        {"smaller projector, still a piece to grab", {laptop, small_projector}, {1930, 10, 1280, 60}, Rescue::TopLeft,
         {1930, 10, 1280, 60}},
        {"smaller projector, all beyond it", {laptop, small_projector}, {2100, 10, 300, 60}, Rescue::TopLeft,
         {0, 0, 300, 60}},
        {"below the smaller projector", {laptop, small_projector}, {1400, 650, 400, 40}, Rescue::TopLeft,
         {0, 0, 400, 40}},
        {"screen on the left", {laptop, left_screen}, {-1500, 40, 550, 350}, Rescue::Centre, {-1500, 40, 550, 350}},
        {"left screen missing", {laptop}, {-1500, 40, 550, 350}, Rescue::Centre, {365, 337, 550, 350}},
        {"partly off the left edge", {laptop}, {-40, -10, 550, 350}, Rescue::Centre, {-40, -10, 550, 350}},
        {"title bar above every screen", {laptop}, {100, -30, 550, 350}, Rescue::Centre, {365, 337, 550, 350}},
        {"straddling two screens", {laptop, projector}, {1200, 200, 550, 350}, Rescue::Centre, {1200, 200, 550, 350}},
        {"only 60 px of the bar on the laptop", {laptop}, {1220, 200, 550, 350}, Rescue::Centre, {365, 337, 550, 350}},
        {"a narrow window needs only its width", {laptop}, {1220, 200, 60, 30}, Rescue::TopLeft, {1220, 200, 60, 30}},
        {"wider than the primary screen", {laptop}, {3000, 0, 2000, 60}, Rescue::TopLeft, {0, 0, 2000, 60}},
    };
    // The first screen of each row serves as the primary one, so the order in the lists matters.
    for (const Layout &l : layouts)
        EXPECT_EQ(PlaceOnScreens(l.stored, l.screens, l.screens.front(), l.rescue), l.shown) << l.what;
}

// Two limits apply: the width of the whole desktop, 1280 + 1024 = 2304, and half the height of the
// screen that holds most of the ticker, 512 on the laptop or 384 on the projector. At x = 1200 an
// 800 px ticker has 80 px on the laptop and 720 on the projector, so it gets 384.
TEST(Placement, TheTickerIsAStripWhateverItsSize)
{
    // Lower than the laptop's 1024, so that the row on no screen shows which area was used: half
    // of 1000 gives 500, not 512.
    const QRect primary(0, 0, 1280, 1000);  // the laptop's area, without its panel
    const struct {
        const char *what;
        std::vector<QRect> screens;
        QRect ticker;
        QSize shown;
    } cases[] = {
        {"as it usually is", {laptop, projector}, {10, 10, 400, 40}, {400, 40}},
        {"the file's giant on the laptop", {laptop}, {10, 10, 40000, 40000}, {1280, 512}},
        {"wider than one screen, within the desktop", {laptop, projector}, {0, 0, 2304, 60}, {2304, 60}},
        {"wider than the desktop", {laptop, projector}, {0, 0, 3000, 60}, {2304, 60}},
        {"half the projector it is on", {laptop, projector}, {1300, 10, 800, 700}, {800, 384}},
        {"mostly on the projector", {laptop, projector}, {1200, 10, 800, 700}, {800, 384}},
        {"mostly on the laptop", {laptop, projector}, {700, 10, 800, 700}, {800, 512}},
        {"on no screen: half the primary area", {laptop}, {5000, 5000, 400, 900}, {400, 500}},
        {"at the very limit", {laptop}, {0, 0, 1280, 512}, {1280, 512}},
    };
    for (const auto &c : cases) {
        // Only the size is cut; the top left corner stays where it was, even off every screen.
        EXPECT_EQ(AsStrip(c.ticker, c.screens, primary), QRect(c.ticker.topLeft(), c.shown)) << c.what;
        // StripBound has to agree with AsStrip: bounding the expected size by it must change
        // nothing.
        EXPECT_EQ(c.shown.boundedTo(StripBound(c.ticker, c.screens, primary)), c.shown) << c.what;
    }
}

// The strip is cut to size first and then judged. At x = -1920 a 3200 px ticker covers the laptop,
// but cut to 1280 it ends at -640 and has to be rescued; at x = -100 the cut strip still shows and
// stays.
TEST(Placement, TheTickerIsJudgedAsTheStripItWillBeByOneRule)
{
    const QRect upper(0, 0, 1920, 1080);
    const QRect lower(0, 1080, 1920, 2160);
    // On stacked screens the top edge decides, not the larger part: from y = 100, 3000 px have 980
    // on the upper screen and 2020 on the lower, yet the height becomes half the upper one's, 540.
    const struct {
        const char *what;
        std::vector<QRect> screens;
        QRect stored;
        QRect shown;
    } cases[] = {
        {"as it usually is", {laptop, projector}, {10, 10, 400, 40}, {10, 10, 400, 40}},
        {"wider than the desktop, on it only with what is cut off", {laptop}, {-1920, 10, 3200, 40}, {0, 0, 1280, 40}},
        {"wider than the desktop, on it once cut", {laptop}, {-100, 10, 3200, 40}, {-100, 10, 1280, 40}},
        {"two stacked screens: half the one its top edge is on", {upper, lower}, {0, 100, 1920, 3000},
         {0, 100, 1920, 540}},
        {"its top edge on the lower one", {upper, lower}, {0, 1500, 1920, 3000}, {0, 1500, 1920, 1080}},
        {"on no screen", {laptop, projector}, {5000, 5000, 400, 900}, {0, 0, 400, 512}},
    };
    for (const auto &c : cases) {
        const QRect primary = c.screens.front();
        EXPECT_EQ(PlaceStrip(c.stored, c.screens, primary), c.shown) << c.what;
        // Placing a strip that has already been placed must not move or shrink it any further.
        EXPECT_EQ(PlaceStrip(c.shown, c.screens, primary), c.shown) << c.what << ": its own answer again";
        EXPECT_EQ(c.shown.size().boundedTo(StripBound(c.shown, c.screens, primary)), c.shown.size())
            << c.what << ": within its own bound";
    }
}

// The places are tried in order: below the ticker, above it, then another screen. A strip from y =
// 10, 512 high, puts the window at 522. One from y = 600 to 1000 leaves no room below for 398 px,
// so the window goes to 600 - 398 = 202.
TEST(Placement, TheConfigurationWindowStartsWhereTheTickerDoesNotCoverIt)
{
    const QSize framed(566, 398);  // 550 x 350 with its frame
    // The sideways place changes only as far as the screen demands: 900 becomes 1280 - 566 = 714.
    const struct {
        const char *what;
        std::vector<QRect> screens;
        QPoint wanted;
        QRect ticker;
        QPoint shown;
    } cases[] = {
        {"clear of it", {laptop}, {100, 100}, {10, 10, 400, 40}, {100, 100}},
        {"under a tall strip: just below it", {laptop}, {100, 100}, {10, 10, 1280, 512}, {100, 522}},
        {"no room below: just above", {laptop}, {100, 700}, {0, 600, 1280, 400}, {100, 202}},
        {"kept on the screen", {laptop}, {900, 100}, {10, 10, 1280, 512}, {714, 522}},
        {"no room on its screen: the other one", {laptop, projector}, {100, 400}, {0, 300, 1280, 512},
         {1280, 0}},
        {"nowhere clear: as it was", {laptop}, {100, 100}, {0, 0, 1280, 1024}, {100, 100}},
    };
    for (const auto &c : cases) {
        const QRect shown = ClearOf(QRect(c.wanted, framed), c.ticker, c.screens);
        EXPECT_EQ(shown, QRect(c.shown, framed)) << c.what;
        // A window that stayed is not checked, because in the last row no place is clear and it
        // remains covered.
        if (c.shown != c.wanted) {
            EXPECT_FALSE(shown.intersects(c.ticker)) << c.what;
        }
    }
}

// In these rows the point is the corner of the frame, but the size is that of the inside. With a
// 21 px title bar, a window at y = 100 has its buttons from 100 + 21 + 311 = 432 on, so a ticker
// at 440 covers them and the window moves to 480; a ticker at 200 covers only the editor and moves
// nothing.
TEST(Placement, TheConfigurationWindowMovesOnlyWhenTheTickerHidesItsTitleBarOrButtons)
{
    const QSize inside(550, 350);
    const QMargins framed(1, 21, 1, 5);       // as a window manager frames it
    const QRect buttons(9, 311, 532, 30);     // the button row, in the inside
    const QRect ticker(-20, -15, 402, 66);    // 400 x 40 at -20,-15, framed: down to y = 50
    const QRect bare(10, 300, 400, 40);       // a framed ticker whose frame is not there yet
    // `ticker` decides whether the window moves at all and `reach` how far it must go. In the last
    // two rows both rest on the same bare ticker, which ends at y = 340: a window whose buttons it
    // covers goes on to 388, clear of the reach, while one already at 340 stays although the reach
    // overlaps it.
    const struct {
        const char *what;
        QPoint wanted;
        QMargins frame;
        QRect ticker;
        QRect reach;
        QPoint shown;
    } cases[] = {
        {"its frame ends above the title bar", {-40, 60}, framed, ticker, ticker, {-40, 60}},
        {"its frame over the title bar: below it, on the screen", {-40, 45}, framed, ticker, ticker, {0, 51}},
        {"over the editor only", {100, 100}, framed, {0, 200, 1280, 40}, {0, 200, 1280, 40}, {100, 100}},
        {"over the buttons", {100, 100}, framed, {0, 440, 1280, 40}, {0, 440, 1280, 40}, {100, 480}},
        {"no frame known yet: a title bar is allowed for", {100, 40}, {}, {10, 10, 400, 40}, {10, 10, 400, 40},
         {100, 50}},
        {"no frame known yet, clear of the allowance", {100, 50}, {}, {10, 10, 400, 40}, {10, 10, 400, 40},
         {100, 50}},
        {"half off the screen, clear of it", {-300, 500}, framed, ticker, ticker, {-300, 500}},
        {"over the buttons before the ticker's frame is there: clear of what it may reach", {100, 0}, {}, bare,
         bare + frame_allowance, {100, 388}},
        {"the allowance alone moves nothing", {100, 340}, {}, bare, bare + frame_allowance, {100, 340}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClearOfTicker(QRect(c.wanted, inside), c.frame, buttons, c.ticker, c.reach, {laptop}),
                  QRect(c.shown, inside))
            << c.what;
}

// A move is kept only while it is both enough and still needed. Asked at y = 388 the window clears
// the ticker, which ends at 364, and its own place would have the buttons at -10 + 20 + 311 = 321,
// under it, so it stays. At 340 the title bar is still covered.
TEST(Placement, OnceTheFramesAreKnownAWindowMovedAtTheStartMovesAgainOnlyIfItMust)
{
    const QSize inside(550, 350);
    const QMargins framed(1, 20, 1, 1);
    const QRect buttons(9, 311, 532, 30);
    const QRect ticker(-5, 300, 402, 65);  // framed, down to y = 364
    // `asked` is where the window was put and `wanted` its own place; when they are equal there
    // was no move to keep, so the answer is false.
    const struct {
        const char *what;
        QPoint asked, wanted;
        bool stays;
    } cases[] = {
        {"moved clear of it, its own place still under it", {0, 388}, {-20, -10}, true},
        {"moved, but still under its real frame", {0, 340}, {-20, -10}, false},
        {"moved, and its own place is clear after all: back there", {0, 388}, {-20, 500}, false},
        {"never moved", {-20, -10}, {-20, -10}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StaysWhereMoved(QRect(c.asked, inside), QRect(c.wanted, inside), framed, buttons, ticker), c.stays)
            << c.what;
}

// What the window manager adds is never computed: the settled place stands for the asked one, and
// only the difference from it counts. A drag from x = 35 to 135 adds 100 to the stored 30 and
// gives 130.
TEST(WindowPlace, StoresTheFilesPlaceUntilTheHostMovesTheWindow)
{
    // Asked for 30,640; the window manager put the inside 5 px right and
    // 24 px down inside its frame, then the host dragged it 100 px right.
    WindowPlace place(QRect(30, 640, 600, 50));
    place.Ask(QRect(30, 640, 600, 50));
    EXPECT_EQ(place.Current(QRect(30, 640, 600, 50)), QRect(30, 640, 600, 50)) << "not yet settled";
    place.Settled(QRect(35, 664, 600, 50));
    EXPECT_EQ(place.Current(QRect(35, 664, 600, 50)), QRect(30, 640, 600, 50)) << "no frame arithmetic";
    EXPECT_EQ(place.Current(QRect(135, 664, 640, 60)), QRect(130, 640, 640, 60)) << "the host's drag and resize";

    // A window manager that pulls a window at x = -40 onto the screen.
    WindowPlace pulled(QRect(-40, 100, 550, 350));
    pulled.Ask(QRect(-40, 100, 550, 350));
    // The pull from -40 to 0 is not the host's doing, so the stored place keeps its -40.
    pulled.Settled(QRect(0, 124, 550, 350));
    EXPECT_EQ(pulled.Current(QRect(0, 124, 550, 350)), QRect(-40, 100, 550, 350));
}

// Keep stores the place, Current only computes it. Going away and back has to end at the asked
// place, not at the settled one, or the window would creep by its frame from run to run.
TEST(WindowPlace, TheHostsLastPlaceIsStoredEvenWhereItBegan)
{
    WindowPlace place(QRect(30, 640, 600, 50));
    place.Ask(QRect(30, 640, 600, 50));
    place.Settled(QRect(35, 664, 600, 50));
    place.Keep(QRect(135, 664, 600, 50));  // away
    place.Keep(QRect(35, 664, 600, 50));   // and back
    EXPECT_EQ(place.Stored(), QRect(30, 640, 600, 50));
    place.Keep(QRect(35, 664, 700, 50));  // resized away
    place.Keep(QRect(35, 664, 600, 50));  // and back
    EXPECT_EQ(place.Stored(), QRect(30, 640, 600, 50));

    // Asked 400x10, made 400x30 by the window manager, shrunk by the host.
    WindowPlace small(QRect(10, 10, 400, 10));
    small.Ask(QRect(10, 10, 400, 10));
    small.Settled(QRect(10, 30, 400, 30));
    // A changed size is taken as it is, not as a difference: the height of 15 is stored, whereas
    // 10 less the 15 px lost would give -5. The position is untouched and stays as asked.
    EXPECT_EQ(small.Current(QRect(10, 30, 400, 15)), QRect(10, 10, 400, 15));
    EXPECT_EQ(small.Current(QRect(10, 30, 400, 0)).height(), 1) << "never below the file's limits";
    EXPECT_EQ(small.Current(QRect(10, 30, 400, 30)), QRect(10, 10, 400, 10)) << "untouched: as asked";
}

// The constructor gets the host's layout and Ask the rescued place, and the two differ here. While
// the window stays where it settled, the layout is what gets stored.
TEST(WindowPlace, ARescuedWindowKeepsTheHostsLayoutUntilTheHostMovesIt)
{
    WindowPlace place(QRect(1930, 0, 1280, 60));
    place.Ask(QRect(0, 0, 1280, 60));  // projector missing
    place.Settled(QRect(0, 0, 1280, 60));
    EXPECT_EQ(place.Current(QRect(0, 0, 1280, 60)), QRect(1930, 0, 1280, 60));
    place.Keep(QRect(0, 0, 1280, 60));
    EXPECT_EQ(place.Stored(), QRect(1930, 0, 1280, 60)) << "untouched: the layout stays";

    // The drag is counted from the asked place, 0,0, and not from the layout, which would have
    // given x = 1930 again on a screen that is gone.
    place.Keep(QRect(0, 300, 1280, 60));  // the host drags it down
    EXPECT_EQ(place.Stored(), QRect(0, 300, 1280, 60)) << "the host's new place becomes the layout";
}

}  // namespace
