#pragma once

#include <QUuid>
#include <cstdint>
#include <type_traits>
#include <utility>

// Reference counting as the component model has it: an object lives while anything holds a reference.
// Objects start with no reference; ComPtr takes and drops them. Single-threaded: every object belongs to the
// thread that made it.
//
// The count is kept in this library, not inline: the last Release deletes the object through this base, which
// a class deriving from another base first (QObject) holds at an offset. Inlined into such a class's code, the
// compiler's guess that the object might be a bare ComObject deleted at that offset was warned about as freeing a
// pointer that is not the start of its allocation.
class ComObject {
public:
    virtual ~ComObject();
    virtual uint32_t AddRef();
    virtual uint32_t Release();
    // The interface identifiers this object answers to; the class's own interface and the base one.
    virtual bool supportsInterface(const QUuid& iid) const { return iid.isNull(); }

protected:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    uint32_t refs_ = 0;
};

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    explicit ComPtr(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    // Only towards a base class: a downcast is said out loud (staticCast).
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.get()))
    {
    }
    // A reference to the same object as the derived class the caller knows it to be.
    template <class U>
    static ComPtr staticCast(const ComPtr<U>& o)
    {
        return ComPtr(static_cast<T*>(o.get()));
    }
    ~ComPtr() { reset(); }

    ComPtr& operator=(const ComPtr& o)
    {
        ComPtr(o).swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept
    {
        ComPtr(std::move(o)).swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset()
    {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    void swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }
    // Takes over a reference the caller already holds (as a creation function hands it out).
    static ComPtr attach(T* p)
    {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const ComPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
ComPtr<T> makeCom(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}
