#pragma once

#include <QObject>

class ExplorerWindow;
class Prompts;
class QAction;
class QMenu;
class QSettings;

// The window's menu bar: File with the recent files, Edit, Search, View, Game,
// Bookmarks (BookmarksMenu fills it) and Help. The actions call the window's
// own functions; the window follows the two that hold a state: the tree shown
// and the engine on.
class ExplorerMenus : public QObject {
    Q_OBJECT
public:
    ExplorerMenus(ExplorerWindow& window, QSettings& settings, Prompts& prompts);

    QAction* treeShown() const { return treeShown_; }
    QAction* analyse() const { return analyse_; }
    QMenu* bookmarks() const { return bookmarks_; }
    // Puts a file searched first among the recent ones.
    void rememberRecent(const QString& path);

private:
    void addFileMenu();
    void addEditAndSearchMenus();
    void addGameMenu();
    void addHelpMenu();
    void rebuildRecent();

    ExplorerWindow& window_;
    QSettings& settings_;
    Prompts& prompts_;
    QMenu* recent_ = nullptr;
    QMenu* bookmarks_ = nullptr;
    QAction* treeShown_ = nullptr;
    QAction* analyse_ = nullptr;
};
