#pragma once

#include "lib/engine/LiveAnalysis.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QTextBrowser;
class QToolButton;

// An engine's lines for the board's position: each with its score, depth and
// moves in numbered SAN, and the engine's speed. It follows the position it
// is given while it is on; a click on a move of a line asks for the line up
// to it to be played. What the engine writes is read by polling a snapshot a
// few times a second, so the window never waits for the engine.
class AnalysisPane : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPane(QWidget* parent = nullptr);
    ~AnalysisPane() override;

    // Takes effect with the next position (the engine starts again).
    void setOptions(const engine::EngineOptions& options);
    const engine::EngineOptions& options() const { return options_; }
    // On: the engine analyses the positions given; off: it stops (and ends after a while).
    void setActive(bool on);
    bool active() const { return active_; }
    void follow(const chess::Position& position);
    // Ends the engine now, whatever it is doing (the window is closing).
    void endEngine();

    QTextBrowser* lines() const { return lines_; }
    // What is shown now, for tests and the bar beside the board.
    const engine::LiveSnapshot& shown() const { return shown_; }

signals:
    // The moves of a line, up to the one clicked, from the position followed.
    void lineChosen(const std::vector<chess::Move>& moves);
    // The first line's score from White's side, or nothing.
    void scoreChanged(const std::optional<engine::Score>& white);
    void settingsWanted();

private:
    void poll();
    void render();

    engine::EngineOptions options_;
    std::unique_ptr<engine::LiveAnalysis> live_;
    bool active_ = false;
    std::optional<chess::Position> position_;
    engine::LiveSnapshot shown_;
    QTimer poll_;
    QTimer idleEnd_;  // ends an engine left off for a while
    QLabel* status_;
    QTextBrowser* lines_;
};
