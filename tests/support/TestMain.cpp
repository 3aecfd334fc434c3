// Test entry point shared by every test program: each test gets a fresh
// temporary documents folder, the bundle is the source tree's resources/, and
// the autorelease pool is drained after each test so leaks show under ASan.
// The thread that runs the tests is the main thread, as the frame loop's is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/MainQueue.h"
#include "tests/support/SourceTree.h"

namespace {

class FreshFolders : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            folder_ = made;
            setDocumentsDirectory(folder_);
        }
    }
    void OnTestEnd(const testing::TestInfo&) override {
        AutoreleasePool::drainCurrent();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
    std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    markCurrentThreadAsMainThread();
    setBundleDirectory(sourceTree() + "/resources");
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
    int result = RUN_ALL_TESTS();
    AutoreleasePool::drainCurrent();
    return result;
}
