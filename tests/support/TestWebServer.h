// TestWebServer: a web server on 127.0.0.1 for one test, serving bodies the test sets by path.
//
//   TestWebServer server;
//   server.Serve("/list.xml", "<r/>", "application/xml");
//   client.Get(server.Url("/list.xml"), ...);
//
// Guarantees: listening before the constructor returns (on a port the system picks), stopped
// and joined by the destructor; bodies may be changed while it runs; every request is counted
// by path. A path nobody set answers 404.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class TestWebServer {
public:
    TestWebServer() {
        // One request per connection: a client that keeps its connection open would otherwise
        // hold the server's stop for its keep-alive timeout.
        _server.set_keep_alive_max_count(1);
        _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            ++_requests[req.path];
            auto it = _bodies.find(req.path);
            if (it == _bodies.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, it->second.type);
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded, no fixed sleep).
        for (int i = 0; i < 10'000'000 && !_server.is_running(); ++i) std::this_thread::yield();
    }
    ~TestWebServer() {
        _server.stop();
        _thread.join();
    }
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    void Serve(const std::string& path, std::string body, std::string type = "text/plain", int status = 200) {
        std::lock_guard lock(_mutex);
        _bodies[path] = {std::move(body), std::move(type), status};
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int Requests(const std::string& path) const {
        std::lock_guard lock(_mutex);
        auto it = _requests.find(path);
        return it == _requests.end() ? 0 : it->second;
    }

private:
    struct Body {
        std::string body, type;
        int status = 200;
    };
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::map<std::string, Body> _bodies;
    std::map<std::string, int> _requests;
};

}  // namespace testing_support
