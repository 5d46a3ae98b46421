/*
 * Prepares and starts the built programs for end-to-end tests: a private copy of chosen files, an
 * environment that points at that copy's runtime folder, and the board program launched with a
 * wait for its window.
 */
#include "testing/ProgramTree.h"

#include "testing/X11Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const QString BuiltTree = QStringLiteral(TARNEL_TREE_DIR);

}  // namespace

std::string makePrivateTree(const QString& root, const QStringList& files)
{
    if (root.isEmpty())
        return "no folder for the tree";
    const QDir tree(root);
    // The run folder is made owner-only (read, write, execute); if either step fails, "run" is
    // returned as the part that could not be made.
    if (!tree.mkpath(QStringLiteral("run")) ||
        !QFile::setPermissions(tree.filePath(QStringLiteral("run")),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return "run";
    for (const QString& file : files)
        if (!tree.mkpath(QFileInfo(file).path()) || !QFile::copy(BuiltTree + u'/' + file, tree.filePath(file)))
            return file.toStdString();
    return {};
}

QProcessEnvironment privateTreeEnvironment(const QString& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(root).filePath(QStringLiteral("run")));
    // Removing QT_QPA_PLATFORM, which the test main sets to offscreen when there is no display,
    // lets the child choose its own platform.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

bool startBoardProgram(QProcess& board, const QProcessEnvironment& environment, const QStringList& arguments)
{
    board.setProcessEnvironment(environment);
    board.start(BuiltTree + QStringLiteral("/board/board"), arguments);
    // Success means only that a visible window with exactly this title appeared within 15 seconds;
    // the process state is not checked.
    return QTest::qWaitFor(
        [] {
            return !xdotool({"search", "--onlyvisible", "--name", "^Sarvolent  $"}).isEmpty();
        },
        15000);
}
