/*
 * Runs annotateMainLine as a BackgroundJob and routes its callbacks: progress goes out as
 * progressChanged, the result goes to show, and the end of a run emits progressEnded. annotate
 * checks that a game is shown and no run is busy, asks for the depth, remembers it in the
 * settings, and starts the job with the analysis pane's engine options cut to one thread and one
 * line. gameReplaced clears gameStillShown_ while a run goes on, so show then reports instead of
 * putting marks on another game. Each result shown ends with finished.
 */
#include "programs/explorer/window/AnnotateWiring.h"

#include "programs/explorer/window/AnalysisPane.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/Prompts.h"

#include <QSettings>
#include <QThread>

#include <algorithm>

AnnotateWiring::AnnotateWiring(GamePane& pane, const AnalysisPane& analysis, QSettings& settings, Prompts& prompts,
                               QObject* parent)
    : QObject(parent), pane_(pane), analysis_(analysis), settings_(settings), prompts_(prompts)
{
    annotating_.onProgress([this](qint64 done, qint64 total) { emit progressChanged(done, total); });
    annotating_.onResult([this](const Annotated& annotated) { show(annotated); });
    // Cancelled runs end unseen; every other run reports once before it ends.
    annotating_.onFinished([this] { emit progressEnded(); });
}

void AnnotateWiring::annotate()
{
    if (!pane_.hasGame())
        return prompts_.error(tr("Choose a game first; then Game \u2192 Annotate evaluates its moves."));
    if (annotating_.busy())
        return prompts_.error(tr("A game is being annotated; its marks come when the engines are done."));
    // The depth is 1 to 40, starting from the last one used or 14; a prompt cancelled gives
    // nothing and annotates nothing.
    const auto depth = prompts_.askNumber(tr("Annotate"), tr("Search each position to depth:"),
                                          settings_.value(QStringLiteral("engine/annotateDepth"), 14).toInt(), 1, 40);
    if (!depth)
        return;
    settings_.setValue(QStringLiteral("engine/annotateDepth"), *depth);
    engine::EngineOptions options = analysis_.options();
    options.threads = 1;  // one engine per core instead
    options.lines = 1;
    // max keeps the count of engines at least one.
    const unsigned engines = unsigned(std::max(1, QThread::idealThreadCount()));
    // Set at each start; gameReplaced clears it while the run goes on.
    gameStillShown_ = true;
    // 0 of 1 shows the progress bar before the first report comes.
    emit progressChanged(0, 1);
    emit statusChanged(tr("Annotating the game to depth %1 with %2 engines\u2026").arg(*depth).arg(engines));
    // The init-capture copies the game into the job, so the run works on its own copy whatever the
    // pane shows later.
    annotating_.start([options, engines, game = pane_.game(), depth = *depth](JobRun<Annotated>& run) {
        annotateMainLine(run, options, engines, game, depth);
    });
}

void AnnotateWiring::show(const Annotated& annotated)
{
    if (!annotated.error.isEmpty()) {
        emit statusChanged(annotated.error);
        prompts_.error(annotated.error);
    } else if (!gameStillShown_) {
        emit statusChanged(tr("The game annotated is no longer shown; choose it and annotate it again."));
    } else {
        pane_.annotate(annotated.evaluations, annotated.lines);
        const std::vector<int> marks = engine::marksOf(pane_.game(), annotated.evaluations);
        // One mark gives "1 blunder"; 0 or 3 give "0 blunders" or "3 blunders".
        const auto count = [&](int mark, const QString& one, const QString& many) {
            const int marked = int(std::count(marks.begin(), marks.end(), mark));
            return marked == 1 ? one : many.arg(marked);
        };
        emit statusChanged(tr("Annotated: %1, %2, %3; Ctrl+Shift+C copies the game with them")
                               .arg(count(engine::kBlunder, tr("1 blunder"), tr("%1 blunders")),
                                    count(engine::kMistake, tr("1 mistake"), tr("%1 mistakes")),
                                    count(engine::kInaccuracy, tr("1 inaccuracy"), tr("%1 inaccuracies"))));
    }
    // Emitted on every branch: error, game replaced, or marks shown.
    emit finished();
}
