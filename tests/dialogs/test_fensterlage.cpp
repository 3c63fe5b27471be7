/*
 * Checks window centring and the correction of background numbers as plain calculations on sizes,
 * rectangles and integers. No widget or real screen is involved, so multi-monitor positions can be
 * written straight into the tables.
 */
#include "dialogs/Fensterlage.h"
#include "dialogs/Hintergrundfarben.h"

#include <gtest/gtest.h>

namespace {

// The corner is offset + (screen - window) / 2 - 1, but never less than the screen's own corner. A
// width of 200 on 800 gives 299, and on the screen starting at 1920 it gives 2219.
TEST(Fensterlage, BildschirmMitte) {
    struct Fall {
        QSize Fenster;
        QRect Bildschirm;
        QPoint Erwartet;
    };
    const Fall Faelle[] = {
        {{200, 100}, {0, 0, 800, 600}, {299, 249}},
        {{201, 101}, {0, 0, 800, 600}, {298, 248}}, // halves toward zero
        {{798, 598}, {0, 0, 800, 600}, {0, 0}},
        {{799, 599}, {0, 0, 800, 600}, {0, 0}},   // -1 would be off the screen
        {{2000, 1500}, {0, 0, 800, 600}, {0, 0}}, // larger than the screen
        {{200, 100}, {1920, 0, 800, 600}, {2219, 249}},
        {{2000, 100}, {1920, 0, 800, 600}, {1920, 249}},
    };
    for (const Fall &F : Faelle) {
        EXPECT_EQ(BildschirmMitte(F.Fenster, F.Bildschirm), F.Erwartet)
            << F.Fenster.width() << "x" << F.Fenster.height();
    }
}

TEST(Fensterlage, HauptfensterMitte) {
    struct Fall {
        QSize Fenster;
        QRect Haupt;
        QPoint Ecke;
        QPoint Erwartet;
    };
    // Here nothing is subtracted after halving: 100 + (600 - 200) / 2 = 300. Ecke is the lower
    // limit, so x = -400 + 100 = -300 becomes 0, yet stays -300 once Ecke starts at -1280.
    const Fall Faelle[] = {
        {{200, 100}, {100, 50, 600, 400}, {0, 0}, {300, 200}},
        {{201, 101}, {100, 50, 600, 400}, {0, 0}, {299, 199}},
        {{900, 700}, {0, 0, 800, 600}, {0, 0}, {0, 0}},
        {{300, 200}, {-400, -300, 500, 400}, {0, 0}, {0, 0}},
        {{300, 200}, {-400, -300, 500, 400}, {-1280, 0}, {-300, 0}},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(HauptfensterMitte(F.Fenster, F.Haupt, F.Ecke), F.Erwartet);
}

TEST(Hintergrundfarben, NummernAusserhalbSindSchwarz) {
    for (int Nr : {-1, 19, -100000, 1000000})
        EXPECT_EQ(HintergrundNrKorrigiert(Nr), 0) << Nr;
    for (int Nr : {0, 1, 14, 18})
        EXPECT_EQ(HintergrundNrKorrigiert(Nr), Nr);
    EXPECT_EQ(HintergrundName(19), QStringLiteral("Schwarz"));
    EXPECT_EQ(HintergrundName(HintergrundStandard), QStringLiteral("Weiß"));
}

} // namespace
