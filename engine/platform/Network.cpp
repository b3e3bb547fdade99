/*
 * Answers whether the network is reachable, from the forced value if one is set, even a false one,
 * and otherwise by asking the system afresh on each call.
 */
#include "engine/platform/Network.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine {

Network& Network::Of(Engine& engine) {
  if (auto* n = engine.GetSystem<Network>()) return *n;
  return *engine.AddSystem(std::make_unique<Network>());
}

bool Network::IsReachable() const { return override_ ? *override_ : HasUsableInterface(); }

bool Network::HasUsableInterface() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool usable = false;
  for (ifaddrs* i = list; i && !usable; i = i->ifa_next) {
    // An interface can be listed without an address, and then the pointer is null.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    const unsigned flags = i->ifa_flags;
    // Finding one ends the loop through its condition, not a return, so the list is still freed.
    usable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return usable;
#endif
}

}  // namespace engine
