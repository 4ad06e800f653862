#include "platform/user/DdeFrame.h"

#include <cstring>

namespace plt::user {

namespace {

constexpr std::uint32_t kMagic = 0x45444450; // "PDDE" read little-endian

void put(std::vector<std::byte>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::byte((value >> (8 * i)) & 0xFF));
}

std::uint32_t get(std::span<const std::byte> in, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint32_t(in[at + std::size_t(i)]) << (8 * i);
    return value;
}

bool knownType(std::uint32_t type)
{
    return type >= std::uint32_t(FrameType::Send) && type <= std::uint32_t(FrameType::WindowCall);
}

constexpr LPARAM kHasClass = 1;
constexpr LPARAM kHasTitle = 2;

} // namespace

std::vector<std::byte> encodeFrame(const Frame& frame)
{
    std::vector<std::byte> out;
    out.reserve(kFrameHeaderBytes + frame.data.size());
    put(out, kMagic, 4);
    put(out, std::uint32_t(frame.type), 4);
    put(out, frame.sequence, 4);
    put(out, frame.target, 2);
    put(out, frame.wParam, 2);
    put(out, frame.message, 4);
    put(out, std::uint32_t(frame.lParam), 4);
    put(out, std::uint32_t(frame.data.size()), 4);
    const auto* data = reinterpret_cast<const std::byte*>(frame.data.data());
    out.insert(out.end(), data, data + frame.data.size());
    return out;
}

std::optional<Frame> decodeFrame(std::span<const std::byte> in)
{
    if (in.size() < kFrameHeaderBytes || in.size() > kMaxFrameBytes)
        return std::nullopt;
    if (get(in, 0, 4) != kMagic || !knownType(get(in, 4, 4)))
        return std::nullopt;
    const std::uint32_t length = get(in, 24, 4);
    if (length != in.size() - kFrameHeaderBytes || get(in, 16, 4) > 0xFFFF)
        return std::nullopt;
    Frame f;
    f.type = FrameType(get(in, 4, 4));
    f.sequence = get(in, 8, 4);
    f.target = HWND(get(in, 12, 2));
    f.wParam = WPARAM(get(in, 14, 2));
    f.message = WORD(get(in, 16, 2));
    f.lParam = LPARAM(get(in, 20, 4));
    f.data.assign(reinterpret_cast<const char*>(in.data() + kFrameHeaderBytes), length);
    return f;
}

Frame findFrame(const FindRequest& request)
{
    Frame f;
    f.type = FrameType::Find;
    f.lParam = (request.className ? kHasClass : 0) | (request.title ? kHasTitle : 0);
    f.data = request.className.value_or("");
    f.data.push_back('\0');
    f.data += request.title.value_or("");
    return f;
}

std::optional<FindRequest> findRequestOf(const Frame& frame)
{
    const std::size_t nul = frame.data.find('\0');
    if (frame.type != FrameType::Find || nul == std::string::npos || (frame.lParam & ~(kHasClass | kHasTitle)) != 0)
        return std::nullopt;
    FindRequest r;
    if (frame.lParam & kHasClass)
        r.className = frame.data.substr(0, nul);
    if (frame.lParam & kHasTitle)
        r.title = frame.data.substr(nul + 1);
    return r;
}

} // namespace plt::user
