#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

// A control made the first time it is used, for one the window's first showing does not need (a file dialog
// takes milliseconds to build). It reads as a pointer to the control; once made, the control is the same object
// for the window's life, and null after the window has destroyed it.
template <class T> class OnFirstUse {
public:
    OnFirstUse() = default;
    OnFirstUse(const OnFirstUse&) = delete;
    OnFirstUse& operator=(const OnFirstUse&) = delete;

    void setMaker(std::function<T*()> make) { make_ = std::move(make); }

    T* get() const
    {
        if (!made_ && make_) {
            made_ = true;
            control_ = make_();
        }
        return static_cast<T*>(control_.data());
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    std::function<T*()> make_;
    mutable bool made_ = false;
    mutable QPointer<QObject> control_;
};
