/*
 * Reports reachability from the machine's interface list and keeps the process-wide reachability
 * object. isOutsideInterface judges one interface entry and flagsForAnyAddress scans the whole
 * list with it. The slot hands out the installed object, or an InterfaceReachability made on first
 * use.
 */
#include "platform/linux/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/linux/services/ServiceSlot.h"

namespace {

bool isOutsideInterface(const ifaddrs& entry) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    // Both IFF_UP and IFF_RUNNING must be set; an entry with a null address is rejected before its
    // family is read.
    if ((entry.ifa_flags & up) != up || (entry.ifa_flags & IFF_LOOPBACK) != 0 || !entry.ifa_addr) return false;
    const int family = entry.ifa_addr->sa_family;
    return family == AF_INET || family == AF_INET6;
}

ServiceSlot<NetworkReachability, InterfaceReachability>& slot() {
    static ServiceSlot<NetworkReachability, InterfaceReachability> reachability;
    return reachability;
}

}  // namespace

std::optional<uint32_t> InterfaceReachability::flagsForAnyAddress() {
    ifaddrs* interfaces = nullptr;
    // A failure to read the list gives nothing rather than 0, so callers can tell unknown from
    // unreachable.
    if (getifaddrs(&interfaces) != 0) return std::nullopt;
    uint32_t flags = 0;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
        if (isOutsideInterface(*entry)) flags = kReachabilityReachable;
    freeifaddrs(interfaces);
    return flags;
}

std::shared_ptr<NetworkReachability> networkReachability() { return slot().current(); }

void setNetworkReachability(std::shared_ptr<NetworkReachability> reachability) {
    slot().install(std::move(reachability));
}
