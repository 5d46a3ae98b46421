// main() for GoogleTest programs that need a QApplication (widgets, events).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Without an X display the tests that need one skip themselves; the
    // application must still start.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
