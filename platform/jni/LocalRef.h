#pragma once
// A JNI local reference owned by scope. A native thread that this layer attached has no Java frame
// that would free its local references, so every reference made here is deleted when its owner ends.

#include <jni.h>

#include <utility>

namespace jni {

template <typename T>
class LocalRef {
public:
    LocalRef() = default;
    // Takes ownership of `ref` (may be null), made by `env` on the calling thread.
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(); }

    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }

    [[nodiscard]] T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

    // Gives the reference up without deleting it (e.g. to return it from a native method).
    [[nodiscard]] T release() { return std::exchange(ref_, nullptr); }

    void reset() {
        if (ref_ != nullptr && env_ != nullptr) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

}  // namespace jni
