/*
 * Runs an HTTP server on the loopback address that plays the maker's web service: remote
 * configuration, two game lists, pictures and app pages. Start registers the handlers, binds the
 * port and then serves from a background thread until Stop joins it. The answers are built from
 * MakerApps on each request, and their links use the bound port, so addresses are meaningful only
 * after a successful Start. The request counts are shared between server threads and callers under
 * _mutex.
 */
#include "MakerService.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "MakerArt.h"
#include "platform/Picture.h"

namespace makerservice {
namespace {

// The two-item list and the three-picture list name these apps, in this order.
constexpr const char* kXmlGames[] = {"pebble-garden", "cloud-kite"};
constexpr const char* kJsonGames[] = {"lantern-post", "cloud-kite", "brass-beetle"};

// The string serves as a byte buffer here: the range constructor keeps zero bytes, which PNG data
// contains.
std::string Png(const platform::Picture& picture) {
    const auto bytes = platform::EncodePng(picture);
    return std::string(bytes.begin(), bytes.end());
}

// Works character by character, so its own ampersands are not escaped again: "A&B" becomes
// "A&amp;B". Quotes pass unchanged, so the result suits element text, not attribute values.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace

struct MakerService::Server {
    httplib::Server http;
};

MakerService::MakerService() : _server(std::make_unique<Server>()) {}

// The thread must be joined before the members go: destroying a joinable std::thread terminates
// the program, and the thread uses _server.
MakerService::~MakerService() { Stop(); }

std::string MakerService::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

// "active" is the string "true", not a JSON boolean.
std::string MakerService::CatalogueJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& app : MakerApps())
        list.push_back({{"id", app.id},
                        {"name", app.name},
                        {"link", BaseUrl() + "/apps/" + app.slug},
                        {"image", BaseUrl() + "/pictures/icon/" + app.id + ".png"},
                        {"full_image", BaseUrl() + "/pictures/poster/" + app.id + ".png"},
                        {"package", app.package},
                        {"score", app.score},
                        {"active", "true"}});
    return list.dump();
}

// AppPromotion holds the catalogue as a string, JSON inside JSON, so a reader has to parse it a
// second time.
std::string MakerService::RemoteConfigJson() const {
    nlohmann::json config = {
        {"PercentShowStart", 1},       {"PercentShowCross", 1},         {"AppPromotion", CatalogueJson()},
        {"MoreGameUrl", XmlListUrl()}, {"MoreGame2Url", JsonListUrl()},
    };
    return config.dump(2);
}

// Must not be called while the server is running, since assigning to a joinable std::thread
// terminates the program. Port 0 asks for any free port.
bool MakerService::Start(int port) {
    auto& http = _server->http;
    // One request per connection, so that Stop never waits on a client's idle connection.
    http.set_keep_alive_max_count(1);
    // Counted before the answer goes out (a logger runs after it, too late for a client that
    // checks the count as soon as it has the body).
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        // The server handles requests on its own threads while Requests may be reading the map
        // from another.
        std::lock_guard lock(_mutex);
        ++_requests[req.path];
        // Unhandled lets normal routing continue, so paths that end in 404 are counted too.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Get("/remote-config", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(RemoteConfigJson(), "application/json");
    });
    http.Get(R"(/service/share/([0-9a-f]{32}))", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1] != kShareListId) {
            res.status = 404;
            return;
        }
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<moregames>\n  <list>\n";
        for (const char* id : kXmlGames) {
            // Used without a null check, so each id in kXmlGames and kJsonGames must exist in
            // MakerApps.
            const MakerApp* app = FindMakerApp(id);
            xml += "    <item>\n      <game>" + EscapeXml(app->name) + "</game>\n      <link>" +
                   EscapeXml(BaseUrl() + "/apps/" + app->slug) + "</link>\n      <image>" +
                   EscapeXml(BaseUrl() + "/pictures/banner/" + app->id + ".png") + "</image>\n    </item>\n";
        }
        xml += "  </list>\n</moregames>\n";
        res.set_content(xml, "application/xml");
    });
    http.Get("/service/mobile/getlistimageitem", [this](const httplib::Request& req, httplib::Response& res) {
        // A missing parameter reads as an empty string and so ends in 404 as well.
        if (req.get_param_value("id_item") != "3" || req.get_param_value("page") != "1" ||
            req.get_param_value("id_client") != "1") {
            res.status = 404;
            return;
        }
        nlohmann::json list = nlohmann::json::array();
        for (const char* id : kJsonGames) {
            const MakerApp* app = FindMakerApp(id);
            list.push_back({{"link_advertise", BaseUrl() + "/apps/" + app->slug},
                            {"image_advertise", BaseUrl() + "/pictures/tile/" + app->id + ".png"}});
        }
        res.set_content(nlohmann::json{{"status", 1}, {"data", {{"list_advertise", list}}}}.dump(), "application/json");
    });
    http.Get(R"(/pictures/(icon|poster|banner|tile)/([a-z0-9-]+)\.png)",
             [](const httplib::Request& req, httplib::Response& res) {
                 const MakerApp* app = FindMakerApp(req.matches[2]);
                 if (!app) {
                     res.status = 404;
                     return;
                 }
                 const std::string kind = req.matches[1];
                 // The route admits four kinds only, so the last branch is always "tile".
                 const platform::Picture picture = kind == "icon"     ? AppIcon(*app)
                                                   : kind == "poster" ? AppPoster(*app)
                                                   : kind == "banner" ? AppBanner(*app)
                                                                      : AppTile(*app);
                 res.set_content(Png(picture), "image/png");
             });
    http.Get(R"(/apps/([a-z0-9-]+))", [](const httplib::Request& req, httplib::Response& res) {
        // Pages are found by slug, not by id, so FindMakerApp does not serve here.
        for (auto& app : MakerApps())
            if (app.slug == req.matches[1]) {
                res.set_content("<!doctype html><title>" + EscapeXml(app.name) + "</title><h1>" + EscapeXml(app.name) +
                                    "</h1><p>Another game by the makers of Ironmoor.</p>" +
                                    "<p><img src=\"/pictures/poster/" + app.id + ".png\" alt=\"\"></p>",
                                "text/html");
                return;
            }
        res.status = 404;
    });

    // Binding happens on the calling thread, so the port is known, or the failure reported, before
    // any thread starts.
    _port = port == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (_port <= 0) {
        _port = 0;
        return false;
    }
    // listen_after_bind blocks until stop(), hence the thread of its own.
    _thread = std::thread([this] { _server->http.listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so wait for it (bounded, no fixed sleep).
    for (int i = 0; i < 10'000'000 && !http.is_running(); ++i) std::this_thread::yield();
    return http.is_running();
}

void MakerService::Stop() {
    // Nothing to do if never started or already stopped, so the destructor can follow an explicit
    // Stop.
    if (!_thread.joinable()) return;
    _server->http.stop();
    _thread.join();
}

int MakerService::Requests(const std::string& path) const {
    // Uses find so that asking about an unknown path gives 0 without adding an entry.
    std::lock_guard lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
}

}  // namespace makerservice
