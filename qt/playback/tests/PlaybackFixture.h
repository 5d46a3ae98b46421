#pragma once

#include "qt/platform/FakeWindowSystem.h"
#include "qt/playback/Playback.h"
#include "qt/texts/RecordingDialogs.h"
#include "qt/texts/Texts.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

// The move boxes of a main window, as plain values.
struct FakeMoveDisplay : MoveDisplay {
    static inline const QString Untouched = QStringLiteral("(untouched)");
    QString na[2] = {Untouched, Untouched};
    QString vych[2] = {Untouched, Untouched};
    QString figura[2] = {Untouched, Untouched};
    QString tah = Untouched;
    std::optional<bool> chkSach;  // none until written

    void setTxtNa(int colour, const QString& text) override { na[colour] = text; }
    void setTxtVych(int colour, const QString& text) override { vych[colour] = text; }
    void setTxtFigura(int colour, const QString& text) override { figura[colour] = text; }
    void setChkSach(bool checked) override { chkSach = checked; }
    void setTxtTah(const QString& text) override { tah = text; }
};

// A playback wired to recording fakes, with a board window of title text 150.
struct PlaybackFixture : ::testing::Test {
    RecordingDialogs dialogs;
    FakeMoveDisplay display;
    FakeWindowSystem windows;
    WindowSystem::Handle boardWindow = windows.addWindow("Chess", "Sarvolent  ", QRect(30, 20, 400, 400));
    Playback playback;

    explicit PlaybackFixture(int endNoticeText = Playback::kTarnelEndNotice)
        : playback(dialogs, display, windows, endNoticeText)
    {}

    // Codes of the moves posted to the board so far.
    std::vector<int> postedCodes() const
    {
        std::vector<int> codes;
        for (const auto& post : windows.posts())
            if (post.message == BoardLink::BoardMoveMessage)
                codes.push_back(static_cast<int>(post.wParam));
        return codes;
    }

    // The messages shown so far as text numbers; 0 for a text not in the table.
    std::vector<int> messageNumbers() const
    {
        std::vector<int> numbers;
        for (const QString& text : dialogs.messages()) {
            int found = 0;
            for (int number = 101; number <= 226 && found == 0; ++number)
                if (LoadText(number) == text)
                    found = number;
            numbers.push_back(found);
        }
        return numbers;
    }
};
