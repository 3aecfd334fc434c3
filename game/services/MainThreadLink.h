#pragma once
// A link to an object of the main thread that other threads may carry and
// hand back to the main thread in a block. The object cuts the link when it
// goes, so a block that arrives later finds nothing. Only the main thread
// reads or cuts the link; other threads only copy it.

#include <memory>

template <class T>
class MainThreadLink {
public:
    explicit MainThreadLink(T* object) : cell_(std::make_shared<T*>(object)) {}

    T* get() const { return *cell_; }
    void cut() const { *cell_ = nullptr; }

private:
    std::shared_ptr<T*> cell_;
};
