// The lobby's server address book, loaded once per process by the store's
// engine set-up: the client's name and version (from the "versionxml"
// setting), the list of lobby servers ("serveraddr.ini"), the server the
// login connects to ("Updater\config.ini", shared with the update program)
// and the probe text of the server choice (the "ping" setting).
//
// Both files live in the program folder:
//   serveraddr.ini      [servercount] count=N, then [server1]..[serverN] with
//                       m_strName, m_strIP, m_strPort (update server),
//                       m_strComPort (lobby server), m_netType
//   Updater\config.ini  [system] system=<config><value ip=".." port=".."
//                       comport=".."/></config>
//
// Portable. Any thread; the book's own lock guards every field. Every getter
// returns false while the book is not loaded.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct ServerEntry {
    std::string name;
    std::string ip;
    std::string port;    // the update server's port on that host
    std::string comport; // the lobby server's port; probes and the login use it
    std::string netType; // decimal number of the network line
};

class ServerAddressBook {
public:
    // The book, created on first use.
    static ServerAddressBook* Instance();
    // Destroys the book (the lobby's exit); the next Instance makes a new one.
    static void Destroy();

    // The four loads in order, stopping at the first that fails; the book is
    // loaded only when all succeed.
    bool LoadAll();
    bool LoadVersionInfo();
    // Reads and shuffles the server list; false when it is empty.
    bool LoadServerList();
    // Reads the current server from Updater\config.ini; false when the file,
    // its XML or one of the three values is missing (values read before the
    // missing one are kept).
    bool LoadUpdaterConfig();
    bool LoadPingText();

    bool GetVersionInfo(std::string& version, std::string& name);
    bool GetPingText(std::string& text);
    bool GetUpdaterServer(std::string& host, int& port, int& comport);
    // A copy of the (shuffled) server list; its size, 0 while not loaded.
    int GetServerList(std::vector<ServerEntry>& servers);

    // Writes the server as the current one into Updater\config.ini.
    bool WriteUpdaterServer(const ServerEntry& server);

    // The folder of both files: the program folder unless the lobby's
    // installation folder is set elsewhere (ends with its separator).
    void SetFolder(const std::string& folder);
    std::string Folder();
    std::string ServerListPath();
    std::string UpdaterConfigPath();

private:
    ServerAddressBook();

    std::mutex m_mutex;
    std::string m_folder;
    std::string m_clientName;
    std::string m_clientVersion;
    std::string m_updaterIp, m_updaterPort, m_updaterComport;
    std::string m_pingText;
    std::vector<ServerEntry> m_servers;
    bool m_loaded = false;
};
