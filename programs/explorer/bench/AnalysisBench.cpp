// The engine beside the board: the time from a move on the board to the first
// line shown for the new position, and the window's longest stall while an
// engine writes info lines as fast as it can.
//
//   analysis_bench [--engine PATH]
//
// The first uses Stockfish (Debian's, unless --engine names another); the
// second a fake engine that floods its output with "info" lines.

#include "lib/chess/San.h"
#include "programs/explorer/window/AnalysisPane.h"
#include "programs/explorer/window/ExplorerWindow.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/Prompts.h"
#include "programs/explorer/bench/SilentPrompts.h"
#include "programs/explorer/bench/StallProbe.h"
#include "testing/ExternalPrograms.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool linesFor(ExplorerWindow& window)
{
    const engine::LiveSnapshot& shown = window.analysis()->shown();
    return !shown.analysis.lines.empty() && shown.fen == window.gamePane()->currentPosition().fen();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string program = testkit::stockfishProgram();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--engine")
            program = argv[i + 1];
    if (program.empty())
        return std::fprintf(stderr, "no engine: install stockfish or give --engine PATH\n"), 1;

    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("bench.conf")), QSettings::IniFormat);
    SilentPrompts prompts;
    ExplorerWindow window(settings, prompts);
    window.resize(1200, 900);
    window.show();
    engine::EngineOptions options;
    options.program = program;
    options.lines = 3;
    window.analysis()->setOptions(options);
    window.setAnalysing(true);
    if (!QTest::qWaitFor([&] { return linesFor(window); }, 20000))
        return std::fprintf(stderr, "the engine shows no line\n"), 1;

    // A move on the board, then the first line for the position it leads to.
    std::vector<double> firstLine;
    double longestStall = 0;
    for (const char* san : {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6", "Be3", "e5"}) {
        StallProbe stalls;
        QElapsedTimer clock;
        clock.start();
        window.gamePane()->playMove(*chess::parseSan(window.gamePane()->currentPosition(), san));
        if (!QTest::qWaitFor([&] { return linesFor(window); }, 20000))
            return std::fprintf(stderr, "no line after %s\n", san), 1;
        firstLine.push_back(clock.nsecsElapsed() / 1e6);
        QTest::qWait(300);  // the engine goes deeper meanwhile, writing its lines
        longestStall = std::max(longestStall, stalls.longestMs);
    }
    std::sort(firstLine.begin(), firstLine.end());
    std::printf("%s, 3 lines: first line %.0f ms after a board move (median of %zu; slowest %.0f ms; goal < 300); "
                "longest stall %.1f ms\n",
                window.analysis()->shown().engineName.c_str(), firstLine[firstLine.size() / 2], firstLine.size(),
                firstLine.back(), longestStall);

    // An engine that writes info lines as fast as the pipe takes them.
    const QString flood = folder.filePath(QStringLiteral("flood"));
    QFile script(flood);
    if (!script.open(QIODevice::WriteOnly))
        return 1;
    script.write("#!/bin/bash\n"
                 "while IFS= read -r line; do\n"
                 "  case \"$line\" in\n"
                 "    uci) echo 'id name Flood'; echo uciok;;\n"
                 "    isready) echo readyok;;\n"
                 "    go*) yes 'info depth 12 seldepth 20 multipv 1 score cp 23 nodes 123456 nps 2000000 pv e2e4 e7e5 "
                 "g1f3 b8c6 f1b5 a7a6' & flooding=$!;;\n"
                 "    stop) kill $flooding; wait $flooding 2>/dev/null; echo 'bestmove e2e4';;\n"
                 "    quit) kill $flooding 2>/dev/null; exit 0;;\n"
                 "  esac\n"
                 "done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    window.setAnalysing(false);
    window.gamePane()->toStart();
    options.program = flood.toStdString();
    window.analysis()->setOptions(options);
    StallProbe stalls;
    window.setAnalysing(true);
    QTest::qWait(3000);
    std::printf("an engine flooding its output with info lines for 3 s: longest stall %.1f ms (goal < 30)\n",
                stalls.longestMs);
    window.setAnalysing(false);
    return 0;
}
