// The main of a benchmark program that plays the game's own files: the
// bundle is the source tree's resources, and the saved game goes to a
// temporary folder of its own, removed at the end.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchStage.h"
#include "platform/foundation/Folders.h"

int main(int argc, char** argv) {
    std::string documents = (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (!mkdtemp(documents.data())) return 1;
    setDocumentsDirectory(documents);
    setBundleDirectory(KESTROVA_RESOURCES);
    const int result = runBenchmarks(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(documents, ignored);
    return result;
}
