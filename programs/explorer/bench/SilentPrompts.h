/*
 * Lets the benchmarks drive the window with no one there to answer it: errors are printed, notices
 * are dropped, text and file questions come back empty, and yes/no and restore questions are
 * refused.
 */
#pragma once

#include "programs/explorer/window/Prompts.h"

#include <cstdio>

// The benchmarks' answers to the window's questions: none, errors on stderr.
class SilentPrompts : public Prompts {
public:
    void error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void inform(const QString&, const QString&) override {}
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return {}; }
    // Returns the offered initial value, so a number prompt goes ahead with its default.
    std::optional<int> askNumber(const QString&, const QString&, int initial, int, int) override { return initial; }
    QString fileToOpen(const QString&) override { return {}; }
    QString fileToSave(const QString&) override { return {}; }
    std::optional<QString> askLongText(const QString&, const QString&, const QString&) override { return {}; }
    bool askYesNo(const QString&) override { return false; }
    SaveChoice askSaveChanges(const QString&) override { return SaveChoice::Discard; }
    QString fileToSaveGameAs(const QString&) override { return {}; }
    QString fileToAppendTo(const QString&) override { return {}; }
    bool askRestore(const QString&) override { return false; }
};
