/*
 * Makes a throwaway folder tree for the bench, puts a database file at its fixed place in it, and
 * moves the current directory into the tree for the object's lifetime. The destructor moves back
 * and deletes the tree; a moved-from object holds an empty root and does nothing.
 */
#include "BenchDatabase.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

BenchDatabase::BenchDatabase()
{
    std::string pattern = (fs::temp_directory_path() / "tarnel-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it
    // created.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    fs::create_directory(root_ / "dataTarnel");
    fs::create_directory(root_ / "Tarnel");
    previousDirectory_ = fs::current_path();
    fs::current_path(root_ / "Tarnel");
}

BenchDatabase::BenchDatabase(BenchDatabase&& other) noexcept
    : root_(std::move(other.root_)), previousDirectory_(std::move(other.previousDirectory_))
{
    other.root_.clear();
}

BenchDatabase::~BenchDatabase()
{
    if (root_.empty())
        return;
    std::error_code ignored;
    // The directory is restored before the tree is removed, since the current directory lies
    // inside it; errors are swallowed so that the destructor never throws.
    fs::current_path(previousDirectory_, ignored);
    fs::remove_all(root_, ignored);
}

BenchDatabase BenchDatabase::use(const fs::path& database)
{
    if (!fs::is_regular_file(database))
        throw std::runtime_error("no database at " + database.string());
    const fs::path absolute = fs::absolute(database);  // before the current directory moves
    BenchDatabase bench;
    fs::create_symlink(absolute, bench.file());
    return bench;
}

BenchDatabase BenchDatabase::build(const fs::path& makeBook, const fs::path& sources, int copies)
{
    const fs::path script = fs::absolute(makeBook), input = fs::absolute(sources);
    BenchDatabase bench;
    const std::string command = "python3 '" + script.string() + "' --repeat " + std::to_string(copies) +
                                " --vary -o '" + bench.file().string() + "' '" + input.string() + "' 2>/dev/null";
    // A throw here destroys bench, which restores the directory and deletes the tree built so far.
    if (std::system(command.c_str()) != 0 || !fs::is_regular_file(bench.file()))
        throw std::runtime_error("make_book.py failed: " + command);
    return bench;
}
