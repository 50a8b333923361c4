/*
 * Judges connectivity from the kernel's own state, contacting no remote host: some interface must
 * be up and running, and a default route of a matching address family must lead through it.
 * IsConnected() works this out on the spot, while Ask() can move the reading to an executor,
 * gathering callers in waiting_ until Deliver(), posted to the main thread, answers them together.
 * override_ takes precedence on both paths.
 */
#include "platform/net/Connectivity.h"

#include "platform/task/Executor.h"
#include "platform/task/MainThread.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <sstream>

#include "platform/data/LocalFile.h"

namespace lf {
namespace {

// Route flags, as <linux/route.h> and <linux/ipv6_route.h> number them.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// The text is hexadecimal: 0003 has the up bit and passes, 0201 is up but rejecting and fails.
bool UsableFlags(const std::string& hex) {
  const unsigned long flags = std::strtoul(hex.c_str(), nullptr, 16);
  return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
}

// Null when the name is not listed; otherwise a pointer into the vector, good only while that
// vector is unchanged.
const NetworkInterface* Find(const std::vector<NetworkInterface>& interfaces,
                             const std::string& name) {
  auto found = std::find_if(interfaces.begin(), interfaces.end(),
                            [&](const NetworkInterface& i) { return i.name == name; });
  return found == interfaces.end() ? nullptr : &*found;
}

// Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names them.
bool HasIpv4Default(const std::vector<NetworkInterface>& interfaces, std::string_view text) {
  std::istringstream lines{std::string(text)};
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    std::string name, destination, gateway, flags, refCount, use, metric, mask;
    if (!(columns >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
      continue;
    const NetworkInterface* through = Find(interfaces, name);
    // Destination and mask must both be zero. A row with destination 00000000 and mask 00000080
    // covers only half of the addresses and does not count.
    if (destination == "00000000" && mask == "00000000" && UsableFlags(flags) && through &&
        through->ipv4)
      return true;
  }
  return false;
}

// Columns: destination, its prefix length, source, its prefix length, next hop, metric, use
// count, reference count, flags, interface; no heading.
bool HasIpv6Default(const std::vector<NetworkInterface>& interfaces, std::string_view text) {
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags,
        name;
    if (!(columns >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >>
          refCount >> use >> flags >> name))
      continue;
    const NetworkInterface* through = Find(interfaces, name);
    // The address is 32 hex digits and the prefix length two. An unreachable default entry on the
    // loopback interface fails twice: by its reject flag, and because UpInterfaces leaves loopback
    // out.
    if (destination == std::string(32, '0') && prefix == "00" && UsableFlags(flags) && through &&
        through->globalIpv6)
      return true;
  }
  return false;
}

std::vector<NetworkInterface> UpInterfaces() {
  std::vector<NetworkInterface> up;
  ifaddrs* list = nullptr;
  // A failed query gives an empty list, which SystemAnswer reads as not connected.
  if (getifaddrs(&list) != 0) return up;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // ifa_addr may be null, so it is tested before the family is read from it.
    if (!a->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
      continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    // The system lists one entry per address, so entries of one name are merged: an interface with
    // an IPv4 address and a link-local IPv6 one ends with ipv4 set and globalIpv6 not.
    auto found = std::find_if(up.begin(), up.end(),
                              [&](const NetworkInterface& i) { return i.name == a->ifa_name; });
    NetworkInterface& entry =
        found != up.end() ? *found : up.emplace_back(NetworkInterface{a->ifa_name});
    if (family == AF_INET) {
      entry.ipv4 = true;
    } else {
      const auto* address = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      // Link-local addresses reach no further than the local link, so they do not count towards a
      // way out.
      if (!IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr)) entry.globalIpv6 = true;
    }
  }
  freeifaddrs(list);
  return up;
}

// The kernel's route tables: a few lines an interface.
constexpr std::size_t kMaxRouteTableBytes = 1 << 20;

std::string ReadAll(const char* path) {
  LocalFileError why;
  // A table that cannot be read becomes empty text, which holds no route.
  return ReadLocalFile(path, kMaxRouteTableBytes, why).value_or(std::string{});
}

}  // namespace

bool HasDefaultRoute(const std::vector<NetworkInterface>& interfaces, std::string_view ipv4Routes,
                     std::string_view ipv6Routes) {
  return HasIpv4Default(interfaces, ipv4Routes) || HasIpv6Default(interfaces, ipv6Routes);
}

namespace {

bool SystemAnswer() {
  const std::vector<NetworkInterface> up = UpInterfaces();
  if (up.empty()) return false;
  return HasDefaultRoute(up, ReadAll("/proc/net/route"), ReadAll("/proc/net/ipv6_route"));
}

}  // namespace

SystemConnectivity::SystemConnectivity(bool onWorker, Executor* executor)
    : onWorker_(onWorker), executor_(executor), alive_(std::make_shared<bool>(true)) {}

SystemConnectivity::~SystemConnectivity() = default;

bool SystemConnectivity::IsConnected() {
  if (override_) return *override_;
  return SystemAnswer();
}

void SystemConnectivity::Ask(std::function<void(bool)> answer) {
  // Here the answer is called before Ask returns; otherwise it comes later, through the main
  // thread's queue.
  if (!onWorker_ || override_) {
    answer(IsConnected());
    return;
  }
  waiting_.push_back(std::move(answer));
  if (waiting_.size() > 1) return;  // the question is out: this one shares its answer
  // The work may outlast this object. The worker's part touches no members, and the posted part
  // calls Deliver only if alive_ still exists, which relies on the object being destroyed on the
  // main thread.
  std::weak_ptr<bool> alive = alive_;
  Executor::Choose(executor_, ownExecutor_).Run([this, alive] {
    const bool answer = SystemAnswer();
    MainThread::Post([this, alive, answer] {
      if (alive.lock()) Deliver(answer);
    });
  });
}

void SystemConnectivity::Deliver(bool systemAnswer) {
  // An override made while the question was out wins, as it would have had it come first.
  const bool answer = override_.value_or(systemAnswer);
  std::vector<std::function<void(bool)>> waiting;
  // Emptied before the calls are made, so a callback that asks again starts a new question instead
  // of changing the list being walked.
  waiting.swap(waiting_);
  for (auto& call : waiting) call(answer);
}

}  // namespace lf
