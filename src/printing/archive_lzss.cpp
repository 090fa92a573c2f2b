#include "printing/archive_lzss.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace vesk {

namespace {

constexpr int N = kLzssRing;
constexpr int F = kLzssLookAhead;
// The farthest a match may start behind the current position: the decoder
// still holds those bytes while it copies up to F of them.
constexpr uint32_t kReach = N - F;
constexpr int kHashBits = 13;
constexpr qsizetype kBlock = 64 * 1024;  // reads and writes of the file variant

// The ring as the decoder keeps it, and chains of earlier positions with the
// same first three bytes, newest first. Positions are counted from the start
// (modulo 2^32); a position's ring slot is its low 12 bits.
class Encoder {
public:
    // Reads bytes with `next(int& c)` (false at the end) and hands the
    // output to `write(data, size)` (false when it failed).
    template <class Next, class Write>
    bool run(Next&& next, Write&& write) {
        // No chain reaches back from the first position.
        std::fill(std::begin(head_), std::end(head_), uint32_t(N - F) - 2 * N);
        std::memset(ring_, ' ', N - F);
        // Past a short input the ring holds zeros, not what the last run left.
        std::memset(ring_ + (N - F), 0, sizeof ring_ - (N - F));
        uint32_t at = N - F;  // the position being coded
        int len = 0;          // bytes in the look-ahead
        int c;
        for (; len < F && next(c); ++len) ring_[at + len] = uint8_t(c);
        if (len == 0) return true;
        // The blanks just before the start: all earlier ones are the same.
        for (uint32_t p = N - 2 * F; p < at; ++p) chain(p);

        uint8_t group[17];
        group[0] = 0;
        int out = 1;
        uint8_t mask = 1;
        do {
            int position = 0;
            int length = longestMatch(at, len, position);
            if (length <= kLzssThreshold) {
                length = 1;
                group[0] |= mask;
                group[out++] = ring_[at & (N - 1)];
            } else {
                group[out++] = uint8_t(position);
                group[out++] = uint8_t(((position >> 4) & 0xf0) | (length - (kLzssThreshold + 1)));
            }
            mask = uint8_t(mask << 1);
            if (mask == 0) {
                if (!write(group, out)) return false;
                group[0] = 0;
                out = 1;
                mask = 1;
            }
            for (int i = 0; i < length; ++i, ++at) {
                chain(at);
                // The next input byte, F ahead, takes the slot of the byte
                // that has just gone out of reach.
                if (len == F && next(c)) {
                    const int s = int((at + F) & (N - 1));
                    ring_[s] = uint8_t(c);
                    if (s < F - 1) ring_[s + N] = uint8_t(c);  // the mirror past the ring's end
                } else {
                    --len;
                }
            }
        } while (len > 0);
        if (out > 1 && !write(group, out)) return false;
        return true;
    }

private:
    static uint64_t load64(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }

    // How many of the first `limit` bytes at `a` and `b` agree.
    static int commonLength(const uint8_t* a, const uint8_t* b, int limit) {
        int n = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; n + 8 <= limit; n += 8) {
                const uint64_t x = load64(a + n) ^ load64(b + n);
                if (x != 0) return n + std::countr_zero(x) / 8;
            }
        }
        while (n < limit && a[n] == b[n]) ++n;
        return n;
    }

    int hashAt(uint32_t p) const {
        const uint8_t* s = &ring_[p & (N - 1)];
        const uint32_t v = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16;
        return int((v * 2654435761u) >> (32 - kHashBits));
    }

    void chain(uint32_t p) {
        const int h = hashAt(p);
        previous_[p & (N - 1)] = head_[h];
        head_[h] = p;
    }

    // The longest match for the bytes at `at` within reach, at most `limit`
    // long; among equal lengths the nearest.
    int longestMatch(uint32_t at, int limit, int& position) const {
        const uint8_t* key = &ring_[at & (N - 1)];
        int best = 0;
        uint32_t p = head_[hashAt(at)];
        uint32_t distance = at - p;
        while (distance <= kReach) {
            const int n = commonLength(key, &ring_[p & (N - 1)], limit);
            if (n > best) {
                best = n;
                position = int(p & (N - 1));
                if (n == limit) break;
            }
            p = previous_[p & (N - 1)];
            const uint32_t further = at - p;
            if (further <= distance) break;  // the chain went on into a slot since reused
            distance = further;
        }
        return best;
    }

    uint8_t ring_[N + F + 8];
    uint32_t head_[1 << kHashBits];
    uint32_t previous_[N];
};

// The encoder and the file blocks, kept from one call to the next: a page
// takes less time to compress than fresh memory of this size takes to fault
// in. Nothing waits inside a compression, so the threads of the program,
// which share the one system thread, never use it at once.
struct Workspace {
    Encoder encoder;
    char in[kBlock];
    char out[kBlock];
};

Workspace& workspace() {
    thread_local const std::unique_ptr<Workspace> w = std::make_unique<Workspace>();
    return *w;
}

}  // namespace

QByteArray lzssCompress(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size() / 2 + 64);
    qsizetype at = 0;
    workspace().encoder.run(
        [&](int& c) {
            if (at >= data.size()) return false;
            c = quint8(data[at++]);
            return true;
        },
        [&](const quint8* bytes, int size) {
            out.append(reinterpret_cast<const char*>(bytes), size);
            return true;
        });
    return out;
}

int LzssCompressFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -1;
    // Opened without truncating and cut to length at the end: ext4 flushes a
    // file that was truncated on open when it is closed, and each page of an
    // archive then waited on the disk far longer than it took to compress.
    QFile out(target);
    if (!out.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return -1;

    Workspace& w = workspace();
    qint64 inSize = 0;
    qint64 inAt = 0;
    bool readFailed = false;
    qsizetype outAt = 0;
    qint64 written = 0;
    bool writeFailed = false;
    auto flush = [&] {
        if (outAt > 0 && out.write(w.out, outAt) != outAt) writeFailed = true;
        written += outAt;
        outAt = 0;
        return !writeFailed;
    };

    const bool ok = w.encoder.run(
        [&](int& c) {
            if (inAt == inSize) [[unlikely]] {
                inSize = in.read(w.in, kBlock);
                inAt = 0;
                if (inSize < 0) readFailed = true;
                if (inSize <= 0) {
                    inSize = 0;
                    return false;
                }
            }
            c = quint8(w.in[size_t(inAt++)]);
            return true;
        },
        [&](const quint8* bytes, int size) {
            if (outAt + size > kBlock && !flush()) return false;
            std::memcpy(w.out + outAt, bytes, size_t(size));
            outAt += size;
            return true;
        });
    if (!ok || readFailed || !flush()) return -1;
    if (!out.resize(written)) return -1;
    out.close();
    return out.error() == QFileDevice::NoError ? 0 : -1;
}

qint64 ArchiveFileSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.size();
}

}  // namespace vesk
