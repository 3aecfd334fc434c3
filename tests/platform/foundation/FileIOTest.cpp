/*
 * Exercises the file helpers on real files under documentsDirectory(). It covers
 * writeFileAtomically through symbolic links, and its refusal of looping, unresolvable and
 * foreign-owned links. It also covers removeLeftoverTemporaryFiles sweeping ".tmp-" leftovers,
 * both beside a path and beside the file its link leads to. Finally it checks that nothing but a
 * regular file is opened. Outcomes are checked both on disk and in the lines LogCapture collects.
 * The exact listing in the first test relies on documentsDirectory() starting empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Folders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NotRegularFiles.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A failed read shows as "(nothing)", so it cannot be mistaken for an empty file in a failure
// message.
std::string contentsOf(const fs::path& path) {
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(nothing)";
}

// Every file name under the folder, links included.
std::vector<std::string> namesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator does not descend through linked folders and lists each link under its own name.
    // Sorting keeps the comparison independent of directory order.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A save kept elsewhere through a link: the write lands in the file the link
// leads to, atomically in that file's folder, and the link stays a link.
TEST(FileIO, AWriteThroughASymbolicLinkReplacesTheFileItLeadsTo) {
    const fs::path root = documentsDirectory();
    fs::create_directories(root / "docs");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "elsewhere/save") << "old";
    // docs/save is a relative link to elsewhere/save, and docs/chain is a link to that link.
    // docs/dangling is an absolute link to a not-yet-made file in an existing folder.
    fs::create_symlink("../elsewhere/save", root / "docs/save");
    fs::create_symlink("save", root / "docs/chain");
    fs::create_symlink(root / "elsewhere/new", root / "docs/dangling");

    ASSERT_TRUE(writeFileAtomically((root / "docs/save").string(), bytesOf("first")));
    EXPECT_EQ(contentsOf(root / "elsewhere/save"), "first");
    ASSERT_TRUE(writeFileAtomically((root / "docs/chain").string(), bytesOf("second")));
    EXPECT_EQ(contentsOf(root / "elsewhere/save"), "second");
    ASSERT_TRUE(writeFileAtomically((root / "docs/dangling").string(), bytesOf("made")));
    EXPECT_EQ(contentsOf(root / "elsewhere/new"), "made");
    // The full listing proves that no temporary file remains in either folder and that no link was
    // replaced by a plain file.
    EXPECT_EQ(namesUnder(root), (std::vector<std::string>{"docs", "docs/chain", "docs/dangling", "docs/save",
                                                            "elsewhere", "elsewhere/new", "elsewhere/save"}))
        << "the links stay, and no temporary file is left";
    for (const char* link : {"docs/save", "docs/chain", "docs/dangling"}) EXPECT_TRUE(fs::is_symlink(root / link)) << link;
}

TEST(FileIO, ALinkThatLoopsLeadsNowhereOrIsAnotherUsersIsRefused) {
    const fs::path root = documentsDirectory();
    fs::create_symlink("loop-b", root / "loop-a");
    fs::create_symlink("loop-a", root / "loop-b");
    fs::create_symlink(root / "no-such-folder/save", root / "away");
    // Each name is paired with the system message its refusal must log: one for a link loop and
    // one for a missing folder.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"loop-a", "Too many levels of symbolic links"},
        {"away", "No such file or directory"},
    };
    // Only the superuser can give a link to another user.
    std::ofstream(root / "own-file") << "kept";
    fs::create_symlink(root / "own-file", root / "planted");
    // lchown fails without privileges, and then the foreign-owned case is not added.
    if (lchown((root / "planted").c_str(), 65534, 65534) == 0) cases.emplace_back("planted", "belongs to another user");
    for (const auto& [name, reason] : cases) {
        LogCapture log;
        EXPECT_FALSE(writeFileAtomically((root / name).string(), bytesOf("lost?"))) << name;
        EXPECT_TRUE(log.contains(reason)) << name;
        EXPECT_TRUE(fs::is_symlink(root / name)) << name;
    }
    // The planted link's target keeps its text, so the refused write changed nothing.
    EXPECT_EQ(contentsOf(root / "own-file"), "kept");
}

// Only the names a write of the path makes, and only plain files of the
// path's own folder, go.
TEST(FileIO, LeftoverTemporaryFilesOfOnePathAreRemoved) {
    const fs::path root = documentsDirectory();
    const fs::path sub = root / "sub";
    fs::create_directories(sub);
    const std::vector<std::string> ours = {"save.tmp-Ab12Cd", "save.tmp-000000"};
    // Only a six-character suffix of letters and digits after "save.tmp-" counts. Five or seven
    // characters, an underscore, another base name or extra letters in front all stay.
    const std::vector<std::string> kept = {"save",          "save.tmp-Ab12C",     "save.tmp-Ab12Cd7", "save.tmp-Ab_2Cd",
                                           "other.tmp-Ab12Cd", "save.last.tmp-Ab12Cd", "xsave.tmp-Ab12Cd"};
    for (const std::string& name : ours) std::ofstream(root / name) << "partial";
    for (const std::string& name : kept) std::ofstream(root / name) << "keep";
    // A matching file in a subfolder, plus a folder and a link whose suffixes have the right
    // shape, check that only plain files of the path's own folder go.
    std::ofstream(sub / "save.tmp-Ab12Cd") << "another folder";
    fs::create_directories(root / "save.tmp-folder");
    fs::create_symlink(sub / "save.tmp-Ab12Cd", root / "save.tmp-linked");

    LogCapture log;
    // The result counts removed files, here the two names in ours.
    EXPECT_EQ(removeLeftoverTemporaryFiles((root / "save").string()), 2);
    for (const std::string& name : ours) EXPECT_FALSE(fs::exists(root / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(root / name)) << name;
    EXPECT_TRUE(fs::exists(sub / "save.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::is_directory(root / "save.tmp-folder"));
    EXPECT_TRUE(fs::is_symlink(root / "save.tmp-linked"));
    EXPECT_TRUE(log.contains("Removed " + (root / "save.tmp-Ab12Cd").string() + ", left by an interrupted save"));
    // A folder that does not exist yields 0 rather than a failure.
    EXPECT_EQ(removeLeftoverTemporaryFiles((root / "missing-folder/save").string()), 0);
}

// Nothing but a regular file is opened, and nothing waits: a named pipe
// without a writer would hold a blocking open for ever.
TEST(FileIO, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const fs::path root = documentsDirectory();
    for (const NotRegularFile& thing : notRegularFiles()) {
        SCOPED_TRACE(thing.kind);
        const std::string path = (root / "save").string();
        // Each kind is made afresh at the same path after clearing what the previous kind left.
        fs::remove_all(path);
        ASSERT_TRUE(thing.make(path));
        LogCapture log;
        EXPECT_EQ(readFileContents(path), std::nullopt);
        EXPECT_EQ(openRegularFileForReading(path), -1);
        // Both calls refuse and each logs the same line, giving two identical lines.
        EXPECT_EQ(log.lines(), std::vector<std::string>(2, "Not a regular file: " + path));
    }

    std::ofstream(root / "plain") << "read";
    fs::create_symlink(root / "plain", root / "link");
    for (const char* name : {"plain", "link"}) {
        const int fd = openRegularFileForReading((root / name).string());
        ASSERT_GE(fd, 0) << name;
        // The buffer is zeroed so that the four bytes read end in a terminator for EXPECT_STREQ.
        char bytes[8] = {};
        EXPECT_EQ(read(fd, bytes, sizeof bytes), 4) << name;
        EXPECT_STREQ(bytes, "read") << name;
        close(fd);
    }
    LogCapture log;
    EXPECT_EQ(openRegularFileForReading((root / "missing").string()), -1);
    // A missing file fails without logging, unlike a file of the wrong kind.
    EXPECT_TRUE(log.lines().empty());
}

// A write through a link leaves its temporary file beside the file the link
// leads to, named after that file: the sweep of the link looks there too.
TEST(FileIO, LeftoversBesideTheFileALinkLeadsToAreRemoved) {
    const fs::path root = documentsDirectory();
    const fs::path docs = root / "docs";
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(docs);
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "real") << "saved";
    fs::create_symlink("../elsewhere/real", docs / "save");
    fs::create_symlink("save", docs / "chain");
    // One leftover is named after the link in docs and one after the target in elsewhere; the
    // sweep removes both.
    std::ofstream(docs / "save.tmp-Q1w2E3") << "partial";
    std::ofstream(elsewhere / "real.tmp-Ab12Cd") << "partial";
    // Near misses in the target's folder: a four-character suffix, the link's own name used beside
    // the target, and another base name.
    const std::vector<std::string> notOurs = {"real.tmp-Ab12", "save.tmp-Ab12Cd", "other.tmp-Ab12Cd"};
    for (const std::string& name : notOurs) std::ofstream(elsewhere / name) << "keep";
    // A named pipe with a matching name, which the sweep leaves because it is not a plain file.
    ASSERT_EQ(mkfifo((elsewhere / "real.tmp-pipe01").c_str(), 0644), 0);

    LogCapture log;
    EXPECT_EQ(removeLeftoverTemporaryFiles((docs / "save").string()), 2);
    EXPECT_FALSE(fs::exists(docs / "save.tmp-Q1w2E3"));
    EXPECT_FALSE(fs::exists(elsewhere / "real.tmp-Ab12Cd"));
    EXPECT_TRUE(log.contains("elsewhere/real.tmp-Ab12Cd, left by an interrupted save"));
    for (const std::string& name : notOurs) EXPECT_TRUE(fs::exists(elsewhere / name)) << name;
    EXPECT_TRUE(fs::is_fifo(elsewhere / "real.tmp-pipe01")) << "our name, but not a plain file";
    EXPECT_EQ(contentsOf(elsewhere / "real"), "saved");

    std::ofstream(elsewhere / "real.tmp-zZ0099") << "partial";
    // chain leads through save to real, so its sweep finds the new leftover beside real.
    EXPECT_EQ(removeLeftoverTemporaryFiles((docs / "chain").string()), 1);
    EXPECT_FALSE(fs::exists(elsewhere / "real.tmp-zZ0099"));

    // Only the superuser can give a link to another user; such a link is not followed.
    fs::create_symlink(elsewhere / "real", docs / "planted");
    if (lchown((docs / "planted").c_str(), 65534, 65534) == 0) {
        std::ofstream(elsewhere / "real.tmp-Pl4nt3") << "partial";
        // The foreign-owned link is not followed, so nothing beside its target is removed.
        EXPECT_EQ(removeLeftoverTemporaryFiles((docs / "planted").string()), 0);
        EXPECT_TRUE(fs::exists(elsewhere / "real.tmp-Pl4nt3"));
    }
}

}  // namespace
