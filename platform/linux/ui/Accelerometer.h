#pragma once
// The device's accelerometer: the acceleration of the device along its three
// axes in g (1 g at rest, pointing down), sampled once per update interval and
// handed to one delegate on the main thread. The shell feeds it from a motion
// sensor or from the keys and gamepad standing in for the tilt; tests feed it
// directly.

class Accelerometer;

// One sample: the acceleration in g along the device's x, y and z axes, and
// the shell's clock in seconds when it was taken.
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

// What receives the samples.
class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void accelerometer(Accelerometer* /*accelerometer*/, const Acceleration& /*acceleration*/) {}
};

class Accelerometer {
public:
    // The one accelerometer of the device.
    static Accelerometer& sharedAccelerometer();

    // The receiver of the samples, not retained; nothing receives them when null.
    AccelerometerDelegate* delegate() const { return delegate_; }
    void setDelegate(AccelerometerDelegate* delegate) { delegate_ = delegate; }

    // Seconds between two samples; the shell samples at this rate.
    double updateInterval() const { return updateInterval_; }
    void setUpdateInterval(double seconds) { updateInterval_ = seconds; }

    // The shell's side (and the tests'): hands one sample to the delegate.
    // Call on the main thread only.
    void accelerate(const Acceleration& acceleration);

private:
    AccelerometerDelegate* delegate_ = nullptr;
    double updateInterval_ = 0.1;
};
