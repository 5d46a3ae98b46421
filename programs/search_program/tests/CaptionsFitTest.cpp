/*
 * Checks that no caption or sample text overflows its control at the design size in the main,
 * memory and About windows.
 */
#include "programs/search_program/TarnelInfo.h"
#include "programs/search_program/tests/TarnelFixture.h"
#include "qt/shared_ui/frmAbout.h"
#include "testing/CaptionFit.h"

namespace {

// Puts each overflow on its own indented line, so no overflows give "" and a failure lists them
// all.
std::string listed(const std::vector<std::string>& overflows)
{
    std::string all;
    for (const std::string& o : overflows)
        all += "\n  " + o;
    return all;
}

}  // namespace

TEST_F(TarnelFixture, EveryCaptionFitsItsControlAtTheDesignSize)
{
    ASSERT_TRUE(start());
    // The widest texts the move boxes show: text 146 for a pawn, a square, "--".
    std::vector<std::pair<QWidget*, QString>> moveBoxes;
    // Both colours' piece, from and to boxes get their widest sample, and the move number box gets
    // "199".
    for (int colour = 0; colour < 2; ++colour) {
        moveBoxes.emplace_back(window->txtFigura[colour], LoadText(146));
        moveBoxes.emplace_back(window->txtVych[colour], QStringLiteral("--"));
        moveBoxes.emplace_back(window->txtNa[colour], QStringLiteral("h8"));
    }
    moveBoxes.emplace_back(window->txtTah, QStringLiteral("199"));
    EXPECT_EQ(listed(CaptionFit::overflowing(window.get(), moveBoxes)), "") << "main window";
    ASSERT_NE(window->memoryWindow(), nullptr);
    EXPECT_EQ(listed(CaptionFit::overflowing(window->memoryWindow())), "") << "memory window";
    frmAbout about(tarnelProgramInfo());
    EXPECT_EQ(listed(CaptionFit::overflowing(&about)), "") << "About window";
}
