/*
 * Keeps the addresses and client texts that the login needs, read from ini files and from the
 * store into one shared object. LoadAll runs the loaders in turn, and the getters refuse to answer
 * until all of them have succeeded. Every loader parses into locals and takes the mutex just to
 * store the result. That mutex is not re-entrant, so no method may call another locking method,
 * Folder included, while holding it.
 */
#include "ServerAddressBook.h"

#include "LobbyData.h"
#include "SystemSeam.h"
#include "ReceivedValue.h"
#include "Loomreader.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

namespace {

std::mutex g_instanceMutex;
ServerAddressBook* g_instance = nullptr;

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

} // namespace

ServerAddressBook* ServerAddressBook::Instance() {
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance) g_instance = new ServerAddressBook;
    return g_instance;
}

// Pointers obtained from Instance earlier are invalid after this. A later Instance call creates a
// new, unloaded object.
void ServerAddressBook::Destroy() {
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

ServerAddressBook::ServerAddressBook() : m_folder(systemseam::ProgramFolder()) {}

// The paths are made by plain appending, so the folder must end with a separator.
void ServerAddressBook::SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_folder = folder;
}

std::string ServerAddressBook::Folder() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_folder;
}

std::string ServerAddressBook::ServerListPath() {
    return Folder() + "serveraddr.ini";
}

std::string ServerAddressBook::UpdaterConfigPath() {
    // One path for the reader here, the writer of the server choice and the
    // update program: the installation folder, whatever the current directory.
    return Folder() + "Updater" + kSeparator + "config.ini";
}

bool ServerAddressBook::LoadAll() {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Cleared first, so that a reload that fails leaves the getters refusing instead of mixing
        // old and new values.
        m_loaded = false;
    }
    if (!LoadVersionInfo() || !LoadServerList() || !LoadUpdaterConfig() || !LoadPingText())
        return false;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_loaded = true;
    return true;
}

bool ServerAddressBook::LoadVersionInfo() {
    const std::string text = CLobbyData::Instance()->m_versionXml;
    // At most 1023 characters are accepted; longer text is refused before the reader sees it.
    if (text.size() >= 1024) return false;
    XMLTextReader reader;
    try {
        reader.SetXmlData(text.c_str(), static_cast<int>(text.size()));
    } catch (...) {
        return false;
    }
    // Attributes are taken by position, not by name: the first is the client name, the second the
    // version.
    if (!reader.Read() || !reader.MoveToNextAttribute()) return false;
    const std::string name = reader.Value();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_clientName = name;
    }
    if (!reader.MoveToNextAttribute()) return false;
    const std::string version = reader.Value();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_clientVersion = version;
    return true;
}

bool ServerAddressBook::LoadServerList() {
    const std::string path = ServerListPath();
    const int count = ClampedAtoi(systemseam::ReadIniValue(path, "servercount", "count"));
    std::vector<ServerEntry> servers;
    for (int i = 1; i <= count; ++i) {
        // Every section from 1 to the count is taken, present or not.
        const std::string section = "server" + std::to_string(i);
        ServerEntry entry;
        entry.name = systemseam::ReadIniValue(path, section, "m_strName");
        entry.ip = systemseam::ReadIniValue(path, section, "m_strIP");
        entry.port = systemseam::ReadIniValue(path, section, "m_strPort");
        entry.comport = systemseam::ReadIniValue(path, section, "m_strComPort");
        entry.netType = systemseam::ReadIniValue(path, section, "m_netType");
        servers.push_back(std::move(entry));
    }
    // A count of zero or less skips the loop and ends here, which makes LoadAll fail and keeps the
    // previous list.
    if (servers.empty()) return false;

    // Each start probes in another order, so that equally fast servers share
    // the players.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int n = static_cast<int>(servers.size());
    for (int j = 0; j < n; ++j) {
        // Picks k from j to n - 1, so places already filled are not touched again. With n = 3, j =
        // 0 and a remainder of 6 from rand, 1006 % 3 is 1 and entries 0 and 1 change places.
        const int k = j + (std::rand() % 32768 + 1000) % (n - j);
        std::swap(servers[j], servers[k]);
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_servers = std::move(servers);
    return true;
}

bool ServerAddressBook::LoadUpdaterConfig() {
    const std::string text = systemseam::ReadIniValue(UpdaterConfigPath(), "system", "system");
    XMLTextReader reader;
    try {
        reader.SetXmlData(text.c_str(), static_cast<int>(text.size()));
    } catch (...) {
        return false;
    }
    // The first element is "config"; the second holds the values.
    if (!reader.Read() || !reader.Read()) return false;
    // The order must match the attribute order in WriteUpdaterServer, since names are not checked.
    // Only the addresses are taken here; the strings are written under the mutex below.
    std::string* fields[3] = {&m_updaterIp, &m_updaterPort, &m_updaterComport};
    for (std::string* field : fields) {
        if (!reader.MoveToNextAttribute()) return false;
        const std::string value = reader.Value();
        std::lock_guard<std::mutex> guard(m_mutex);
        *field = value;
    }
    return true;
}

// Never fails, so the result of LoadAll depends on the other three loaders.
bool ServerAddressBook::LoadPingText() {
    const std::string text = CLobbyData::Instance()->m_ping;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_pingText = text;
    return true;
}

bool ServerAddressBook::GetVersionInfo(std::string& version, std::string& name) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_loaded) return false;
    version = m_clientVersion;
    name = m_clientName;
    return true;
}

bool ServerAddressBook::GetPingText(std::string& text) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_loaded) return false;
    text = m_pingText;
    return true;
}

bool ServerAddressBook::GetUpdaterServer(std::string& host, int& port, int& comport) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // On failure the output arguments keep the values the caller gave them.
    if (!m_loaded) return false;
    host = m_updaterIp;
    port = ClampedAtoi(m_updaterPort);
    comport = ClampedAtoi(m_updaterComport);
    return true;
}

int ServerAddressBook::GetServerList(std::vector<ServerEntry>& servers) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_loaded) return 0;
    // The caller gets a copy, so a later reload does not change the list it is working through.
    servers = m_servers;
    return static_cast<int>(servers.size());
}

// Changes the file only. The members keep the old server until LoadUpdaterConfig runs again, as
// the login does after a choice.
bool ServerAddressBook::WriteUpdaterServer(const ServerEntry& server) {
    XMLTextWriter writer;
    writer.WriteStartElement("config");
    writer.WriteStartElement("value");
    writer.WriteAttributeString("ip", server.ip);
    writer.WriteAttributeString("port", server.port);
    writer.WriteAttributeString("comport", server.comport);
    writer.WriteEndElement();
    writer.WriteEndElement();
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> text(writer.GetXmlData(&length));
    // The reader takes at most 511 characters.
    if (!text || length >= 512) return false;
    return systemseam::WriteIniValue(UpdaterConfigPath(), "system", "system",
                                     std::string(reinterpret_cast<char*>(text.get()), length));
}
