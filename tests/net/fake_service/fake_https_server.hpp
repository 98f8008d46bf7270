// An HTTPS server on loopback for the network tests, so the clients' TLS and host rules run as in
// production.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "test_pki.hpp"

namespace kovra::testing {

// An HTTPS server on 127.0.0.1 with scripted routes, presenting a certificate of a test CA for
// production-like host names. Clients reach it through CONNECT_TO mappings, so URLs, SNI and
// port rules stay as in production.
class FakeHttpsServer {
 public:
  explicit FakeHttpsServer(const std::vector<std::string>& hosts);
  ~FakeHttpsServer();

  httplib::SSLServer& server() { return *server_; }
  bool start();
  int port() const { return port_; }
  std::string ca_file() const { return pki_.ca_file().string(); }
  // "HOST:443:127.0.0.1:PORT" for every host of the certificate.
  std::vector<std::string> connect_to() const;
  std::string connect_to_env() const;

 private:
  std::vector<std::string> hosts_;
  TestPki pki_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

// A plain-TCP stand-in for a proxy: records the first request line of each connection and
// answers with a fixed reply. Accepts a bounded number of connections.
class RecordingProxy {
 public:
  RecordingProxy();
  ~RecordingProxy();
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> request_lines();

 private:
  void serve();
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

}  // namespace kovra::testing
