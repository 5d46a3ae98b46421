// The X11 window system against real windows of real processes: the board
// program and a plain test window, with no window manager and under openbox.
#include "qt/platform/X11WindowSystem.h"
#include "qt/platform/Ansi.h"
#include "qt/platform/tests/ChildProcess.h"
#include "qt/platform/tests/X11Probe.h"
#include "qt/texts/Texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Polls until the condition holds or 10 s have passed; X11 does everything
// asynchronously.
template <typename Condition>
bool waitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

class X11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(windows.hasDisplay());
    }

    WindowSystem::Handle waitForWindow(const QByteArray& windowClass, const QByteArray& title)
    {
        WindowSystem::Handle handle = 0;
        waitFor([&] { return (handle = windows.findWindow(windowClass, title)) != 0; });
        return handle;
    }

    X11WindowSystem windows;
};

const QByteArray kBoardClass = "Chess";

// An X server without -noreset resets when its last client leaves, and drops
// the connections that arrive meanwhile; one connection held for the whole
// run keeps it from resetting between tests.
class ServerKeeper : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (std::getenv("DISPLAY"))
            keeper_ = std::make_unique<X11Probe>();
    }
    void TearDown() override { keeper_.reset(); }

private:
    std::unique_ptr<X11Probe> keeper_;
};
[[maybe_unused]] auto* const serverKeeper = ::testing::AddGlobalTestEnvironment(new ServerKeeper);

}  // namespace

TEST_F(X11Test, BoardWindowIsFoundByWholeClassAndTitleWithoutRegardToCase)
{
    const QByteArray title = toAnsi(LoadText(150));
    ASSERT_EQ(title, "Sarvolent  ");
    ChildProcess board({BOARD_PROGRAM});
    const auto handle = waitForWindow(kBoardClass, title);
    ASSERT_NE(handle, 0u);

    struct Case {
        QByteArray windowClass;
        QByteArray title;
        bool found;
    };
    const Case cases[] = {
        {"chess", "SARVOLENT  ", true},   {"CHESS", "sarvolent  ", true},    {"Chess", "Sarvolent ", false},
        {"Chess", "Sarvolent   ", false}, {"Chess", " Sarvolent  ", false},  {"Chess", "Sarvolent\t ", false},
        {"Chess", "Sarvolenx  ", false},  {"Chess", "Sarvolent   *", false}, {"Ches", "Sarvolent  ", false},
        {"Chess ", "Sarvolent  ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windows.findWindow(c.windowClass, c.title), c.found ? handle : 0u)
            << c.windowClass.constData() << "/" << c.title.constData() << "/";
}

TEST_F(X11Test, SecondTitleIsFoundWhenOnlyItExists)
{
    ChildProcess board({BOARD_PROGRAM, "--alt-title"});
    const QByteArray second = toAnsi(LoadText(151));
    ASSERT_EQ(second, "Sarvolent   *");
    ASSERT_NE(waitForWindow(kBoardClass, second), 0u);
    EXPECT_EQ(windows.findWindow(kBoardClass, toAnsi(LoadText(150))), 0u);
}

TEST_F(X11Test, TitleOnlyLookupFindsAnyClassButNotTheCallersOwnWindows)
{
    X11Probe probe;
    probe.createWindow("Own", "Probe Title", true);    // this process's own: skipped
    probe.createWindow("", "Classless Title", false);  // a helper window without a class: skipped
    EXPECT_EQ(windows.findWindowByTitle("Probe Title"), 0u);
    EXPECT_EQ(windows.findWindowByTitle("Classless Title"), 0u);
    EXPECT_NE(windows.findWindow("Own", "probe title"), 0u);

    ChildProcess other({TEST_WINDOW_PROGRAM, "Anything", "Probe Title", "10", "10", "100", "80"});
    const auto handle = waitForWindow("Anything", "Probe Title");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(windows.findWindowByTitle("PROBE TITLE"), handle);
    EXPECT_EQ(windows.findWindowByTitle("Probe Title "), 0u);
}

TEST_F(X11Test, ThousandPostedMessagesArriveCompleteAndInOrder)
{
    const auto record =
        std::filesystem::temp_directory_path() / ("tarnel-board-record-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(record);
    ChildProcess board({BOARD_PROGRAM, "--record", record.string()});
    const auto handle = waitForWindow(kBoardClass, "Sarvolent  ");
    ASSERT_NE(handle, 0u);

    // Every kind of value: the two board messages and others, codes over the
    // whole 16 bits, negative parameters.
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t message = i % 3 == 0 ? 1085 : i % 3 == 1 ? 1094 : 1000 + i;
        const std::int64_t wParam = (i * 7919) % 65536 - 1000;
        const std::int64_t lParam = i - 500;
        windows.postMessage(handle, message, wParam, lParam);
        std::ostringstream line;
        line << message << ' ' << wParam << ' ' << lParam;
        expected.push_back(line.str());
    }
    EXPECT_TRUE(waitFor([&] { return readLines(record).size() >= expected.size(); }));
    EXPECT_EQ(readLines(record), expected);
    std::filesystem::remove(record);
}

// The board window a program found may have closed since; using its handle
// must not end the program (Xlib's default error handler would).
TEST_F(X11Test, AWindowThatHasClosedIsHarmless)
{
    WindowSystem::Handle handle = 0;
    {
        ChildProcess board({BOARD_PROGRAM});
        handle = waitForWindow(kBoardClass, "Sarvolent  ");
        ASSERT_NE(handle, 0u);
    }
    ASSERT_TRUE(waitFor([&] { return windows.findWindow(kBoardClass, "Sarvolent  ") == 0; }));
    windows.postMessage(handle, 1094, 1571, 0);
    windows.showNormal(handle);
    windows.move(handle, 10, 10);
    EXPECT_FALSE(windows.isMinimized(handle));
    EXPECT_EQ(windows.outerRect(handle), QRect());
}

TEST_F(X11Test, NothingIsFoundOrDoneWithoutADisplay)
{
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    X11WindowSystem none;
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(none.hasDisplay());
    EXPECT_EQ(none.findWindow(kBoardClass, "Sarvolent  "), 0u);
    EXPECT_EQ(none.findWindowByTitle("Sarvolent  "), 0u);
    none.postMessage(1, 1085, 1026, 0);
    none.showNormal(1);
    none.move(1, 0, 0);
    EXPECT_FALSE(none.isMinimized(1));
    EXPECT_EQ(none.outerRect(1), QRect());
}

// Place and state of a window, with no window manager and under a reparenting one.
class X11GeometryTest : public X11Test, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        window.reset();
        windowManager.reset();
    }

    // The window first, then the window manager, which takes it over at its
    // start: a window mapped while openbox starts up can be missed by it.
    WindowSystem::Handle startWindow()
    {
        window = std::make_unique<ChildProcess>(
            std::vector<std::string>{TEST_WINDOW_PROGRAM, "Probe", "Geometry Probe", "100", "120", "300", "200"});
        WindowSystem::Handle handle = 0;
        waitFor([&] {
            handle = windows.findWindow("Probe", "Geometry Probe");
            return handle != 0 && probe.viewable(handle);
        });
        if (handle == 0 || !GetParam())
            return handle;
        if (probe.windowManagerRuns()) {
            ADD_FAILURE() << "another window manager runs on this display";
            return 0;
        }
        windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, true);
        if (!waitFor([&] { return probe.managed(handle) && probe.viewable(handle); })) {
            ADD_FAILURE() << "openbox did not take the window over";
            return 0;
        }
        return handle;
    }

    X11Probe probe;
    std::unique_ptr<ChildProcess> windowManager;
    std::unique_ptr<ChildProcess> window;
};

TEST_P(X11GeometryTest, OuterRectangleAndMoveKeepTheSize)
{
    const bool managed = GetParam();
    const auto handle = startWindow();
    ASSERT_NE(handle, 0u);

    QRect outer;
    // Under a window manager the frame is there once its extents are published.
    ASSERT_TRUE(waitFor([&] {
        outer = windows.outerRect(handle);
        return managed ? outer.width() > 300 && outer.height() > 200 : outer == QRect(100, 120, 300, 200);
    })) << outer.x()
        << "," << outer.y() << " " << outer.width() << "x" << outer.height();

    // Twice, as at two starts of a program: the place must not drift by the frame.
    for (const QPoint target : {QPoint(250, 180), QPoint(40, 60), QPoint(40, 60)}) {
        windows.move(handle, target.x(), target.y());
        QRect now;
        EXPECT_TRUE(waitFor([&] { return (now = windows.outerRect(handle)) == QRect(target, outer.size()); }))
            << "to " << target.x() << "," << target.y() << ": " << now.x() << "," << now.y() << " " << now.width()
            << "x" << now.height();
    }
}

TEST_P(X11GeometryTest, MinimizedStateAndShowNormal)
{
    const bool managed = GetParam();
    const auto handle = startWindow();
    ASSERT_NE(handle, 0u);
    EXPECT_FALSE(windows.isMinimized(handle));

    if (managed) {
        QRect normal;
        ASSERT_TRUE(waitFor([&] { return (normal = windows.outerRect(handle)).width() > 300; }));
        probe.iconify(handle);
        EXPECT_TRUE(waitFor([&] { return windows.isMinimized(handle); }));
        windows.showNormal(handle);
        EXPECT_TRUE(waitFor([&] { return !windows.isMinimized(handle) && probe.viewable(handle); }));

        probe.requestMaximized(handle);
        ASSERT_TRUE(waitFor([&] { return windows.outerRect(handle).width() == probe.screenWidth(); }));
        windows.showNormal(handle);
        EXPECT_TRUE(waitFor([&] { return windows.outerRect(handle).size() == normal.size(); }));
    } else {
        // No window manager ever minimizes; the state a manager would set still counts.
        probe.setIconicState(handle);
        EXPECT_TRUE(windows.isMinimized(handle));
        probe.unmap(handle);
        ASSERT_TRUE(waitFor([&] { return !probe.viewable(handle); }));
        windows.showNormal(handle);
        EXPECT_TRUE(waitFor([&] { return probe.viewable(handle); }));
    }
}

TEST_P(X11GeometryTest, FrameExtentsAreKnownBeforeAWindowIsMapped)
{
    const bool managed = GetParam();
    const auto handle = startWindow();  // openbox, when managed, runs from here on
    ASSERT_NE(handle, 0u);
    const auto unmapped = probe.createWindow("Probe", "Not mapped yet", true);
    const std::optional<QMargins> frame = windows.frameExtents(unmapped);
    ASSERT_TRUE(frame.has_value());
    if (!managed) {
        EXPECT_EQ(*frame, QMargins());
        return;
    }
    // The frame openbox gives a window of the same kind once it is mapped.
    const std::optional<QMargins> mapped = windows.frameExtents(handle);
    ASSERT_TRUE(mapped.has_value());
    EXPECT_GT(frame->top(), 0);
    EXPECT_EQ(*frame, *mapped);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, X11GeometryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
