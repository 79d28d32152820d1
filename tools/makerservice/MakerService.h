// MakerService: the maker's web services for the desktop, on 127.0.0.1 — the remote
// configuration with its "AppPromotion" list, the two more-games lists and every picture they
// name, plus a small page per app for the links to open.
//
//   GET /remote-config                         the remote parameters (one JSON object)
//   GET /service/share/<32 hex digits>         the XML list of two games
//   GET /service/mobile/getlistimageitem?...   the JSON list of three games
//   GET /pictures/<kind>/<id>.png              kind: icon, poster, banner, tile
//   GET /apps/<slug>                           the app's page
//
// Guarantees: serves only on the loopback address; the port is chosen by the system unless
// asked for; Stop (or the destructor) ends the listener and joins its thread. Every request is
// counted by path, so tests can tell a cached picture from a downloaded one.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace makerservice {

// The identifier of the XML list's address.
inline constexpr const char* kShareListId = "6d2f1c0b9a8e4f3d7c6b5a4e3d2c1b0a";
// Path and query of the JSON list.
inline constexpr const char* kJsonListPath = "/service/mobile/getlistimageitem?id_item=3&page=1&id_client=1";

class MakerService {
public:
    MakerService();
    ~MakerService();
    MakerService(const MakerService&) = delete;
    MakerService& operator=(const MakerService&) = delete;

    // Starts listening on 127.0.0.1 (port 0: any free port); false when the port is taken.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return _port; }
    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const;
    std::string RemoteConfigUrl() const { return BaseUrl() + "/remote-config"; }
    std::string XmlListUrl() const { return BaseUrl() + "/service/share/" + kShareListId; }
    std::string JsonListUrl() const { return BaseUrl() + kJsonListPath; }
    // The "AppPromotion" catalogue document as served.
    std::string CatalogueJson() const;
    // The remote configuration document as served.
    std::string RemoteConfigJson() const;

    // How many requests arrived for this path (without the query).
    int Requests(const std::string& path) const;

private:
    struct Server;
    std::unique_ptr<Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::map<std::string, int> _requests;
};

}  // namespace makerservice
