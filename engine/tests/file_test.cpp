// The file class: creation modes, reading and writing, positions and sizes,
// UTF-8 paths.
#include "File.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives File against real files in a folder beside the module, which SetUp creates and nothing
// removes. Files from an earlier run can still be there, so tests that depend on a file's absence
// or content call Remove or Put first. File receives UTF-8 paths, while the helpers convert the
// same path to wide and call Win32 directly.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = GetModuleFolder() + "file_test_tmp\\";
        CreateDirectoryW(Utf8ToWide(m_folder).c_str(), nullptr);
    }
    std::string Path(const std::string& name) { return m_folder + name; }
    void Put(const std::string& name, const std::string& content) {
        File f(Path(name), GENERIC_WRITE, File::kCreate | File::kTruncate);
        f.Write(content.data(), static_cast<unsigned>(content.size()));
    }
    void Remove(const std::string& name) { DeleteFileW(Utf8ToWide(Path(name)).c_str()); }
    std::string m_folder;
};

} // namespace

TEST_F(FileTest, CreationModes) {
    // A sizeAfter of 5 means the bytes from Put survived the opening, 0 that the file is new or
    // was emptied: on an existing file flags 3 keep 5 bytes and flags 7 leave 0.
    const struct {
        int flags;
        bool existsBefore;
        bool opens;
        long long sizeAfter; // when it opens
    } cases[] = {
        {1, false, false, 0}, {1, true, true, 5},  {5, false, false, 0}, {5, true, true, 0},
        {2, false, true, 0},  {2, true, false, 0}, {6, false, true, 0},  {6, true, true, 0},
        {7, true, true, 0},   {7, false, true, 0}, {3, false, true, 0},  {3, true, true, 5},
        {0, true, false, 0},  {4, true, false, 0}, {0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " exists " << c.existsBefore);
        Remove("mode.bin");
        if (c.existsBefore) Put("mode.bin", "12345");
        // A refused opening throws from the constructor, so a row ends either in the checks here
        // or in the handler, and both compare with opens.
        try {
            File f(Path("mode.bin"), GENERIC_READ | GENERIC_WRITE, c.flags);
            EXPECT_TRUE(c.opens);
            EXPECT_EQ(f.Size(), c.sizeAfter);
        } catch (const FileException& e) {
            EXPECT_FALSE(c.opens);
            EXPECT_STRNE(e.what(), "");
        }
    }
}

TEST_F(FileTest, ReadWriteSeekAndSize) {
    Remove("data.bin");
    File f(Path("data.bin"), GENERIC_READ | GENERIC_WRITE, File::kOpen | File::kCreate);
    EXPECT_EQ(f.Write("hello world", 11), 11u);
    EXPECT_EQ(f.Size(), 11);
    EXPECT_EQ(f.Position(), 11);
    EXPECT_EQ(f.SeekSet(6), 6u);
    char buffer[16] = {};
    // Read takes the capacity in count and returns the number of bytes read there, so it is 5
    // after this call and must be set to 16 again before the next.
    unsigned count = sizeof buffer;
    f.Read(buffer, &count);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(buffer, count), "world");
    count = sizeof buffer;
    f.Read(buffer, &count);
    EXPECT_EQ(count, 0u); // at the end
    // The size is 11, so 5 back from the end is 6, and 6 back from there is 0.
    EXPECT_EQ(f.SeekEnd(-5), 6u);
    EXPECT_EQ(f.SeekCurrent(-6), 0u);
    EXPECT_EQ(f.SeekSet(-1), INVALID_SET_FILE_POINTER);

    // SetSize keeps the position.
    f.SeekSet(3);
    f.SetSize(5);
    EXPECT_EQ(f.Size(), 5);
    EXPECT_EQ(f.Position(), 3);
    // Truncate cuts at the current position, so this seek decides the new size of 2.
    f.SeekSet(2);
    EXPECT_NE(f.Truncate(), 0);
    EXPECT_EQ(f.Size(), 2);
    EXPECT_EQ(f.Flush(), 0);
    f.Close();
    EXPECT_EQ(f.Flush(), 0); // nothing when closed
    EXPECT_EQ(f.Size(), -1);
    EXPECT_EQ(ProbeFileSize(Path("data.bin")), 2);
}

TEST_F(FileTest, FailuresRaise) {
    Put("readonly.bin", "abc");
    File reader(Path("readonly.bin"), GENERIC_READ, File::kOpen);
    EXPECT_THROW(reader.Write("x", 1), FileException);
    File writer(Path("writeonly.bin"), GENERIC_WRITE, File::kOpen | File::kCreate);
    char c;
    unsigned one = 1;
    EXPECT_THROW(writer.Read(&c, &one), FileException);
    EXPECT_THROW(File(Path("missing\\x.bin"), GENERIC_READ, File::kOpen), FileException);
}

TEST_F(FileTest, Utf8PathsNameTheFile) {
    const std::string name = "\xE6\x96\x87\xE4\xBB\xB6.txt"; // 文件.txt in UTF-8
    Remove(name);
    {
        File f(Path(name), GENERIC_WRITE, File::kCreate);
        f.Write("x", 1);
    }
    WIN32_FIND_DATAW found;
    // Looking the name up through the wide API, without File, shows which name is really on disk.
    const HANDLE h =
        FindFirstFileW(Utf8ToWide(m_folder).append(L"\u6587\u4EF6.txt").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    EXPECT_EQ(std::wstring(found.cFileName), L"\u6587\u4EF6.txt");
    // The same name through the ANSI code page.
    EXPECT_EQ(ProbeFileSize(Path(name)), 1);
}
