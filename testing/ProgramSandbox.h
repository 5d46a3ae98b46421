#pragma once

#include "qt/platform/FakeWindowSystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// A test of one of the programs in a temporary tree of its own: the current
// directory and the runtime folder (where the single-copy lock lives) belong
// to the test and come back afterwards, and a fake window system holds a board
// window whose received messages the test reads back.
class ProgramSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDir_ = QDir::currentPath();
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(root.isValid());
        qputenv("XDG_RUNTIME_DIR", root.path().toLocal8Bit());
        board = windows.addWindow("Chess", "Sarvolent  ");
    }

    void TearDown() override
    {
        QDir::setCurrent(savedDir_);
        if (savedRuntime_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // How many resets the board window received.
    int resets() const
    {
        int n = 0;
        for (const auto& post : windows.posts())
            n += post.message == 1085 && post.wParam == 1026;
        return n;
    }
    // The move codes the board window received, in order.
    std::vector<std::int64_t> moveCodes() const
    {
        std::vector<std::int64_t> codes;
        for (const auto& post : windows.posts())
            if (post.message == 1094)
                codes.push_back(post.wParam);
        return codes;
    }

    QTemporaryDir root;
    FakeWindowSystem windows;
    WindowSystem::Handle board = 0;

private:
    QString savedDir_;
    QByteArray savedRuntime_;
};
