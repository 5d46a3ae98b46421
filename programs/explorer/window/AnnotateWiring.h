#pragma once

#include "programs/explorer/logic/AnnotateWork.h"
#include "programs/explorer/logic/BackgroundJob.h"

#include <QObject>

class AnalysisPane;
class GamePane;
class Prompts;
class QSettings;

// Game → Annotate: every move of the game shown evaluated in the background,
// one engine per core, at a depth the user chooses; then the pane shows the
// graph and the marks, unless another game is shown by then.
class AnnotateWiring : public QObject {
    Q_OBJECT
public:
    AnnotateWiring(GamePane& pane, const AnalysisPane& analysis, QSettings& settings, Prompts& prompts,
                   QObject* parent);

    void annotate();
    bool running() const { return annotating_.busy(); }
    // Stops the engines annotating, if any.
    void cancel() { annotating_.cancel(); }
    // Another game is shown (or none could be): the one annotating is no longer.
    void gameReplaced() { gameStillShown_ = false; }

signals:
    void statusChanged(const QString& text);
    void progressChanged(qint64 done, qint64 total);
    void progressEnded();
    // The annotation has ended: shown, said to be of a game no longer shown, or failed.
    void finished();

private:
    void show(const Annotated& annotated);

    GamePane& pane_;
    const AnalysisPane& analysis_;
    QSettings& settings_;
    Prompts& prompts_;
    bool gameStillShown_ = false;
    BackgroundJob<Annotated> annotating_;
};
