#include "printing/archive_lzss.h"

#include <QFile>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace vesk {

namespace {

constexpr int N = kLzssRing;
constexpr int F = kLzssLookAhead;
constexpr int kNil = N;                  // no node
constexpr qsizetype kBlock = 64 * 1024;  // reads and writes of the file variant

// The ring and its search trees: one tree per first byte, hung below the
// roots N + 1 + byte; every node is a ring position.
class Encoder {
public:
    Encoder() {
        for (int i = N + 1; i <= N + 256; ++i) right_[i] = kNil;
        for (int i = 0; i < N; ++i) parent_[i] = kNil;
    }

    // Reads bytes with `next(int& c)` (false at the end) and hands the
    // output to `write(data, size)` (false when it failed).
    template <class Next, class Write>
    bool run(Next&& next, Write&& write) {
        std::memset(ring_, ' ', N - F);
        int r = N - F;
        int s = 0;
        int len = 0;
        int c;
        for (; len < F && next(c); ++len) ring_[r + len] = quint8(c);
        if (len == 0) return true;
        for (int i = 1; i <= F; ++i) insert(r - i);
        insert(r);

        quint8 group[17];
        group[0] = 0;
        int at = 1;
        quint8 mask = 1;
        do {
            if (matchLength_ > len) matchLength_ = len;
            if (matchLength_ <= kLzssThreshold) {
                matchLength_ = 1;
                group[0] |= mask;
                group[at++] = ring_[r];
            } else {
                group[at++] = quint8(matchPosition_);
                group[at++] =
                    quint8(((matchPosition_ >> 4) & 0xf0) | (matchLength_ - (kLzssThreshold + 1)));
            }
            mask = quint8(mask << 1);
            if (mask == 0) {
                if (!write(group, at)) return false;
                group[0] = 0;
                at = 1;
                mask = 1;
            }
            const int consumed = matchLength_;
            int i = 0;
            for (; i < consumed && next(c); ++i) {
                remove(s);
                ring_[s] = quint8(c);
                if (s < F - 1) ring_[s + N] = quint8(c);  // the mirror past the ring's end
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                insert(r);
            }
            // The input has ended: the look-ahead drains.
            while (i++ < consumed) {
                remove(s);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                if (--len) insert(r);
            }
        } while (len > 0);
        if (at > 1 && !write(group, at)) return false;
        return true;
    }

private:
    // The first of the positions 1 to F - 1 where the strings at `a` and `b`
    // differ, with `cmp` their difference there; F and 0 when none does.
    static int firstDifference(const quint8* a, const quint8* b, int& cmp) {
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes at a time; the lowest differing byte is the first.
            int at = 1;
            for (; at + 8 <= F; at += 8) {
                quint64 x, y;
                std::memcpy(&x, a + at, 8);
                std::memcpy(&y, b + at, 8);
                if (x != y) {
                    const int i = at + std::countr_zero(x ^ y) / 8;
                    cmp = int(a[i]) - int(b[i]);
                    return i;
                }
            }
            for (int i = at; i < F; ++i)
                if ((cmp = int(a[i]) - int(b[i])) != 0) return i;
            return F;
        } else {
            for (int i = 1; i < F; ++i)
                if ((cmp = int(a[i]) - int(b[i])) != 0) return i;
            return F;
        }
    }

    // Inserts the string at `r` and finds the longest match for it; the
    // first found wins among equal lengths, and one of F ends the search,
    // the older node then giving its place to the new one.
    void insert(int r) {
        const quint8* key = &ring_[r];
        int p = N + 1 + key[0];
        int cmp = 1;
        left_[r] = right_[r] = kNil;
        matchLength_ = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right_[p] != kNil) {
                    p = right_[p];
                } else {
                    right_[p] = r;
                    parent_[r] = p;
                    return;
                }
            } else {
                if (left_[p] != kNil) {
                    p = left_[p];
                } else {
                    left_[p] = r;
                    parent_[r] = p;
                    return;
                }
            }
            const int i = firstDifference(key, &ring_[p], cmp);
            if (i > matchLength_) {
                matchPosition_ = p;
                if ((matchLength_ = i) >= F) break;
            }
        }
        parent_[r] = parent_[p];
        left_[r] = left_[p];
        right_[r] = right_[p];
        parent_[left_[p]] = r;
        parent_[right_[p]] = r;
        if (right_[parent_[p]] == p)
            right_[parent_[p]] = r;
        else
            left_[parent_[p]] = r;
        parent_[p] = kNil;
    }

    void remove(int p) {
        if (parent_[p] == kNil) return;
        int q;
        if (right_[p] == kNil) {
            q = left_[p];
        } else if (left_[p] == kNil) {
            q = right_[p];
        } else {
            q = left_[p];
            if (right_[q] != kNil) {
                do q = right_[q];
                while (right_[q] != kNil);
                right_[parent_[q]] = left_[q];
                parent_[left_[q]] = parent_[q];
                left_[q] = left_[p];
                parent_[left_[p]] = q;
            }
            right_[q] = right_[p];
            parent_[right_[p]] = q;
        }
        parent_[q] = parent_[p];
        if (right_[parent_[p]] == p)
            right_[parent_[p]] = q;
        else
            left_[parent_[p]] = q;
        parent_[p] = kNil;
    }

    quint8 ring_[N + F - 1] = {};
    int left_[N + 1] = {};
    int right_[N + 257] = {};
    int parent_[N + 1] = {};
    int matchPosition_ = 0;
    int matchLength_ = 0;
};

}  // namespace

QByteArray lzssCompress(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size() / 2 + 64);
    qsizetype at = 0;
    auto encoder = std::make_unique<Encoder>();
    encoder->run(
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

    std::vector<char> inBlock(kBlock);
    qint64 inSize = 0;
    qint64 inAt = 0;
    bool readFailed = false;
    std::vector<char> outBlock(kBlock);
    qsizetype outAt = 0;
    qint64 written = 0;
    bool writeFailed = false;
    auto flush = [&] {
        if (outAt > 0 && out.write(outBlock.data(), outAt) != outAt) writeFailed = true;
        written += outAt;
        outAt = 0;
        return !writeFailed;
    };

    auto encoder = std::make_unique<Encoder>();
    const bool ok = encoder->run(
        [&](int& c) {
            if (inAt == inSize) [[unlikely]] {
                inSize = in.read(inBlock.data(), kBlock);
                inAt = 0;
                if (inSize < 0) readFailed = true;
                if (inSize <= 0) {
                    inSize = 0;
                    return false;
                }
            }
            c = quint8(inBlock[size_t(inAt++)]);
            return true;
        },
        [&](const quint8* bytes, int size) {
            if (outAt + size > kBlock && !flush()) return false;
            std::memcpy(outBlock.data() + outAt, bytes, size_t(size));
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
