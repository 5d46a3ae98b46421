#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A temporary tree <tmp>/dataTarnel and <tmp>/Tarnel, with the current
// directory moved into Tarnel/ so that ../dataTarnel/book_x_xx.pgn is the
// database; the old current directory comes back on destruction.
class DatabaseSandbox {
public:
    DatabaseSandbox();
    DatabaseSandbox(const DatabaseSandbox&) = delete;
    DatabaseSandbox& operator=(const DatabaseSandbox&) = delete;
    ~DatabaseSandbox();

    void writeDatabase(std::string_view bytes) const;
    void linkDatabase(const std::filesystem::path& file) const;  // a symbolic link to `file`
    void removeDatabase() const;
    std::filesystem::path databasePath() const;

private:
    std::filesystem::path root_;
    std::filesystem::path previousDirectory_;
};
