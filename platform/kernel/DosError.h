// DOS error codes, as OpenFile's nErrCode and the DOS services report them.
#pragma once

#include <cstdint>

namespace plt::kernel {

namespace dos_error {
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kTooManyOpenFiles = 4;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kInvalidHandle = 6;
constexpr std::uint16_t kNotEnoughMemory = 8;
constexpr std::uint16_t kWriteProtect = 19;
constexpr std::uint16_t kGeneralFailure = 31;
constexpr std::uint16_t kDiskFull = 39;
constexpr std::uint16_t kFileExists = 80;
constexpr std::uint16_t kInvalidParameter = 87;
} // namespace dos_error

// The DOS error closest to a POSIX errno value.
std::uint16_t dosErrorFromErrno(int error);

} // namespace plt::kernel
