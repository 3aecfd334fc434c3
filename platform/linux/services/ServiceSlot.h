#pragma once
// The process-wide place of one platform service: the installed implementation,
// or an offline default made on first use. The launcher installs real clients,
// tests install recording fakes, and installing nothing goes back to the default.

#include <memory>
#include <mutex>

template <class Service, class OfflineDefault>
class ServiceSlot {
public:
    std::shared_ptr<Service> current() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!service_) service_ = std::make_shared<OfflineDefault>();
        return service_;
    }

    void install(std::shared_ptr<Service> service) {
        std::lock_guard<std::mutex> lock(mutex_);
        service_ = std::move(service);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Service> service_;
};
