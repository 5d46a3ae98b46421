/*
 * Checks that only the first SingleInstance for an exact title reports isFirst, and that
 * destroying it frees the title for a new instance.
 */
#include "qt/platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <memory>

TEST(SingleInstance, OneCopyPerTitleWhileItRuns)
{
    auto first = std::make_unique<SingleInstance>(QStringLiteral("Tarnel test/copy *"));
    EXPECT_TRUE(first->isFirst());
    EXPECT_FALSE(SingleInstance(QStringLiteral("Tarnel test/copy *")).isFirst());
    EXPECT_TRUE(SingleInstance(QStringLiteral("Tarnel test/copy")).isFirst());  // another language's title

    first.reset();
    EXPECT_TRUE(SingleInstance(QStringLiteral("Tarnel test/copy *")).isFirst());
}
