// Shared helpers of the lobby service tests: the installed data files, a
// fresh store per test, scratch folders, and packet building by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lobbytest {

// The folder holding the test copy of the lobby's data files, with its
// trailing separator.
std::string DataFolder();
char Separator();

// Destroys the process-wide store and loads the installed "Msg.ini" into a
// new one; the packet switch and settings start empty.
void FreshStoreWithTable();

// The id that the installed "Msg.ini" gives name (fails the test when absent).
int IdOf(const std::string& name);

// A test that starts and ends with no store: the process-wide store is
// destroyed around it, so each test sees a new one.
class FreshStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A scratch folder, removed with its files when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; } // ends in a separator
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;

private:
    std::string m_path;
};

typedef std::vector<unsigned char> Bytes;

// 1, id, 1, then each field as a 16-bit little-endian length and its bytes.
Bytes Packet(int id, const std::vector<std::string>& fields);
// The field encoding alone, for building packets field by field.
void AppendField(Bytes& packet, const std::string& field);
std::string Hex(const Bytes& bytes);

} // namespace lobbytest
