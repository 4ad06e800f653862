// One message between two programs' DDE endpoints, as it travels on their socket: a fixed
// little-endian header and up to kMaxFrameData bytes of data.
//
// Header (28 bytes): magic "PDDE", type, 3 zero bytes, sequence number (32), target window
// (16), wParam (16), message (16), 2 zero bytes, lParam (32), data length (32).
//
// A received frame is taken only when it is exactly a header and the data it announces, the
// magic and type are known and the data is within bounds; anything else is garbage and is
// dropped, whoever sent it.
#pragma once

#include "platform/Win16Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plt::user {

enum class FrameType : std::uint8_t {
    Send = 1,       // a sent message; the receiver answers with a Reply of the same number
    Post = 2,       // a posted message
    Reply = 3,      // lParam: the result of the Send, Find or WindowCall numbered `sequence`
    Find = 4,       // a top-level window by class and title (data); Reply lParam: it, or 0
    WindowCall = 5, // ShowWindow or EnableWindow on `target` (message: WindowCallKind)
};

enum class WindowCallKind : WORD { Show = 1, Enable = 2, IsEnabled = 3 };

struct Frame {
    FrameType type = FrameType::Post;
    std::uint32_t sequence = 0;
    HWND target = 0; // 0 in a Send: every top-level window
    WPARAM wParam = 0;
    WORD message = 0;
    LPARAM lParam = 0;
    std::string data; // a memory block's bytes, or a Find's names
};

constexpr std::size_t kFrameHeaderBytes = 28;
constexpr std::size_t kMaxFrameData = 64 * 1024;
constexpr std::size_t kMaxFrameBytes = kFrameHeaderBytes + kMaxFrameData;

std::vector<std::byte> encodeFrame(const Frame& frame);
std::optional<Frame> decodeFrame(std::span<const std::byte> bytes);

// A Find's data: the class name and the title, each present or not (lParam's bits 0 and 1).
struct FindRequest {
    std::optional<std::string> className;
    std::optional<std::string> title;
};
Frame findFrame(const FindRequest& request);
// nullopt when the data does not hold what the flags say.
std::optional<FindRequest> findRequestOf(const Frame& frame);

} // namespace plt::user
