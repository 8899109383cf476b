#include "winlib/application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/standard_error_capture.h"

namespace {

class ThrowingApplication : public Application {
public:
    BOOL InitInstance() override { throw std::runtime_error("no data folder"); }
};

class QuietApplication : public Application {
public:
    BOOL InitInstance() override
    {
        SetExitStatus(3);
        return FALSE;
    }
};

// A start that ends on an error says so where its log is, and ends with status 1.
TEST(ApplicationTest, AnErrorEndsTheRunWithStatusOneAndANote)
{
    StandardErrorCapture captured;
    ThrowingApplication throwing;
    EXPECT_EQ(throwing.Run(), 1);
    EXPECT_EQ(captured.Text(), "the program ends on an error: no data folder\n");
    QuietApplication quiet;
    EXPECT_EQ(quiet.Run(), 3);
    EXPECT_EQ(captured.Text(), "the program ends on an error: no data folder\n");
}

}  // namespace
