// Formatting of wsprintf: the conversions of the platform's call over arguments that keep
// their type, so that a format string can never make the formatter read past what was passed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace plt::kernel {

// The platform's output limit: a wsprintf buffer holds at most 1024 bytes, NUL included.
constexpr std::size_t kMaxWsprintfChars = 1023;

// One argument of a wsprintf call: an integer (with the signedness and width of its type) or
// a text. A text keeps a view of the caller's characters, so a FormatArg lives no longer
// than the call it is made for.
class FormatArg {
public:
    // The constructors are implicit so that wsprintf can build one from each argument.
    template <class T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    FormatArg(T value)
    {
        using Int = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        const Int v = static_cast<Int>(value);
        bits_ = static_cast<unsigned>(sizeof(Int) * 8);
        if constexpr (std::is_signed_v<Int>) {
            kind_ = Kind::Signed;
            integer_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        } else {
            kind_ = Kind::Unsigned;
            integer_ = static_cast<std::uint64_t>(v);
        }
    }
    FormatArg(const char* text)
        : kind_(Kind::Text), text_(text ? std::string_view(text) : std::string_view()), nullText_(text == nullptr)
    {
    }
    FormatArg(const std::string& text)
        : kind_(Kind::Text), text_(text)
    {
    }

    bool isText() const { return kind_ == Kind::Text; }
    bool isSigned() const { return kind_ == Kind::Signed; }
    bool isNullText() const { return nullText_; }
    std::string_view text() const { return text_; }
    // The value as the type passed held it: sign-extended for signed types.
    std::int64_t signedValue() const { return static_cast<std::int64_t>(integer_); }
    // The value's bits as an unsigned number of the width of the type passed.
    std::uint64_t unsignedValue() const { return bits_ >= 64 ? integer_ : integer_ & ((std::uint64_t{1} << bits_) - 1); }

private:
    enum class Kind : std::uint8_t { Signed, Unsigned, Text };

    Kind kind_ = Kind::Signed;
    unsigned bits_ = 0;
    std::uint64_t integer_ = 0;
    std::string_view text_;
    bool nullText_ = false;
};

// The arguments of a call to pass on to wvsprintf, e.g. from a variadic message helper.
template <class... Args>
std::array<FormatArg, sizeof...(Args)> formatArgs(const Args&... args)
{
    return {FormatArg(args)...};
}

// Formats into `out`: at most out.size() - 1 characters and a NUL (nothing when `out` is
// empty). Returns the characters written. A missing argument, or one of the wrong kind
// (a number for %s, a text for %d), formats as an empty field; a null text as "(null)".
std::size_t formatInto(std::span<char> out, std::string_view format, std::span<const FormatArg> args);

} // namespace plt::kernel
