#pragma once

#include <filesystem>
#include <string>

// A working tree for the bench: <dir>/dataTarnel/book_x_xx.pgn and <dir>/Tarnel,
// which becomes the current directory so that Najdi_ finds the database.
class BenchDatabase {
public:
    // Links an existing database into the tree.
    static BenchDatabase use(const std::filesystem::path& database);
    // Builds one with make_book.py: `copies` copies of the games in `sources`.
    static BenchDatabase build(const std::filesystem::path& makeBook,
                               const std::filesystem::path& sources, int copies);

    BenchDatabase(BenchDatabase&& other) noexcept;
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;
    ~BenchDatabase();

    std::filesystem::path file() const { return root_ / "dataTarnel" / "book_x_xx.pgn"; }

private:
    BenchDatabase();
    std::filesystem::path root_;
    std::filesystem::path previousDirectory_;
};
