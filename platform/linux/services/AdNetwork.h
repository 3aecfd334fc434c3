#pragma once
// Clients of the two banner ad networks (a general one and a Chinese-language
// one): banner views placed over the game's view, and interstitials that
// present themselves full screen. Frames are in view points, origin at the top
// left, as the banner networks place them.

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

class AdInterstitial;

enum class InterstitialEvent { Loaded, LoadFailed, WillPresent, Presented, PresentFailed, Dismissed };
const char* interstitialEventName(InterstitialEvent event);

class AdInterstitialDelegate {
public:
    virtual ~AdInterstitialDelegate() = default;
    // Called on the main thread.
    virtual void interstitialDidReport(AdInterstitial& interstitial, InterstitialEvent event) = 0;
};

// Questions a banner asks its delegate (the Chinese-language network's).
class AdBannerDelegate {
public:
    virtual ~AdBannerDelegate() = default;
    virtual std::string publisherId() = 0;
    virtual std::string applicationSpecification() = 0;
};

struct AdBannerRequest {
    std::string unitId;  // the general network's ad unit, the other's slot tag
    int adType = 0;
    CGRect frame = CGRectZero;
    AdBannerDelegate* delegate = nullptr;
};

struct AdInterstitialRequest {
    std::string unitId;
    int adType = 0;
    AdInterstitialDelegate* delegate = nullptr;
};

class AdBanner {
public:
    explicit AdBanner(AdBannerRequest request) : request_(std::move(request)), frame_(request_.frame) {}
    virtual ~AdBanner() = default;

    const AdBannerRequest& request() const { return request_; }
    CGRect frame() const { return frame_; }
    virtual void setFrame(const CGRect& frame) { frame_ = frame; }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { hidden_ = hidden; }

    // Asks the network for an ad to show in the banner.
    virtual void load() = 0;

private:
    AdBannerRequest request_;
    CGRect frame_;
    bool hidden_ = false;
};

// Owned through shared_ptr: a report keeps the interstitial alive while the
// delegate runs, so a delegate may drop its reference from the callback.
class AdInterstitial : public std::enable_shared_from_this<AdInterstitial> {
public:
    explicit AdInterstitial(AdInterstitialRequest request) : request_(std::move(request)) {}
    virtual ~AdInterstitial() = default;

    const AdInterstitialRequest& request() const { return request_; }
    virtual void load() = 0;
    virtual bool isReady() const = 0;
    virtual void present() = 0;

protected:
    void report(InterstitialEvent event) {
        std::shared_ptr<AdInterstitial> keepAlive = weak_from_this().lock();
        if (request_.delegate) request_.delegate->interstitialDidReport(*this, event);
    }

private:
    AdInterstitialRequest request_;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Nothing when the network cannot make a banner.
    virtual std::shared_ptr<AdBanner> createBanner(const AdBannerRequest& request) = 0;
    virtual std::shared_ptr<AdInterstitial> createInterstitial(const AdInterstitialRequest& request) = 0;
};

enum class AdNetworkKind { General, ChineseLanguage };

// The installed network client, or the offline one when none is installed.
std::shared_ptr<AdNetwork> adNetwork(AdNetworkKind kind);
// Installs a client (nothing: back to the offline default).
void setAdNetwork(AdNetworkKind kind, std::shared_ptr<AdNetwork> network);
