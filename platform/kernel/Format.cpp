/*
 * Expands a wsprintf format string over typed arguments into a fixed buffer. formatInto copies
 * plain characters and has parseField read each %-field, then passes the field with its argument
 * to formatInteger or formatText, which both finish in pad. All output goes through one
 * BoundedWriter, so the size limit is enforced in a single place and overlong output is cut, not
 * refused. wvsprintf is the same operation with the platform's fixed limit.
 */
#include "platform/kernel/Format.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>

namespace plt::kernel {
namespace {

// Appends to a fixed buffer, dropping what does not fit; one byte is always kept for the NUL.
class BoundedWriter {
public:
    explicit BoundedWriter(std::span<char> out) : out_(out) {}

    void put(char c)
    {
        // An 8-byte buffer takes 7 characters. Written as an addition because size() - 1 would
        // wrap for an empty buffer.
        if (used_ + 1 < out_.size())
            out_[used_++] = c;
    }
    void put(std::string_view text)
    {
        for (char c : text)
            put(c);
    }
    void repeat(char c, std::size_t count)
    {
        // Stops as soon as the buffer is full, however large the count.
        for (std::size_t i = 0; i < count && used_ + 1 < out_.size(); ++i)
            put(c);
    }
    std::size_t finish()
    {
        // put() keeps used_ below the size, so this index is in range for any buffer that is not
        // empty.
        if (!out_.empty())
            out_[used_] = '\0';
        return used_;
    }

private:
    std::span<char> out_;
    std::size_t used_ = 0;
};

// One %-field: its flags, width, precision and conversion character.
struct Field {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    std::size_t width = 0;
    std::size_t precision = 0;
    bool hasPrecision = false;
    char conversion = '\0';
};

// Widths beyond the output limit cannot show; capping them keeps the parse free of overflow.
std::size_t readNumber(std::string_view format, std::size_t& pos)
{
    std::size_t value = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
        // Capped at each digit: 99999 goes 9, 99, 999, then 1024, and stays there. All digits are
        // still consumed, so the parse resumes at the right place.
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(format[pos] - '0'), kMaxWsprintfChars + 1);
        ++pos;
    }
    return value;
}

// Parses the field after a '%'; `pos` ends after its conversion character.
Field parseField(std::string_view format, std::size_t& pos)
{
    Field field;
    // Flags may come in any order and repeat. A leading 0 is taken here, so %05d means zero
    // padding with width 5.
    for (; pos < format.size(); ++pos) {
        if (format[pos] == '-')
            field.leftAlign = true;
        else if (format[pos] == '0')
            field.zeroPad = true;
        else if (format[pos] == '#')
            field.alternate = true;
        else
            break;
    }
    field.width = readNumber(format, pos);
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        field.hasPrecision = true;
        field.precision = readNumber(format, pos);
    }
    // Skipped without effect, because each argument already knows its own width.
    if (pos < format.size() && format[pos] == 'l')
        ++pos;
    // A format that ends inside a field leaves the conversion as NUL, which formatInto drops
    // without output.
    if (pos < format.size())
        field.conversion = format[pos++];
    return field;
}

// Left alignment overrides zero padding. Zeros go between prefix and body, so -42 with %06d gives
// -00042 and not 000-42.
void pad(BoundedWriter& out, const Field& field, std::string_view prefix, std::string_view body)
{
    const std::size_t length = prefix.size() + body.size();
    const std::size_t fill = field.width > length ? field.width - length : 0;
    if (field.leftAlign) {
        out.put(prefix);
        out.put(body);
        out.repeat(' ', fill);
    } else if (field.zeroPad) {
        out.put(prefix);
        out.repeat('0', fill);
        out.put(body);
    } else {
        out.repeat(' ', fill);
        out.put(prefix);
        out.put(body);
    }
}

std::string digits(std::uint64_t value, unsigned base, bool upper)
{
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // The body runs at least once, so 0 yields "0" and not an empty text.
    do {
        text.insert(text.begin(), symbols[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

void formatInteger(BoundedWriter& out, Field field, const FormatArg& arg)
{
    std::string prefix;
    std::uint64_t magnitude = 0;
    const bool isSignedConversion = field.conversion == 'd' || field.conversion == 'i';
    if (isSignedConversion && arg.isSigned() && arg.signedValue() < 0) {
        prefix = "-";
        // Negated as an unsigned number, since the most negative 64-bit value has no positive
        // signed counterpart.
        magnitude = static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(arg.signedValue());
    } else if (isSignedConversion && arg.isSigned()) {
        magnitude = static_cast<std::uint64_t>(arg.signedValue());
    } else {
        // Takes the bits at the argument's own width: a 32-bit int of -1 prints as ffffffff with
        // %x, not as sixteen digits.
        magnitude = arg.unsignedValue();
    }
    const bool hex = field.conversion == 'x' || field.conversion == 'X';
    std::string body = digits(magnitude, hex ? 16 : 10, field.conversion == 'X');
    if (hex && field.alternate && magnitude != 0)
        prefix = field.conversion == 'X' ? "0X" : "0x";
    // For integers the precision is a minimum digit count: 42 with %8.5d becomes 00042 with three
    // spaces before it.
    if (field.hasPrecision) {
        if (body.size() < field.precision)
            body.insert(0, field.precision - body.size(), '0');
        field.zeroPad = false; // as in C: a precision turns the 0 flag off
    }
    pad(out, field, prefix, body);
}

void formatText(BoundedWriter& out, Field field, const FormatArg& arg)
{
    std::string_view text = arg.isNullText() ? std::string_view("(null)") : arg.text();
    // For text the precision is a maximum: %.3s of "abcdef" gives "abc". It shortens "(null)" as
    // well.
    if (field.hasPrecision)
        text = text.substr(0, field.precision);
    field.zeroPad = false;
    pad(out, field, {}, text);
}

} // namespace

std::size_t formatInto(std::span<char> out, std::string_view format, std::span<const FormatArg> args)
{
    BoundedWriter writer(out);
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos++];
        if (c != '%') {
            writer.put(c);
            continue;
        }
        Field field = parseField(format, pos);
        const bool takesArgument = std::string_view("diuxXcs").find(field.conversion) != std::string_view::npos;
        if (!takesArgument) {
            // An unknown conversion prints just its character and uses no argument, which is also
            // how %% produces a percent sign.
            if (field.conversion != '\0')
                writer.put(field.conversion);
            continue;
        }
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        // Advances even if the argument is missing or of the wrong kind, so later fields still get
        // their own arguments.
        ++next;
        if (field.conversion == 's') {
            formatText(writer, field, arg && arg->isText() ? *arg : FormatArg(""));
        } else if (field.conversion == 'c') {
            // A character is a one-letter text: width and '-' apply, a precision does not.
            std::string letter;
            if (arg && !arg->isText())
                letter.push_back(static_cast<char>(arg->unsignedValue() & 0xFF));
            field.hasPrecision = false;
            formatText(writer, field, FormatArg(letter));
        } else if (arg && !arg->isText()) {
            formatInteger(writer, field, *arg);
        } else {
            // The empty field still fills its width, always with spaces.
            field.zeroPad = false;
            pad(writer, field, {}, {});
        }
    }
    return writer.finish();
}

} // namespace plt::kernel

int wvsprintf(char* out, const char* format, std::span<const plt::kernel::FormatArg> args)
{
    if (!out || !format)
        return 0;
    // No buffer size is passed in, so `out` must have room for the whole result, up to 1024 bytes
    // with the NUL.
    const std::span<char> buffer(out, plt::kernel::kMaxWsprintfChars + 1);
    return static_cast<int>(plt::kernel::formatInto(buffer, format, args));
}
