/*
 * Builds a throwaway directory tree for a test or benchmark, moves the current directory into it
 * so that the library finds its database there, and removes it all on destruction.
 */
#include "lib/search_library/tests/DatabaseSandbox.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

DatabaseSandbox::DatabaseSandbox()
{
    std::string pattern = (fs::temp_directory_path() / "tarnel-search-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so root_ holds the folder actually created.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    fs::create_directory(root_ / "dataTarnel");
    fs::create_directory(root_ / "Tarnel");
    previousDirectory_ = fs::current_path();
    fs::current_path(root_ / "Tarnel");
}

DatabaseSandbox::~DatabaseSandbox()
{
    // The error_code overloads keep the destructor from throwing; the old directory is restored
    // before the tree under it is removed.
    std::error_code ignored;
    fs::current_path(previousDirectory_, ignored);
    fs::remove_all(root_, ignored);
}

fs::path DatabaseSandbox::databasePath() const
{
    return root_ / "dataTarnel" / "book_x_xx.pgn";
}

void DatabaseSandbox::writeDatabase(std::string_view bytes) const
{
    std::ofstream out(databasePath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write the test database");
}

void DatabaseSandbox::removeDatabase() const
{
    fs::remove(databasePath());
}

void DatabaseSandbox::linkDatabase(const fs::path& file) const
{
    // create_symlink fails on an existing path, hence the removal first. A relative `file`
    // resolves against Tarnel/, because the constructor has moved the current directory there.
    removeDatabase();
    fs::create_symlink(fs::absolute(file), databasePath());
}
