#pragma once
// Open modes: access + sharing, as the platform numbers them.

namespace vesk::storage {

enum OpenModeBits : int {
    ReadOnly = 0x00,
    WriteOnly = 0x01,
    ReadWrite = 0x02,
    DenyAll = 0x10,
    DenyWrite = 0x20,
    DenyRead = 0x30,
    DenyNone = 0x40,
};
inline constexpr int SharedReadWrite = ReadWrite | DenyNone;      // 66
inline constexpr int Exclusive = ReadWrite | DenyAll;             // 18
inline constexpr int SharedReadOnly = ReadOnly | DenyNone;        // 64
inline constexpr int ReadWriteDenyWrite = ReadWrite | DenyWrite;  // 34

}  // namespace vesk::storage
