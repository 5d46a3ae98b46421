#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

// The built programs as the end-to-end tests run them: from a private copy of
// the parts of the tree a test needs, so that settings files and the
// single-copy lock stay in it, beside the board program of the built tree.

// Copies these files of the built tree (paths relative to it) into `root`,
// each into its folder, and makes root/run, the programs' runtime folder, for
// the owner alone. What could not be made, or empty.
std::string makePrivateTree(const QString& root, const QStringList& files);

// The environment of programs run from the private tree at `root`: its run
// folder, and the X display whatever platform the test's own Qt was given.
QProcessEnvironment privateTreeEnvironment(const QString& root);

// Starts the built board program with these arguments and waits until its
// window shows; false when it did not in time.
bool startBoardProgram(QProcess& board, const QProcessEnvironment& environment, const QStringList& arguments = {});
