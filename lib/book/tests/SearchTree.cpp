/*
 * Runs the search library's Najdi_ inside a temporary tree. Each collect switches the working
 * folder to <tree>/x for the length of the call. It then calls Najdi_ from offset 0, feeding back
 * the next offset each call returns, until the result is negative or the next offset is not
 * positive. The constructor creates both subfolders that databasePath and collect rely on.
 */
#include "lib/book/tests/SearchTree.h"

#include "lib/search_library/Najdi.h"

#include <unistd.h>

#include <stdexcept>

namespace {

// Changes the current folder for the lifetime of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& to) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(to);
    }
    ~CurrentFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if the saved folder can no
        // longer be entered.
        std::filesystem::current_path(saved_, ignored);
    }

private:
    std::filesystem::path saved_;
};

}  // namespace

SearchTree::SearchTree()
{
    std::filesystem::create_directories(folder_.path() / "x");
    std::filesystem::create_directories(folder_.path() / "dataTarnel");
}

std::string SearchTree::databasePath() const
{
    return (folder_.path() / "dataTarnel" / "book_x_xx.pgn").string();
}

SearchRun SearchTree::collectAll() const
{
    return collect("", false);
}

SearchRun SearchTree::collectBlack(const std::string& black) const
{
    return collect(black, true);
}

SearchRun SearchTree::collect(const std::string& black, bool blackOn) const
{
    const CurrentFolder inTree(folder_.path() / "x");
    SearchRun run;
    const char* none = "";
    std::int32_t start = 0;
    for (;;) {
        std::int32_t next = 0;
        // Every criterion group except the one carrying black is passed as empty text with zero
        // length and zero flags.
        const std::int32_t found =
            Najdi_(start, &next, none, 0, 0, none, 0, 0, none, 0, 0, none, 0, 0, black.data(),
                   static_cast<std::int32_t>(black.size()), blackOn ? 1 : 0, none, 0, 0, none, 0, 0);
        if (found < 0) {
            // A result of -30 ends the run without being recorded, and any other negative result
            // is kept as the error.
            if (found != -30)
                run.error = found;
            return run;
        }
        run.offsets.push_back(found);
        // A found game is recorded before a non-positive next offset stops the loop.
        if (next <= 0)
            return run;
        start = next;
    }
}
