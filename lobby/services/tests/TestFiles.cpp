/*
 * Gives the service tests a known starting state and hand-made input. The store is process-wide,
 * so it is destroyed and not merely emptied between tests. Files are written and read in binary,
 * so tests can compare exact bytes.
 */
#include "TestFiles.h"

#include "TestText.h"

#include "LobbyData.h"
#include "SystemSeam.h"
#include "LobbyStartup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lobbytest {

char Separator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string DataFolder() {
    return systemseam::ProgramFolder() + "lobbydata" + Separator();
}

void FreshStoreWithTable() {
    CLobbyData::Destroy();
    lobbystartup::LoadMessages(DataFolder());
    EXPECT_FALSE(CLobbyData::Instance()->m_msgTable.empty()) << "no Msg.ini in " << DataFolder();
}

void FreshStoreTest::SetUp() {
    CLobbyData::Destroy();
}
void FreshStoreTest::TearDown() {
    CLobbyData::Destroy();
}

int IdOf(const std::string& name) {
    // Reads the file itself, so no store has to be loaded. If a name occurs twice, the first entry
    // counts.
    for (const MsgEntry& e : lobbystartup::ReadMessageTable(DataFolder() + "Msg.ini"))
        if (e.name == name) return e.id;
    ADD_FAILURE() << "Msg.ini has no entry " << name;
    return -1;
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    // The clock value tells test runs apart; the counter tells apart folders made within the same
    // clock tick.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path p = fs::temp_directory_path() /
                 ("lobbytest_" + std::to_string(stamp) + "_" + std::to_string(counter++));
    fs::create_directories(p);
    m_path = p.string() + Separator();
}

ScratchFolder::~ScratchFolder() {
    // The error-code form does not report a file that is still open by throwing, which a
    // destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(m_path), ec);
}

void ScratchFolder::Write(const std::string& name, const std::string& content) const {
    std::ofstream out(m_path + name, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string ScratchFolder::Read(const std::string& name) const {
    // A missing file reads as an empty string, just like an empty one.
    std::ifstream in(m_path + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The length goes low byte first: 300 bytes is 0x012C and is written as 2C 01. A field may have at
// most 65,535 bytes.
void AppendField(Bytes& packet, const std::string& field) {
    packet.push_back(static_cast<unsigned char>(field.size() & 0xFF));
    packet.push_back(static_cast<unsigned char>((field.size() >> 8) & 0xFF));
    packet.insert(packet.end(), field.begin(), field.end());
}

Bytes Packet(int id, const std::vector<std::string>& fields) {
    Bytes p = {1, static_cast<unsigned char>(id & 0xFF), 1};
    for (const std::string& f : fields)
        AppendField(p, f);
    return p;
}

std::string Hex(const Bytes& bytes) {
    return testtext::Hex(std::string(bytes.begin(), bytes.end()), " ");
}

} // namespace lobbytest
