/*
 * Drives one engine::LiveAnalysis and shows what it reports. follow keeps the position and, while
 * the pane is on, hands it to the engine, which is made on demand with options_. A repeating timer
 * calls poll, which copies the engine's snapshot into shown_ only when its version has changed,
 * then render rebuilds the status and the HTML lines from shown_. Turning the pane off pauses the
 * engine and starts a single-shot timer that drops it; setOptions and endEngine drop it at once. A
 * click on a move link is mapped back to shown_ to emit the moves up to it.
 */
#include "programs/explorer/window/AnalysisPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// How often the engine's snapshot is looked at: a new line shows within this.
constexpr int kPollMs = 50;
// An engine switched off is ended after this long, freeing its memory.
constexpr int kIdleEndMs = 60000;

}  // namespace

AnalysisPane::AnalysisPane(QWidget* parent) : QWidget(parent), status_(new QLabel(this)), lines_(new QTextBrowser(this))
{
    // Clicks must not make the browser load the link; anchorClicked below handles them and the
    // document stays.
    lines_->setOpenLinks(false);
    // The lines wrap to the pane's width: nothing to scroll to sideways (see MoveListView).
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->setPlaceholderText(tr("Analysis \u2192 Analyse (F2) starts the engine on the board's position."));
    status_->setTextFormat(Qt::PlainText);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* settings = new QToolButton(this);
    settings->setText(tr("Engine\u2026"));
    settings->setToolTip(tr("The engine, its threads, hash and the number of lines"));
    connect(settings, &QToolButton::clicked, this, &AnalysisPane::settingsWanted);
    auto* header = new QHBoxLayout;
    header->addWidget(status_, 1);
    header->addWidget(settings);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(header);
    layout->addWidget(lines_, 1);

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &AnalysisPane::poll);
    idleEnd_.setSingleShot(true);
    idleEnd_.setInterval(kIdleEndMs);
    // Dropping the engine is enough: the next follow while on makes a new one.
    connect(&idleEnd_, &QTimer::timeout, this, [this] { live_.reset(); });
    connect(lines_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // "move:LINE:INDEX"
        const QStringList parts = link.toString().split(QLatin1Char(':'));
        if (parts.size() != 3 || parts[0] != QLatin1String("move"))
            return;
        const std::size_t line = parts[1].toULongLong(), index = parts[2].toULongLong();
        const auto& lines = shown_.analysis.lines;
        // Indices are checked against shown_, which render also built the links from, so a link of
        // lines since cleared does nothing.
        if (line >= lines.size() || index >= lines[line].moves.size())
            return;
        // Index 2 of a line gives its first three moves.
        emit lineChosen({lines[line].moves.begin(), lines[line].moves.begin() + std::ptrdiff_t(index) + 1});
    });
}

AnalysisPane::~AnalysisPane() = default;

void AnalysisPane::setOptions(const engine::EngineOptions& options)
{
    options_ = options;
    // The next follow makes an engine with the new options; if the pane is on and has a position,
    // that happens now.
    live_.reset();
    if (active_ && position_)
        follow(*position_);
}

void AnalysisPane::endEngine()
{
    poll_.stop();
    idleEnd_.stop();
    live_.reset();
}

void AnalysisPane::setActive(bool on)
{
    // Setting the same state again leaves the timers as they are.
    if (on == active_)
        return;
    active_ = on;
    if (on) {
        // An engine paused and not yet ended is reused rather than ended under the pane.
        idleEnd_.stop();
        poll_.start();
        if (position_)
            follow(*position_);
        return;
    }
    poll_.stop();
    // Paused, not ended: it is kept until idleEnd_ fires, so turning on again soon needs no new
    // engine.
    if (live_)
        live_->pause();
    idleEnd_.start();
    // With shown_ cleared, render shows "Off" and the bar beside the board gets no score.
    shown_ = {};
    render();
    emit scoreChanged(std::nullopt);
}

void AnalysisPane::follow(const chess::Position& position)
{
    // Kept even while off, so turning on resumes from the board's position.
    position_ = position;
    if (!active_)
        return;
    if (!live_)
        live_ = std::make_unique<engine::LiveAnalysis>(options_);
    live_->follow(position);
}

void AnalysisPane::poll()
{
    if (!live_)
        return;
    engine::LiveSnapshot snapshot = live_->snapshot();
    if (snapshot.version == shown_.version)
        return;
    // Lines of a position left behind are not shown.
    if (position_ && snapshot.error.empty() && snapshot.fen != position_->fen())
        snapshot.analysis = {};
    // True when lines appear or vanish, or the first score differs; shown_'s first line is read
    // only when both lists are non-empty.
    const bool scoreMoved =
        (snapshot.analysis.lines.empty() != shown_.analysis.lines.empty()) ||
        (!snapshot.analysis.lines.empty() && !(snapshot.analysis.lines[0].score == shown_.analysis.lines[0].score));
    shown_ = std::move(snapshot);
    render();
    if (scoreMoved)
        emit scoreChanged(shown_.analysis.lines.empty() ? std::nullopt
                                                        : std::optional<engine::Score>(shown_.analysis.lines[0].score));
}

void AnalysisPane::render()
{
    if (!active_) {
        status_->setText(tr("Off"));
        lines_->clear();
        return;
    }
    if (!shown_.error.empty()) {
        status_->setText(tr("The engine failed"));
        lines_->setHtml(QStringLiteral("<p style='color:#b00000'>%1</p><p>%2</p>")
                            .arg(QString::fromStdString(shown_.error).toHtmlEscaped(),
                                 tr("It starts again with the next position; Engine\u2026 chooses another.")));
        return;
    }
    const engine::Analysis& analysis = shown_.analysis;
    const QLocale locale;
    // The speed is shown in thousands with the locale's grouping: 1234567 nodes a second shows as
    // 1,234 kN/s in an English locale.
    status_->setText(analysis.lines.empty() ? tr("%1: thinking\u2026").arg(QString::fromStdString(shown_.engineName))
                                            : tr("%1 \u2014 depth %2 \u2014 %3 kN/s")
                                                  .arg(QString::fromStdString(shown_.engineName))
                                                  .arg(analysis.depth)
                                                  .arg(locale.toString(qulonglong(analysis.nps / 1000))));
    // Without a position the move numbers and side to move are unknown, so only the status is
    // shown.
    if (!position_)
        return;
    QString html;
    for (std::size_t i = 0; i < analysis.lines.size(); ++i) {
        const engine::AnalysisLine& line = analysis.lines[i];
        // A line is skipped but i still counts it, so each link's line index matches shown_.
        if (line.moves.empty())
            continue;
        html += QStringLiteral("<p style='margin:0 0 4px 0'><b>%1</b> <span style='color:gray'>d%2</span> ")
                    .arg(QString::fromStdString(engine::scoreText(line.score)).toHtmlEscaped())
                    .arg(line.depth);
        int number = position_->fullmoveNumber();
        bool white = position_->sideToMove() == chess::Colour::White;
        // Black to move at move 12 gives "12… e5 13. Nf3"; White to move gives "12. e4 e5 13.
        // Nf3".
        for (std::size_t m = 0; m < line.san.size(); ++m) {
            if (white)
                html += QStringLiteral("%1. ").arg(number);
            else if (m == 0)
                html += QStringLiteral("%1\u2026 ").arg(number);
            html += QStringLiteral("<a href='move:%1:%2' style='text-decoration:none'>%3</a> ")
                        .arg(i)
                        .arg(m)
                        .arg(QString::fromStdString(line.san[m]).toHtmlEscaped());
            if (!white)
                ++number;
            white = !white;
        }
        html += QStringLiteral("</p>");
    }
    lines_->setHtml(html);
}
