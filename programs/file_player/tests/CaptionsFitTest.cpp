/*
 * Checks that each caption of the main window and the About window fits its control at the design
 * size, after filling the file label and the move boxes with wide sample contents; every overflow
 * is gathered into one string so a failure lists them all.
 */
#include "programs/file_player/LisvorInfo.h"
#include "programs/file_player/tests/LisvorFixture.h"
#include "qt/shared_ui/frmAbout.h"
#include "testing/CaptionFit.h"

TEST_F(LisvorFixture, EveryCaptionFitsItsControlAtTheDesignSize)
{
    const QString game = writeGame(QStringLiteral("navara_svidler2012.pgn"));
    ASSERT_TRUE(start({game}));
    // A three-digit move number, and "--" and "h8" as square texts, stand for the widest contents
    // the boxes take.
    std::vector<std::pair<QWidget*, QString>> contents{{window->lblSoubor, QStringLiteral("navara_svidler2012.pgn")},
                                                       {window->txtTah, QStringLiteral("199")}};
    for (int colour = 0; colour < 2; ++colour) {
        contents.emplace_back(window->txtFigura[colour], LoadText(146));
        contents.emplace_back(window->txtVych[colour], QStringLiteral("--"));
        contents.emplace_back(window->txtNa[colour], QStringLiteral("h8"));
    }
    std::string all;
    for (const std::string& o : CaptionFit::overflowing(window.get(), contents))
        all += "\n  " + o;
    frmAbout about(lisvorProgramInfo());
    for (const std::string& o : CaptionFit::overflowing(&about))
        all += "\n  " + o;
    EXPECT_EQ(all, "");
}
