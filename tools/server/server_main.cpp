// zelto-update-server: serves a signed release folder through the sealed transport over plain
// HTTP. In production it sits behind a TLS-terminating proxy for the secure port (see
// tools/README.md); --tls-port with a certificate and key serves TLS itself, for tests on
// loopback. --hostile (tests only) adds GET /control?hostility=NAME and needs the release key to
// sign its hostile descriptions.
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "tools/server/update_service.h"
#include "tools/server/values_file.h"

namespace {

// Where one server listens; the plain listener defaults to port 8080, the secure one to -1 (no
// TLS).
struct Listener {
  int port = -1;  // -1: not asked for; 0: any free port, written to `portFile`
  std::string portFile;
};

struct Options {
  std::string release, values, key, host = "127.0.0.1", certificate, certificateKey;
  Listener plain{8080, {}}, secure;
  bool hostile = false;
};

// A value option given as the last argument has no value and falls through to the usage error,
// like any unknown argument.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--hostile") options.hostile = true;
    else if (arg == "--release" && hasValue) options.release = argv[++i];
    else if (arg == "--values" && hasValue) options.values = argv[++i];
    else if (arg == "--key" && hasValue) options.key = argv[++i];
    else if (arg == "--bind" && hasValue) options.host = argv[++i];
    else if (arg == "--port" && hasValue) options.plain.port = std::atoi(argv[++i]);
    else if (arg == "--port-file" && hasValue) options.plain.portFile = argv[++i];
    else if (arg == "--tls-port" && hasValue) options.secure.port = std::atoi(argv[++i]);
    else if (arg == "--tls-port-file" && hasValue) options.secure.portFile = argv[++i];
    else if (arg == "--tls-cert" && hasValue) options.certificate = argv[++i];
    else if (arg == "--tls-cert-key" && hasValue) options.certificateKey = argv[++i];
    else return false;
  }
  // TLS needs all three of port, certificate and key, or none of them: --tls-port 0 without
  // --tls-cert fails here.
  const bool tlsComplete = (options.secure.port < 0) == options.certificate.empty() &&
                           options.certificate.empty() == options.certificateKey.empty();
  // --release and --values are always required, and --key only with --hostile.
  return !options.release.empty() && !options.values.empty() && (!options.hostile || !options.key.empty()) &&
         tlsComplete;
}

// 2^30 bytes, after which the repeated body is ended.
constexpr std::size_t kEndlessLimit = std::size_t{1} << 30;  // a hostile stream still ends
// Largest piece requested from the seal stream per write.
constexpr std::size_t kSealedPieceBytes = 256 * 1024;

void answer(zelto::tools::UpdateService& service, const httplib::Request& request, httplib::Response& response) {
  std::map<std::string, std::string> query;
  // request.params may repeat a name; emplace keeps the first value.
  for (const auto& [name, value] : request.params) query.emplace(name, value);
  auto result = service.answer(query);
  response.status = result.status;
  // The same body is written again on each call until 2^30 bytes have gone. With a 1 MiB body,
  // that is 1024 writes, and the next call ends the stream.
  if (result.endless) {
    auto piece = std::make_shared<std::vector<std::uint8_t>>(std::move(result.body));
    response.set_chunked_content_provider("application/octet-stream",
        [piece, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
          if (sent >= kEndlessLimit) return sink.done(), true;
          sent += piece->size();
          return sink.write(reinterpret_cast<const char*>(piece->data()), piece->size());
        });
    return;
  }
  if (result.sealing) {
    // Sealed piece by piece while it is sent, so the client hashes the first pieces while the
    // server still encrypts the rest.
    auto sealing = result.sealing;
    // The total length is announced up front from sealing->size(). The provider ignores httplib's
    // offset and length and takes the next piece of the shared stream on each call. A failed
    // next() or write returns false, which aborts the response.
    response.set_content_provider(sealing->size(), "application/octet-stream",
        [sealing, piece = std::vector<std::uint8_t>()](std::size_t, std::size_t, httplib::DataSink& sink) mutable {
          piece.clear();
          return sealing->next(kSealedPieceBytes, piece) &&
                 sink.write(reinterpret_cast<const char*>(piece.data()), piece.size());
        });
    return;
  }
  response.set_content(std::string(result.body.begin(), result.body.end()), "application/octet-stream");
}

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// Files answered with status 200, per port, so that a test can tell which port served a run.
struct ServedCounts {
  // Atomic because the plain and TLS servers run on different threads.
  std::atomic<unsigned> plain{0}, secure{0};
};

// served is this server's own counter, while counts is read whole by /served. The lambdas hold
// references, so service, plainFiles and the counters must outlive the server, as main's locals
// do.
void route(httplib::Server& server, zelto::tools::UpdateService& service, const Files& plainFiles, bool hostile,
           std::atomic<unsigned>& served, const ServedCounts& counts) {
  server.Get("/zelto/update/", [&](const httplib::Request& request, httplib::Response& response) {
    answer(service, request, response);
    // Only successful file requests (with an "f" parameter) count; challenge answers do not.
    if (response.status == 200 && request.has_param("f")) ++served;
  });
  // The control, count and plain-file routes exist only in hostile mode.
  if (!hostile) return;
  server.Get("/control", [&](const httplib::Request& request, httplib::Response& response) {
    auto hostility = zelto::tools::hostilityNamed(request.get_param_value("hostility"));
    if (!hostility) return void(response.status = 400);
    // The service is shared, so the change applies to both ports for every later request.
    service.setHostility(*hostility);
    response.set_content("ok", "text/plain");
  });
  server.Get("/served", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content("plain " + std::to_string(counts.plain) + "\nsecure " + std::to_string(counts.secure) + "\n",
                         "text/plain");
  });
  // The release's files unsealed, for measuring the sealed transport against a plain GET.
  server.Get(R"(/plain/([A-Za-z0-9._-]+))", [&](const httplib::Request& request, httplib::Response& response) {
    auto found = plainFiles.find(request.matches[1].str());
    if (found == plainFiles.end()) return void(response.status = 404);
    response.set_content(std::string(found->second.begin(), found->second.end()), "application/octet-stream");
  });
}

// Binds the listener's port (any free one for 0) and writes it to its port file; -1 on failure.
int bindListener(httplib::Server& server, const std::string& host, const Listener& listener) {
  // Port 0 asks for any free port and gets its number back, or -1 on failure. Another port is
  // bound as given, and a failed bind becomes -1.
  int port = listener.port;
  if (port == 0) port = server.bind_to_any_port(host.c_str());
  else if (!server.bind_to_port(host.c_str(), port)) port = -1;
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on %s:%d\n", host.c_str(), listener.port);
    return -1;
  }
  // Written only after the bind succeeds, so the file holds the real port.
  if (!listener.portFile.empty()) std::ofstream(listener.portFile) << port << "\n";
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: zelto-update-server --release DIR --values FILE [--bind ADDR] [--port N | --port 0 "
                 "--port-file F] [--tls-port N|0 [--tls-port-file F] --tls-cert CERT.pem --tls-cert-key KEY.pem] "
                 "[--hostile --key RELEASE_KEY.pem]\n");
    return 2;
  }
  auto values = zelto::tools::readValuesFile(options.values);
  // A missing or unreadable values file yields an empty key map, refused below like a file without
  // keys.
  auto clients = values ? zelto::tools::clientKeys(*values) : decltype(zelto::tools::clientKeys({})){};
  if (clients.empty()) {
    std::fprintf(stderr, "%s: no zelto_key and updater_key of 64 hex digits\n", options.values.c_str());
    return 1;
  }
  // The release key is optional unless --hostile was given; a key given without --hostile is still
  // loaded and passed to the service.
  zelto::tools::Pkey key = options.key.empty() ? nullptr : zelto::tools::readPrivateKeyPem(options.key);
  if (!options.key.empty() && !key) {
    std::fprintf(stderr, "%s: not a private key\n", options.key.c_str());
    return 1;
  }
  const auto plainFiles = zelto::tools::readReleaseFolder(options.release);
  // One service answers both servers; it locks on each call.
  zelto::tools::UpdateService service(std::move(clients), plainFiles, std::move(key));
  ServedCounts counts;
  httplib::Server server;
  route(server, service, plainFiles, options.hostile, counts.plain, counts);
  std::unique_ptr<httplib::SSLServer> tlsServer;
  if (options.secure.port >= 0) {
    tlsServer = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.certificateKey.c_str());
    if (!tlsServer->is_valid()) {
      std::fprintf(stderr, "%s, %s: not a certificate and its key\n", options.certificate.c_str(),
                   options.certificateKey.c_str());
      return 1;
    }
    route(*tlsServer, service, plainFiles, options.hostile, counts.secure, counts);
  }
  const int port = bindListener(server, options.host, options.plain);
  // Without TLS, securePort is 0 so the failure check passes. Both sockets are bound before either
  // server starts listening.
  const int securePort = tlsServer ? bindListener(*tlsServer, options.host, options.secure) : 0;
  if (port < 0 || securePort < 0) return 1;
  std::thread tlsThread;
  // The TLS server listens on its own thread while the plain one runs on the main thread.
  if (tlsServer) tlsThread = std::thread([&] { tlsServer->listen_after_bind(); });
  std::printf("serving %s on %s:%d%s%s\n", options.release.c_str(), options.host.c_str(), port,
              tlsServer ? (", TLS on port " + std::to_string(securePort)).c_str() : "",
              options.hostile ? " (hostile mode)" : "");
  // Flushed so a process reading stdout sees the ready line at once.
  std::fflush(stdout);
  const bool ok = server.listen_after_bind();
  // When the plain server stops, the TLS server is stopped and its thread joined before exit.
  if (tlsServer) {
    tlsServer->stop();
    tlsThread.join();
  }
  return ok ? 0 : 1;
}
