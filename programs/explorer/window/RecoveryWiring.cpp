#include "programs/explorer/window/RecoveryWiring.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/GameSaving.h"
#include "programs/explorer/window/Prompts.h"

#include <QFileInfo>
#include <utility>

namespace {

// A crash loses at most the changes of this long; a keep costs a write of one game.
constexpr int kKeepDelay = 3000;

}  // namespace

RecoveryWiring::RecoveryWiring(const GamePane& pane, const GameSaving& saving, QSettings& settings, Prompts& prompts,
                               QObject* parent)
    : QObject(parent), pane_(pane), saving_(saving), prompts_(prompts), file_(RecoveryFile::besideSettings(settings))
{
    // Once after a change, not at every change: a quick run of moves is one write.
    due_.setSingleShot(true);
    due_.setInterval(kKeepDelay);
    connect(&due_, &QTimer::timeout, this, &RecoveryWiring::keep);
    connect(&pane, &GamePane::edited, this, &RecoveryWiring::gameChanged);
}

bool RecoveryWiring::fitsItsFile(const RecoveryEntry& entry)
{
    return !entry.source.isEmpty() && entry.place && entry.sourceUnchanged();
}

std::optional<RecoveryEntry> RecoveryWiring::offer()
{
    std::optional<RecoveryEntry> entry = file_.pending();
    if (!entry)
        return std::nullopt;
    const chess::Game game = chess::readGame(entry->pgn);
    // The players when the game names them: "? – ?" tells the user nothing.
    const auto player = [&](const char* side) {
        const std::string name = game.tag(side);
        return QString::fromStdString(name.empty() ? "?" : name);
    };
    const QString players = player("White") + QStringLiteral(" \u2013 ") + player("Black");
    const bool named = players != QStringLiteral("? \u2013 ?");
    const QString file = QFileInfo(entry->source).fileName();
    const QString what = entry->source.isEmpty()
                             ? (named ? tr("a new game, %1").arg(players) : tr("a new game"))
                             : (named ? tr("%1 in %2").arg(players, file) : tr("a game in %1").arg(file));
    const QString where = entry->source.isEmpty() || fitsItsFile(*entry)
                              ? QString()
                              : tr(" The file has changed since, so the game comes back as a new game.");
    if (prompts_.askRestore(
            tr("Tarnel Explorer ended without saving the changes to %1. Restore them?%2").arg(what, where))) {
        restoring_ = true;
        return entry;
    }
    file_.clear();
    return std::nullopt;
}

void RecoveryWiring::clear()
{
    due_.stop();
    file_.clear();
    kept_ = restoring_ = false;
}

void RecoveryWiring::gameChanged()
{
    if (pane_.modified()) {
        // The entry brought back is this run's from now on: it goes when the game's changes do.
        kept_ |= std::exchange(restoring_, false);
        if (!due_.isActive())
            due_.start();
        return;
    }
    due_.stop();
    if (std::exchange(kept_, false))
        file_.clear();
}

void RecoveryWiring::keep()
{
    if (!pane_.modified())
        return;
    const GameOrigin& origin = saving_.origin();
    const QString error =
        file_.keep({origin.file, origin.stamp, origin.file.isEmpty() ? std::nullopt : std::optional(origin.place),
                    chess::writeGame(pane_.game())});
    if (error.isEmpty()) {
        kept_ = true;
        failed_ = false;
    } else if (!std::exchange(failed_, true)) {  // said once, not every few seconds
        emit statusChanged(error);
    }
}
