// zelto-update-server: serves a signed release folder through the sealed transport over plain
// HTTP. In production it sits behind a TLS-terminating proxy for the secure port (see
// tools/README.md). --hostile (tests only) adds GET /control?hostility=NAME and needs the
// release key to sign its hostile descriptions.
#include <httplib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "tools/server/update_service.h"
#include "tools/server/values_file.h"

namespace {

struct Options {
  std::string release, values, key, host = "127.0.0.1", portFile;
  int port = 8080;
  bool hostile = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--hostile") options.hostile = true;
    else if (arg == "--release" && hasValue) options.release = argv[++i];
    else if (arg == "--values" && hasValue) options.values = argv[++i];
    else if (arg == "--key" && hasValue) options.key = argv[++i];
    else if (arg == "--bind" && hasValue) options.host = argv[++i];
    else if (arg == "--port" && hasValue) options.port = std::atoi(argv[++i]);
    else if (arg == "--port-file" && hasValue) options.portFile = argv[++i];
    else return false;
  }
  return !options.release.empty() && !options.values.empty() && (!options.hostile || !options.key.empty());
}

constexpr std::size_t kEndlessLimit = std::size_t{1} << 30;  // a hostile stream still ends

void answer(zelto::tools::UpdateService& service, const httplib::Request& request, httplib::Response& response) {
  std::map<std::string, std::string> query;
  for (const auto& [name, value] : request.params) query.emplace(name, value);
  auto result = service.answer(query);
  response.status = result.status;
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
  response.set_content(std::string(result.body.begin(), result.body.end()), "application/octet-stream");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: zelto-update-server --release DIR --values FILE [--bind ADDR] [--port N | --port 0 "
                 "--port-file F] [--hostile --key RELEASE_KEY.pem]\n");
    return 2;
  }
  auto values = zelto::tools::readValuesFile(options.values);
  auto clients = values ? zelto::tools::clientKeys(*values) : decltype(zelto::tools::clientKeys({})){};
  if (clients.empty()) {
    std::fprintf(stderr, "%s: no zelto_key and updater_key of 64 hex digits\n", options.values.c_str());
    return 1;
  }
  zelto::tools::Pkey key = options.key.empty() ? nullptr : zelto::tools::readPrivateKeyPem(options.key);
  if (!options.key.empty() && !key) {
    std::fprintf(stderr, "%s: not a private key\n", options.key.c_str());
    return 1;
  }
  const auto plainFiles = zelto::tools::readReleaseFolder(options.release);
  zelto::tools::UpdateService service(std::move(clients), plainFiles, std::move(key));
  httplib::Server server;
  server.Get("/zelto/update/", [&](const httplib::Request& request, httplib::Response& response) {
    answer(service, request, response);
  });
  if (options.hostile) {
    server.Get("/control", [&](const httplib::Request& request, httplib::Response& response) {
      auto hostility = zelto::tools::hostilityNamed(request.get_param_value("hostility"));
      if (!hostility) return void(response.status = 400);
      service.setHostility(*hostility);
      response.set_content("ok", "text/plain");
    });
    // The release's files unsealed, for measuring the sealed transport against a plain GET.
    server.Get(R"(/plain/([A-Za-z0-9._-]+))", [&](const httplib::Request& request, httplib::Response& response) {
      auto found = plainFiles.find(request.matches[1].str());
      if (found == plainFiles.end()) return void(response.status = 404);
      response.set_content(std::string(found->second.begin(), found->second.end()), "application/octet-stream");
    });
  }
  int port = options.port;
  if (port == 0) port = server.bind_to_any_port(options.host.c_str());
  else if (!server.bind_to_port(options.host.c_str(), port)) port = -1;
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  if (!options.portFile.empty()) std::ofstream(options.portFile) << port << "\n";
  std::printf("serving %s on %s:%d%s\n", options.release.c_str(), options.host.c_str(), port,
              options.hostile ? " (hostile mode)" : "");
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
