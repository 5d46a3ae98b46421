#pragma once

#include "programs/search_program/FoundGames.h"
#include "programs/search_program/GameFinder.h"
#include "programs/search_program/GamesMemory.h"

#include <QString>
#include <array>
#include <functional>

class Dialogs;

// What the search needs of the main window.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    // The seven criterion boxes as they read now (site to ECO).
    virtual std::array<QString, 7> criterionTexts() = 0;
    virtual std::array<bool, 7> criterionTicks() = 0;
    // The Search all box as it is now.
    virtual bool searchAll() = 0;
    // Writes the count box and shows it at once.
    virtual void showCount(const QString& text) = 0;
    // Move, Display text and the count box.
    virtual void enableGameControls(bool enabled) = 0;
    // Clears the memory list's choice (its choice handling runs).
    virtual void clearMemoryChoice() = 0;
    // Chooses the memory entry of this name and runs the choice handling
    // once more directly, as the list's own notification already did.
    virtual void chooseMemoryEntry(const QString& name) = 0;
    // Lets pending window events run; false when the program is ending.
    virtual bool processEvents() = 0;
    virtual void runNew() = 0;
};

// The Search command: calls the library once per game found, from the start
// of the database on, and keeps the offsets found.
class SearchCommand {
public:
    // Loads the library at the first search; gives an empty finder when it
    // cannot, with the path it looked for.
    using Loader = std::function<GameFinder(QString* shownPath)>;

    SearchCommand(SearchHost& host, Dialogs& dialogs, FoundGames& found, const GamesMemory& memory);

    void setFinder(GameFinder finder) { finder_ = std::move(finder); }
    void setLoader(Loader loader) { loader_ = std::move(loader); }
    // The program's directory, with its trailing separator, for the messages.
    void setAppDir(const QString& appDir) { appDir_ = appDir; }
    // Runs one search. A click while a search runs is ignored.
    void run();
    // The Stop button: effective after the next game found.
    void requestStop() { StopRequested = true; }
    bool running() const { return running_; }

    bool StopRequested = false;

private:
    enum class Step { Continue, Finish, Abort };
    bool bindLibrary();
    Step takeMatch(int i, std::int32_t result, std::int32_t next);
    void showLibraryError(std::int32_t code);

    SearchHost& host_;
    Dialogs& dialogs_;
    FoundGames& found_;
    const GamesMemory& memory_;
    QString appDir_;
    GameFinder finder_;
    Loader loader_;
    bool running_ = false;
};
