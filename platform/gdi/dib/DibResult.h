// The outcome of a DIB operation inside the core: a value, or the reason it was refused.
//
// Every refusal is made by refuse(), so one breakpoint catches them all; the reason is a
// string literal that names what was wrong ("RLE8 absolute run past the end of the data").
// The facade turns a refusal into the platform's failure value; nothing here throws.
#pragma once

#include <utility>

namespace plt::gdi {

struct DibError {
    const char* reason = "";
};

DibError refuse(const char* reason);

template <class T>
class [[nodiscard]] DibResult {
public:
    DibResult(T value) : value_(std::move(value)), ok_(true) {}
    DibResult(DibError error) : error_(error) {}

    explicit operator bool() const { return ok_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    DibError error() const { return error_; }
    const char* reason() const { return ok_ ? "" : error_.reason; }

private:
    T value_{};
    DibError error_{};
    bool ok_ = false;
};

// The success of an operation that yields nothing.
struct DibDone {};
using DibStatus = DibResult<DibDone>;
inline DibStatus dibOk() { return DibDone{}; }

} // namespace plt::gdi

// Returns the refusal of `expr` from the enclosing function; the value otherwise.
#define DIB_TRY(expr)                                                                       \
    do {                                                                                    \
        auto dibTryResult_ = (expr);                                                        \
        if (!dibTryResult_)                                                                 \
            return dibTryResult_.error();                                                   \
    } while (false)
