// The peak memory of `tarnel-find --unique` and `--players` over a file of
// distinct games, each run as a user runs it, beside `cat` of the same file:
// per game and per distinct name, beside the goals of 100 bytes a game for
// --unique and 300 bytes a distinct name for --players.
//
//   tarnel_players_memory_bench [--games N] [--names M] [--tool PATH]
//
// Writes N games (default 1,000,000) between M distinct spellings (default
// 2N: no name plays twice) in a temporary folder. The spellings take the
// forms files use ("Kabodu, Akedo", "Akedo Kabodu", "Kabodu A", "Kabodu
// Akedo"), four players to a surname; no two games are alike.

#include "testing/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    double megabytes = 0;  // peak resident memory
    double seconds = 0;
    int status = -1;
};

// Runs a program with its output thrown away; its peak memory from the kernel.
Run measure(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int raw = 0;
    rusage usage{};
    ::wait4(pid, &raw, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.megabytes = double(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string syllables(std::size_t n, int count)
{
    static const char consonants[] = "bdfgklmnprstvz", vowels[] = "aeiou";
    std::string text;
    for (int i = 0; i < count; ++i, n /= 70)
        text += std::string(1, consonants[n % 14]) + vowels[n / 14 % 5];
    return text;
}

// Spelling i: four players of four initials to a surname, one form to a
// surname; a few thousand first names, each shared by a few hundred players.
std::string nameOf(std::size_t i)
{
    std::string surname = syllables(i / 4, 4);
    surname[0] = char(surname[0] - 'a' + 'A');
    const std::string first = std::string(1, "ABCD"[i % 4]) + syllables(i / 4 * 7919 % 4900, 2);
    switch (i / 4 % 4) {
    case 0:
        return surname + ", " + first;
    case 1:
        return first + " " + surname;
    case 2:
        return surname + " " + first[0];
    default:
        return surname + " " + first;
    }
}

// Game g: the players 2g and 2g + 1 of the names, taken round; each round
// moves its pawns one square or two as the bits of its number say.
void writeGames(const std::string& path, std::size_t games, std::size_t names)
{
    static const char* results[] = {"1-0", "0-1", "1/2-1/2"};
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    const std::size_t pairs = std::max<std::size_t>(1, names / 2);
    std::string moves;
    for (std::size_t g = 0; g < games; ++g) {
        const std::size_t round = g / pairs;
        moves.clear();
        for (int k = 0; k < 8; ++k) {
            const char file = char('a' + k);
            moves += std::to_string(k + 1) + ". " + file + (round >> (2 * k) & 1 ? '4' : '3') + ' ' + file +
                     (round >> (2 * k + 1) & 1 ? '5' : '6') + ' ';
        }
        const char* result = results[g % 3];
        std::fprintf(out,
                     "[Event \"Bench\"]\n[Site \"Here\"]\n[Date \"2001.01.01\"]\n[Round \"%zu\"]\n[White \"%s\"]\n"
                     "[Black \"%s\"]\n[Result \"%s\"]\n\n%s%s\n\n",
                     g, nameOf(2 * g % names).c_str(), nameOf((2 * g + 1) % names).c_str(), result, moves.c_str(),
                     result);
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t games = 1000000, names = 0;
    std::string tool = TARNEL_TREE_DIR "/tools/tarnel-find";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--games") == 0)
            games = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--names") == 0)
            names = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--tool") == 0)
            tool = argv[i + 1];
    }
    if (names == 0)
        names = 2 * games;
    // More rounds than the pawn moves tell apart would repeat games.
    if (games == 0 || names < 2 || (games - 1) / std::max<std::size_t>(1, names / 2) >= 65536) {
        std::fprintf(stderr, "usage: tarnel_players_memory_bench [--games N] [--names M] [--tool PATH]\n"
                             "with M >= 2 and N / (M / 2) at most 65536\n");
        return 2;
    }
    names = std::min(names, 2 * games);  // no more names than the games hold

    TempFolder folder;
    const std::string file = (folder.path() / "games.pgn").string();
    writeGames(file, games, names);
    measure({"/bin/cat", file});  // into the page cache
    const Run cat = measure({"/bin/cat", file});
    const Run unique = measure({tool, "--unique", "--count", file});
    const Run players = measure({tool, "--players", file});
    if (unique.status != 0 || players.status != 0) {
        std::fprintf(stderr, "%s failed: --unique %d, --players %d\n", tool.c_str(), unique.status, players.status);
        return 1;
    }

    const auto perGame = [&](const Run& run) { return run.megabytes * 1048576.0 / double(games); };
    const auto perName = [&](const Run& run) { return run.megabytes * 1048576.0 / double(names); };
    std::printf("%zu distinct games between %zu distinct names; peak memory (maxrss) of each run\n\n", games, names);
    std::printf("(a) cat FILE >/dev/null:             %8.1f MB  %6.0f B a game  %6.0f B a name  %6.1f s\n",
                cat.megabytes, perGame(cat), perName(cat), cat.seconds);
    std::printf("(b) tarnel-find --unique --count:    %8.1f MB  %6.0f B a game  %6.0f B a name  %6.1f s"
                "   goal 100 B a game\n",
                unique.megabytes, perGame(unique), perName(unique), unique.seconds);
    std::printf("(c) tarnel-find --players:           %8.1f MB  %6.0f B a game  %6.0f B a name  %6.1f s"
                "   goal 300 B a name\n",
                players.megabytes, perGame(players), perName(players), players.seconds);
    return 0;
}
