// The work hands what it reports to the thread that started it through that
// thread's event loop: the tests' thread gets one, and nothing of a window.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CoreApplication : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[20] = "explorer_logic_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const coreApplication =
    ::testing::AddGlobalTestEnvironment(new CoreApplication);

}  // namespace
