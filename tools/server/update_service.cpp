/*
 * Serves a two-step update exchange. A known client, named by "r", sends a fresh nonce "c" with a
 * MAC "a" and gets back a single-use ticket. It then asks for file "f" with ticket "t" and a MAC
 * over client, path and ticket, and gets the file sealed with its key, usually streamed. Tickets,
 * used nonces, counters and the hostility setting are all guarded by one mutex, held for each
 * answer. A hostility setting changes the manifest or files that are sent, so that clients can be
 * tested against them.
 */
#include "tools/server/update_service.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/publisher/release_signing.h"
#include "update/hex.h"
#include "update/sealed_transport.h"

namespace zelto::tools {
namespace {

// A ticket must be used within 60 seconds; a nonce is refused again for 10 minutes after its
// challenge.
constexpr auto kTicketLife = std::chrono::seconds(60);
constexpr auto kNonceMemory = std::chrono::minutes(10);

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool sameText(const std::string& a, const std::string& b) {
  return update::constantTimeEqual(bytesOf(a), bytesOf(b));
}

// A missing key gives "".
std::string value(const std::map<std::string, std::string>& query, const char* key) {
  auto found = query.find(key);
  return found == query.end() ? std::string() : found->second;
}

// Refusals carry no body and are neither endless nor sealed.
ServiceAnswer refuse(int status) { return {status, {}, false}; }

// Only hex letters a to f are raised, so "t7.0af3" becomes "t7.0AF3" and the leading 't' stays.
std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// Unknown names give nullopt, which the control route answers with 400.
std::optional<Hostility> hostilityNamed(const std::string& name) {
  static const std::map<std::string, Hostility> kNames{
      {"none", Hostility::None},           {"other-key", Hostility::OtherKey},
      {"byte-change", Hostility::ByteChange}, {"crlf", Hostility::CrLf},
      {"rollback", Hostility::Rollback},   {"larger-file", Hostility::LargerFile},
      {"endless-file", Hostility::EndlessFile}, {"digest-differs", Hostility::DigestDiffers},
      {"dotdot-path", Hostility::DotDotPath}, {"flipped-bit", Hostility::FlippedBit},
      {"upper-ticket", Hostility::UpperTicket}};
  auto found = kNames.find(name);
  if (found == kNames.end()) return std::nullopt;
  return found->second;
}

UpdateService::UpdateService(std::map<std::string, std::vector<std::uint8_t>> clients,
                             std::map<std::string, std::vector<std::uint8_t>> files, Pkey releaseKey)
    : clients_(std::move(clients)), files_(std::move(files)), releaseKey_(std::move(releaseKey)) {}

void UpdateService::setHostility(Hostility hostility) {
  std::lock_guard guard(lock_);
  hostility_ = hostility;
  // The other key is made once, on first use, and kept for later switches.
  if (hostility == Hostility::OtherKey && !otherKey_) otherKey_ = generateRsaKey(3072);
}

std::uint64_t UpdateService::getRequestsSeen() const {
  std::lock_guard guard(lock_);
  return getRequests_;
}

ServiceAnswer UpdateService::answer(const std::map<std::string, std::string>& query) {
  std::lock_guard guard(lock_);
  // Expired tickets and nonces are dropped before each request, so they cannot be used.
  forgetExpired(Clock::now());
  const std::string client = value(query, "r");
  if (!clients_.count(client)) return refuse(403);
  // "c" wins over "f"; a request with neither gets 400.
  if (query.count("c")) return challenge(client, value(query, "c"), value(query, "a"));
  if (query.count("f")) return get(client, value(query, "f"), value(query, "t"), value(query, "a"));
  return refuse(400);
}

ServiceAnswer UpdateService::challenge(const std::string& client, const std::string& nonce,
                                       const std::string& mac) {
  // The nonce must be exactly 32 lower-case hex digits and not seen within the memory window.
  if (nonce.size() != 32 || !update::isLowerHex(nonce) || nonces_.count(nonce)) return refuse(403);
  const auto& key = clients_.at(client);
  if (!sameText(mac, update::macHex(crypto_, key, update::challengeText(client, nonce)))) return refuse(403);
  nonces_[nonce] = Clock::now() + kNonceMemory;
  std::array<std::uint8_t, 32> secret;
  if (!crypto_.randomBytes(secret)) return refuse(500);
  // Format "t<counter mod 10^11>.<nonce>.<secret in hex>"; the random secret keeps tickets
  // distinct even after the counter wraps.
  std::string ticket = "t" + std::to_string(++ticketCounter_ % 100000000000ULL) + "." + nonce + "." +
                       update::toLowerHex(secret);
  tickets_[ticket] = {client, Clock::now() + kTicketLife};
  // The ticket is stored in lower case, so a client that sends back the upper-case form finds no
  // ticket.
  if (hostility_ == Hostility::UpperTicket) ticket = upperCased(ticket);
  return {200, std::vector<std::uint8_t>(ticket.begin(), ticket.end()), false};
}

ServiceAnswer UpdateService::get(const std::string& client, const std::string& path,
                                 const std::string& ticket, const std::string& mac) {
  // Counts every file request, including those refused below.
  ++getRequests_;
  auto issued = tickets_.find(ticket);
  if (!update::isValidUpdatePath(path) || issued == tickets_.end() || issued->second.client != client) {
    return refuse(403);
  }
  const auto& key = clients_.at(client);
  if (!sameText(mac, update::macHex(crypto_, key, update::getText(client, path, ticket)))) return refuse(403);
  // Erased only after the MAC matches, so a wrong MAC leaves the ticket usable; a missing file
  // still uses it up.
  tickets_.erase(issued);  // single use: a replayed get finds no ticket
  bool endless = false;
  auto plain = fileFor(path, endless);
  if (!plain) return refuse(404);
  // Endless bodies go out unsealed, to be repeated by the server.
  if (endless) return {200, std::move(*plain), true};
  std::shared_ptr<SealStream> sealing =
      SealStream::start(key, ticket, path, std::make_shared<const std::vector<std::uint8_t>>(std::move(*plain)));
  if (!sealing) return refuse(500);
  // For FlippedBit, the whole sealed body is built and one bit flipped in its middle byte, e.g.
  // byte 500 of 1000.
  if (hostility_ != Hostility::FlippedBit) return {200, {}, false, std::move(sealing)};
  std::vector<std::uint8_t> sealed;
  if (!sealing->rest(sealed)) return refuse(500);
  sealed[sealed.size() / 2] ^= 0x10;
  return {200, std::move(sealed), false};
}

std::optional<std::vector<std::uint8_t>> UpdateService::fileFor(const std::string& path, bool& endless) {
  const bool manifestFile = path == "manifest.txt" || path == "manifest.sig";
  if (manifestFile) {
    switch (hostility_) {
      case Hostility::OtherKey:
      case Hostility::ByteChange:
      case Hostility::CrLf:
      case Hostility::Rollback:
      case Hostility::DotDotPath:
        // OtherKey, Rollback and DotDotPath change the manifest only when a release key is loaded;
        // otherwise the true files are sent. ByteChange and CrLf need no key.
        if (releaseKey_ || hostility_ == Hostility::ByteChange || hostility_ == Hostility::CrLf) {
          return hostileManifest(path == "manifest.sig");
        }
        break;
      default:
        break;
    }
  }
  auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  std::vector<std::uint8_t> bytes = found->second;
  // The manifest files are never changed by the file hostilities below.
  if (manifestFile) return bytes;
  switch (hostility_) {
    case Hostility::LargerFile: bytes.push_back('!'); break;
    case Hostility::DigestDiffers: bytes.front() ^= 0xff; break;
    case Hostility::EndlessFile: endless = true; break;
    default: break;
  }
  return bytes;
}

// Builds both manifest parts under the current hostility and returns the one asked for.
std::vector<std::uint8_t> UpdateService::hostileManifest(bool signature) {
  std::vector<std::uint8_t> text = files_["manifest.txt"];
  std::vector<std::uint8_t> sig = files_["manifest.sig"];
  // The low bit of the middle byte is flipped while the true signature is kept.
  if (hostility_ == Hostility::ByteChange && !text.empty()) text[text.size() / 2] ^= 0x01;
  if (hostility_ == Hostility::CrLf) {
    std::vector<std::uint8_t> crlf;
    for (std::uint8_t b : text) {
      if (b == '\n') crlf.push_back('\r');
      crlf.push_back(b);
    }
    text = crlf;
  }
  // Correct text signed with the wrong key.
  if (hostility_ == Hostility::OtherKey) sig = signLittleEndian(*otherKey_, text);
  if (hostility_ == Hostility::Rollback || hostility_ == Hostility::DotDotPath) {
    auto parsed = update::parseManifest(files_["manifest.txt"]);
    if (parsed.description) {
      std::vector<update::UpdateFileEntry> entries;
      for (const auto& file : parsed.description->files) {
        if (file) entries.push_back(*file);
      }
      update::Version version = parsed.description->version;
      if (hostility_ == Hostility::Rollback) version = {0, 9, 0, 0};
      if (hostility_ == Hostility::DotDotPath) entries.front().path = "../" + entries.front().path;
      const std::string rewritten = manifestText(version, entries);
      text.assign(rewritten.begin(), rewritten.end());
      sig = signLittleEndian(*releaseKey_, text);
    }
  }
  return signature ? sig : text;
}

// Items are dropped only once their expiry is strictly in the past.
void UpdateService::forgetExpired(Clock::time_point now) {
  std::erase_if(tickets_, [now](const auto& item) { return item.second.expires < now; });
  std::erase_if(nonces_, [now](const auto& item) { return item.second < now; });
}

// Only regular files directly in the folder, keyed by file name; subfolders are skipped.
std::map<std::string, std::vector<std::uint8_t>> readReleaseFolder(const std::string& folder) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    files[item.path().filename().string()] =
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

}  // namespace zelto::tools
