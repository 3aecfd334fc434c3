#pragma once
// Whether the network can be reached, in the flags of the system's
// reachability service. The default reads the machine's network interfaces:
// one that is up and running, not the loopback, and has an IPv4 or IPv6
// address makes the network reachable. No packet is sent. Safe to ask from
// any thread.

#include <cstdint>
#include <memory>
#include <optional>

enum ReachabilityFlags : uint32_t {
    kReachabilityTransientConnection = 1,
    kReachabilityReachable = 2,
    kReachabilityConnectionRequired = 4,
};

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    // The flags for the route to any address, or nothing when they cannot be read.
    virtual std::optional<uint32_t> flagsForAnyAddress() = 0;
};

class InterfaceReachability : public NetworkReachability {
public:
    std::optional<uint32_t> flagsForAnyAddress() override;
};

// The installed reachability, or the interface one when none is installed.
std::shared_ptr<NetworkReachability> networkReachability();
// Installs one (nothing: back to the default).
void setNetworkReachability(std::shared_ptr<NetworkReachability> reachability);
