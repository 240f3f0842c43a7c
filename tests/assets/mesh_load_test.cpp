// Reading the binary mesh layout, and refusing files that do not hold what they announce.
#include <gtest/gtest.h>

#include "assets/mesh.h"
#include "assets/fixtures.h"
#include "support/not_regular_files.h"

namespace {

using fixtures::MeshBytes;

// A mesh file whose vertex data words each hold their own byte offset, so every field
// read shows where in the file it came from.
std::vector<uint8_t> offsetTaggedMesh(const std::vector<int32_t>& counts) {
    // Records go in as a header, then a group record per count, then an aux record per count; the
    // loops stay separate because the file keeps the two tables apart. The header takes 20 bytes,
    // a group and its aux record together 48, and a vertex 44. For {3} the words from byte 68 up
    // to 20 + 48 + 132 = 200 are filled with their offsets.
    MeshBytes file;
    file.header(static_cast<int32_t>(counts.size()));
    for (int32_t v : counts) file.group(v);
    for (size_t g = 0; g < counts.size(); ++g) file.auxRecord();
    // The sum is kept in size_t, and the count is widened before it is added, so the size passed
    // below is not computed in 32 bits. Counts must not be negative here: the cast would turn one
    // into a huge size.
    size_t total = 0;
    for (int32_t v : counts) total += static_cast<size_t>(v);
    return file.offsetTaggedUpTo(20 + 48 * counts.size() + 44 * total).bytes;
}

// A gtest ASSERT cannot stand in a function that returns a value, so a failed load is recorded and
// the mesh is returned anyway. Tests that index groups therefore do well to assert groupCount
// first, or a failed load would lead to reading past an empty vector.
Mesh loaded(const std::vector<uint8_t>& bytes) {
    Mesh mesh;
    EXPECT_TRUE(mesh.loadFromMemory(bytes.data(), bytes.size()));
    return mesh;
}

// Copies the bits rather than converting the number. extraVectors holds raw 32-bit words, so an
// offset tag written as a float has to be reinterpreted before it can be compared with 164.0f and
// the like.
float asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// With a count of 0 the 20-byte header is the whole file, the smallest input that loads. The
// distinct values 7 and 9 show that the two kept header words are not swapped.
TEST(MeshLayout, EmptyFileOfTwentyBytesLoadsAsEmptyMesh) {
    const auto bytes = MeshBytes().header(0, 7, 9, 1, 2).bytes;
    ASSERT_EQ(bytes.size(), 20u);
    Mesh mesh = loaded(bytes);
    EXPECT_EQ(mesh.groupCount, 0);
    EXPECT_TRUE(mesh.groups.empty());
    EXPECT_EQ(mesh.firstWord, 7);
    EXPECT_EQ(mesh.thirdWord, 9);
}

// A vertex's 44 bytes are 12 of position, 12 of normal, 8 of texture coordinates and 12 of extra
// vector. Data starts at 20 + 48 = 68, so three vertices put positions at 68 to 103, normals at
// 104 to 139, texture coordinates at 140 to 163 and extra vectors at 164 to 199. front() and
// back() pin both ends of each array, back() being the word that starts 4 bytes before the next
// block.
TEST(MeshLayout, OneGroupOfThreeVerticesAtTheDocumentedOffsets) {
    const auto bytes = offsetTaggedMesh({3});
    ASSERT_EQ(bytes.size(), 200u);
    Mesh mesh = loaded(bytes);
    ASSERT_EQ(mesh.groupCount, 1);
    const MeshGroup& g = mesh.groups[0];
    EXPECT_EQ(g.vertexCount, 3);
    EXPECT_EQ(g.positions.front(), 68.0f);
    EXPECT_EQ(g.positions.back(), 100.0f);
    EXPECT_EQ(g.normals.front(), 104.0f);
    EXPECT_EQ(g.normals.back(), 136.0f);
    EXPECT_EQ(g.texCoords.front(), 140.0f);
    EXPECT_EQ(g.texCoords.back(), 160.0f);
    EXPECT_EQ(asFloat(g.extraVectors.front()), 164.0f);
    EXPECT_EQ(asFloat(g.extraVectors.back()), 196.0f);
}

// Tells the pass-by-pass layout from one that stores a group's arrays together. Data starts at 20
// + 96 = 116 and a group's positions take 36 bytes, so group 1's positions follow at 152; in a
// group-by-group file, group 0's normals would be there. Texture coordinates take 24 bytes per
// group, hence the step from 260 to 284.
TEST(MeshLayout, EachPassWalksAllGroupsBeforeTheNext) {
    Mesh mesh = loaded(offsetTaggedMesh({3, 3}));
    ASSERT_EQ(mesh.groupCount, 2);
    const MeshGroup& g0 = mesh.groups[0];
    const MeshGroup& g1 = mesh.groups[1];
    struct Case {
        const char* field;
        float got;
        float offset;
    } cases[] = {
        {"group 0 positions", g0.positions[0], 116},
        {"group 1 positions", g1.positions[0], 152},
        {"group 0 normals", g0.normals[0], 188},
        {"group 1 normals", g1.normals[0], 224},
        {"group 0 texcoords", g0.texCoords[0], 260},
        {"group 1 texcoords", g1.texCoords[0], 284},
        {"group 0 extra", asFloat(g0.extraVectors[0]), 308},
        {"group 1 extra", asFloat(g1.extraVectors[0]), 344},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.offset) << c.field;
}

// A vertex count of 0 is valid, unlike a negative one, and the group still has its 48 bytes of
// records. Putting the empty group first shows that it does not shift the offsets of the group
// after it.
TEST(MeshLayout, EmptyGroupTakesNoSpaceInAnyPass) {
    Mesh mesh = loaded(offsetTaggedMesh({0, 3}));
    ASSERT_EQ(mesh.groupCount, 2);
    EXPECT_TRUE(mesh.groups[0].positions.empty());
    EXPECT_TRUE(mesh.groups[0].texCoords.empty());
    // Data starts at 20 + 48 * 2 = 116; group 1 owns every pass alone.
    EXPECT_EQ(mesh.groups[1].positions[0], 116.0f);
    EXPECT_EQ(mesh.groups[1].normals[0], 152.0f);
    EXPECT_EQ(mesh.groups[1].texCoords[0], 188.0f);
    EXPECT_EQ(asFloat(mesh.groups[1].extraVectors[0]), 212.0f);
}

TEST(MeshLayout, RecordWordsAreKeptAsReadAndTrailingBytesIgnored) {
    // The first header word has its top bit set, so it comes back as a negative int32_t; the cast
    // in the check below makes both sides signed. The two extra words start at byte 200, just past
    // the data, so the last extra vector word must still be the one at 196.
    auto file = MeshBytes().header(1, 0xAABBCCDD, 0x01020304).group(3, 0x55).auxRecord(0x99);
    file.offsetTaggedUpTo(20 + 48 + 44 * 3).word(0xFFFFFFFF).word(0xFFFFFFFF);
    Mesh mesh = loaded(file.bytes);
    EXPECT_EQ(mesh.firstWord, static_cast<int32_t>(0xAABBCCDD));
    EXPECT_EQ(mesh.thirdWord, 0x01020304);
    EXPECT_EQ(mesh.groups[0].secondWord, 0x55);
    ASSERT_EQ(mesh.auxGroups.size(), 1u);
    EXPECT_EQ(mesh.auxGroups[0].bytes[0], 0x99);
    EXPECT_EQ(asFloat(mesh.groups[0].extraVectors.back()), 196.0f);
}

TEST(MeshLayout, ValuesAreLittleEndianFloats) {
    auto file = MeshBytes().header(1).group(3).auxRecord();
    // Nine floats fill exactly the positions of three vertices, bytes 68 to 103; the tagging then
    // completes the file to 200 bytes. Multiples of 1.5 are exact in binary, so plain equality
    // holds: index 8 gives -1.5 * 8 = -12.
    for (int i = 0; i < 9; ++i) file.number(-1.5f * i);
    file.offsetTaggedUpTo(20 + 48 + 44 * 3);
    Mesh mesh = loaded(file.bytes);
    EXPECT_EQ(mesh.groups[0].positions[1], -1.5f);
    EXPECT_EQ(mesh.groups[0].positions[8], -12.0f);
}

TEST(MeshLoad, ReadsAFileUnchangedByName) {
    const std::string path = fixtures::scratchPath("two_groups.bin");
    // Group 1's positions begin at 116 + 36 = 152, so the check below also shows that the bytes
    // survived the trip through the file.
    fixtures::writeFile(path, offsetTaggedMesh({3, 3}));
    Mesh mesh;
    ASSERT_TRUE(mesh.load(path.c_str()));
    EXPECT_EQ(mesh.groups[1].positions[0], 152.0f);
    // No suffix is added.
    Mesh other;
    EXPECT_FALSE(other.load(fixtures::scratchPath("two_groups").c_str()));
}

struct BadFile {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Each entry breaks one rule, so its label names the check that failed. The cut files sit at the
// boundaries: 19 bytes for the header, 199 of 200 for one group, and 468 of 512 for {3, 6}, one
// vertex's worth short. The two huge vertex counts add up to 4294967264, which a signed 32-bit
// total would hold as -32.
std::vector<BadFile> badFiles() {
    std::vector<uint8_t> oneShort = offsetTaggedMesh({3});
    oneShort.pop_back();
    std::vector<uint8_t> headerOnly = MeshBytes().header(1).bytes;
    std::vector<uint8_t> shortHeader = MeshBytes().header(0).bytes;
    shortHeader.pop_back();
    std::vector<uint8_t> secondGroupShort = offsetTaggedMesh({3, 6});
    secondGroupShort.resize(secondGroupShort.size() - 44);
    return {
        {"empty file", {}},
        {"header cut short", shortHeader},
        {"group table missing", headerOnly},
        {"last byte missing", oneShort},
        {"second group's data missing", secondGroupShort},
        {"negative group count", MeshBytes().header(-1).bytes},
        {"absurd group count", MeshBytes().header(0x7FFFFFFF).bytes},
        {"negative vertex count", MeshBytes().header(1).group(-3).auxRecord().bytes},
        {"absurd vertex count", MeshBytes().header(1).group(0x7FFFFFFF).auxRecord().bytes},
        // 20 + 48 * 89478485 wraps to 4 in 32 bits.
        {"group count wrapping 32 bits", MeshBytes().header(89478485).offsetTaggedUpTo(100).bytes},
        // 44 * 97612894 wraps to 40 in 32 bits: this 108-byte file would seem complete.
        {"vertex count wrapping 32 bits",
         MeshBytes().header(1).group(97612894).auxRecord().offsetTaggedUpTo(108).bytes},
        // Two counts whose sum wraps a 32-bit total.
        {"vertex sum wrapping 32 bits",
         MeshBytes().header(2).group(0x7FFFFFF0).group(0x7FFFFFF0).auxRecord().auxRecord()
             .offsetTaggedUpTo(400).bytes},
    };
}

TEST(MeshLoad, FilesThatDoNotHoldTheirCountsAreRefusedAndLeaveTheMeshEmpty) {
    for (const BadFile& bad : badFiles()) {
        Mesh mesh;
        // For the empty file data() may be null, so this call also covers a null pointer with size
        // 0.
        EXPECT_FALSE(mesh.loadFromMemory(bad.bytes.data(), bad.bytes.size())) << bad.what;
        EXPECT_EQ(mesh.groupCount, 0) << bad.what;
        EXPECT_TRUE(mesh.groups.empty()) << bad.what;
        EXPECT_TRUE(mesh.auxGroups.empty()) << bad.what;

        const std::string path = fixtures::scratchPath("bad.bin");
        fixtures::writeFile(path, bad.bytes);
        EXPECT_FALSE(mesh.load(path.c_str())) << bad.what << " (file)";
        EXPECT_TRUE(mesh.groups.empty()) << bad.what << " (file)";
    }
}

TEST(MeshLoad, FailedLoadKeepsWhatWasLoadedBefore) {
    Mesh mesh = loaded(offsetTaggedMesh({3}));
    // The group record is there but its aux record and vertex data are not, so a loader that
    // changed the mesh while parsing would already have replaced the old groups when it failed.
    const auto bad = MeshBytes().header(1).group(3).bytes;
    EXPECT_FALSE(mesh.loadFromMemory(bad.data(), bad.size()));
    ASSERT_EQ(mesh.groupCount, 1);
    EXPECT_EQ(mesh.groups[0].positions[0], 68.0f);
}

TEST(MeshLoad, MissingFileOrNullPathGivesFalse) {
    Mesh mesh;
    EXPECT_FALSE(mesh.load(fixtures::scratchPath("no_such_mesh.bin").c_str()));
    EXPECT_FALSE(mesh.load(nullptr));
    EXPECT_FALSE(mesh.load(fixtures::scratchPath("").c_str()));  // a directory
    EXPECT_EQ(mesh.groupCount, 0);
}

// Only the bytes the counts announce are read: padding after them, however long, changes
// nothing. The files are sparse, so the padding costs no disk.
TEST(MeshLoad, BytesAfterTheAnnouncedDataAreIgnoredUnread) {
    struct Case {
        const char* what;
        uint64_t padding;
    } cases[] = {
        {"64 MiB and one byte", (uint64_t(64) << 20) + 1},
        {"6 GB", uint64_t(6) << 30},
    };
    for (const Case& c : cases) {
        // The real content is 20 + 96 + 44 * 9 = 512 bytes, so the last extra vector word sits at
        // 508. The 6 GB padding also takes the file size beyond 32 bits.
        const auto bytes = offsetTaggedMesh({3, 6});
        const std::string path = fixtures::scratchPath("padded.bin");
        fixtures::writeFile(path, bytes);
        std::error_code error;
        std::filesystem::resize_file(path, bytes.size() + c.padding, error);
        if (error) {
            ADD_FAILURE() << c.what << ": cannot make the sparse file: " << error.message();
            continue;
        }
        Mesh mesh;
        EXPECT_TRUE(mesh.load(path.c_str())) << c.what;
        ASSERT_EQ(mesh.groupCount, 2) << c.what;
        EXPECT_EQ(mesh.groups[1].positions[0], 20.0f + 96 + 36) << c.what;
        EXPECT_EQ(asFloat(mesh.groups[1].extraVectors.back()), float(bytes.size() - 4)) << c.what;
        std::filesystem::remove(path, error);
    }
}

// Counts that claim more than a large file holds fail before anything of that size is made
// (the sanitizer build caps one allocation, so an eager loader dies there). The files are
// sparse: the claims are checked against the file's size, not by reading up to them.
TEST(MeshLoad, CountsClaimingMoreThanALargeFileHoldsFailAtOnce) {
    const uint64_t fileSize = uint64_t(3) << 30;
    // The division rounds down: 3221225404 / 44 gives 73209668 vertices with 12 bytes left over,
    // so one more vertex cannot fit. In the two-group case either count alone would fit, and the
    // sum has to be checked to refuse the file.
    const int32_t verticesHeld = static_cast<int32_t>((fileSize - 20 - 48) / 44);
    struct Case {
        const char* what;
        std::vector<uint8_t> start;
    } cases[] = {
        {"one vertex more than the file holds",
         MeshBytes().header(1).group(verticesHeld + 1).auxRecord().bytes},
        {"groups beyond the file",
         MeshBytes().header(static_cast<int32_t>((fileSize - 20) / 48 + 1)).bytes},
        {"two groups, together one vertex too many",
         MeshBytes().header(2).group(verticesHeld / 2 + 1).group(verticesHeld - verticesHeld / 2)
             .auxRecord().auxRecord().bytes},
    };
    for (const Case& c : cases) {
        const std::string path = fixtures::scratchPath("claims.bin");
        fixtures::writeFile(path, c.start);
        std::error_code error;
        std::filesystem::resize_file(path, fileSize, error);
        if (error) {
            ADD_FAILURE() << c.what << ": cannot make the sparse file: " << error.message();
            continue;
        }
        // Starting from a loaded mesh lets the groupCount check tell a refused load from one that
        // cleared the mesh first.
        Mesh mesh = loaded(offsetTaggedMesh({3}));
        EXPECT_FALSE(mesh.load(path.c_str())) << c.what;
        EXPECT_EQ(mesh.groupCount, 1) << c.what << ": the mesh loaded before is kept";
        std::filesystem::remove(path, error);
    }
}

#ifndef _WIN32
// Opening a FIFO for reading waits for a writer; the load must fail at once instead, as it
// does for a missing file, and leave the mesh as it was.
TEST(MeshLoad, NamesOfWhatIsNotARegularFileFailWithoutBlocking) {
    for (const auto& c : testsupport::NOT_A_FILE_CASES) {
        if (c.kind == testsupport::NotAFile::EndlessDevice) continue;  // a regression would fill memory
        const std::string path = fixtures::scratchPath("special.bin");
        ASSERT_TRUE(testsupport::makeNotAFile(path, c.kind)) << c.what;
        Mesh mesh = loaded(offsetTaggedMesh({3}));
        // The outcome keeps two answers apart: returned says whether the load came back, result
        // what it gave. A load that hangs is thus reported as blocked rather than as a wrong
        // result.
        const auto outcome = testsupport::loadBesideFifo(path, [&] { return mesh.load(path.c_str()); });
        EXPECT_TRUE(outcome.returned) << c.what << ": the load blocked";
        EXPECT_FALSE(outcome.result) << c.what;
        EXPECT_EQ(mesh.groupCount, 1) << c.what;
    }
}
#endif

}  // namespace
