#include "platform/pages/page_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vesk::pages {

// The layout, all numbers little-endian:
//   header, 32 bytes: "VPGF", u16 version, u16 flags (1 landscape),
//     i32 width, i32 height, u32 size of the whole file,
//     u32 fonts, u32 pictures, u32 items
//   each font: u32 name length, the name in UTF-8, i32 size in points,
//     i32 colour, i32 weight, u32 style (1 italic, 2 underline, 4 strike-out)
//   each picture: u32 length, u32 stored length, the stored bytes
//   each item: u8 kind, then (c: a coordinate or index of 3 bytes)
//     1 text:  c x, y; c clip x, y, width, height; c font; u32 length; UTF-8
//     2 box:   c x, y, width, height; i32 fill
//     3 line:  c x1, y1, x2, y2; c thickness; i32 colour
//     4 image: c x, y, width, height; c picture
// A page shares its fonts and pictures through the two tables, so a full page
// of text stays small. The page count is patched over "#??#" in the finished
// file byte for byte, so only texts may ever hold those bytes: every number
// field ends in a byte that is never '#' or '?' (coordinates stay within 21
// bits, lengths and colours far below the values whose top byte could spell
// them), no number field is longer than four bytes, so no four bytes outside
// a text can read "#??#"; a picture's bytes are stored with '#' escaped.

namespace {

constexpr char kMagic[4] = {'V', 'P', 'G', 'F'};
constexpr quint16 kVersion = 2;
constexpr int kHeaderBytes = 32;
constexpr quint8 kText = 1, kBox = 2, kLine = 3, kImage = 4;
// The least bytes each entry takes; an image item is the smallest.
constexpr int kMinFontBytes = 20, kMinPictureBytes = 8, kMinItemBytes = 16;

// Positions and sizes are kept within 21 bits (two thousand inches), so the
// top byte of their three is 0x00-0x1f or 0xe0-0xff.
constexpr qint32 kMaxCoordinate = (1 << 21) - 1;

constexpr char kHash = '#';
constexpr char kEscape = '\x7f';

// Bytes are put into a plain buffer: a page of text is thousands of small fields.
class Writer {
public:
    explicit Writer(qsizetype reserve) { bytes_.reserve(size_t(reserve)); }
    void u8(quint8 v) { bytes_.push_back(char(v)); }
    void u16(quint16 v) { raw(qToLittleEndian(v)); }
    void u32(quint32 v) { raw(qToLittleEndian(v)); }
    void i32(qint32 v) { raw(qToLittleEndian(v)); }
    void coordinate(int v) {
        const qint32 c = std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
        const char three[3] = {char(c & 0xff), char((c >> 8) & 0xff), char((c >> 16) & 0xff)};
        bytes_.append(three, 3);
    }
    void point(QPoint p) { coordinate(p.x()), coordinate(p.y()); }
    void rect(const QRect& r) { point(r.topLeft()), coordinate(r.width()), coordinate(r.height()); }
    void text(const QByteArray& utf8) {
        u32(quint32(utf8.size()));
        bytes_.append(utf8.constData(), size_t(utf8.size()));
    }
    void picture(const QByteArray& data) {
        const qsizetype escapes = data.count(kHash) + data.count(kEscape);
        u32(quint32(data.size()));
        u32(quint32(data.size() + escapes));
        if (escapes == 0) {
            bytes_.append(data.constData(), size_t(data.size()));
            return;
        }
        for (const char c : data) {
            if (c == kHash || c == kEscape) {
                bytes_.push_back(kEscape);
                bytes_.push_back(c == kHash ? '\0' : '\1');
            } else {
                bytes_.push_back(c);
            }
        }
    }
    void append(const Writer& other) { bytes_.append(other.bytes_); }
    qsizetype size() const { return qsizetype(bytes_.size()); }
    char* data() { return bytes_.data(); }
    QByteArray take() const { return QByteArray(bytes_.data(), qsizetype(bytes_.size())); }

private:
    template <typename T>
    void raw(T v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    std::string bytes_;
};

// Reads with every length checked against what is left: a damaged file
// stops the reading, it never reads past the end or allocates on its word.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : p_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}
    bool ok() const { return ok_; }
    qsizetype left() const { return end_ - p_; }
    bool atEnd() const { return p_ == end_; }
    quint8 u8() { return take<quint8>(); }
    quint16 u16() { return qFromLittleEndian(take<quint16>()); }
    quint32 u32() { return qFromLittleEndian(take<quint32>()); }
    qint32 i32() { return qFromLittleEndian(take<qint32>()); }
    qint32 coordinate() {
        const char* at = bytes(3);
        if (!at) return 0;
        const quint32 u =
            quint32(quint8(at[0])) | quint32(quint8(at[1])) << 8 | quint32(quint8(at[2])) << 16;
        return qint32(u << 8) >> 8;  // the sign of the 24 bits
    }
    QPoint point() {
        const qint32 x = coordinate();
        return QPoint(x, coordinate());
    }
    QRect rect() {
        const QPoint p = point();
        const qint32 w = coordinate();
        return QRect(p.x(), p.y(), w, coordinate());
    }
    const char* bytes(quint32 n) {
        if (!ok_ || n > quint32(left())) return fail(), nullptr;
        const char* at = p_;
        p_ += n;
        return at;
    }
    QString text() {
        const quint32 n = u32();
        const char* at = bytes(n);
        return at ? QString::fromUtf8(at, n) : QString();
    }
    QByteArray picture() {
        const quint32 length = u32();
        const quint32 stored = u32();
        if (length > stored) return fail(), QByteArray();
        const char* at = bytes(stored);
        if (!at) return {};
        if (length == stored) return QByteArray(at, length);
        QByteArray data;
        data.reserve(length);
        for (const char* s = at; s < at + stored; ++s) {
            if (*s == kEscape) {
                if (++s == at + stored || (*s != '\0' && *s != '\1')) return fail(), QByteArray();
                data.append(*s == '\0' ? kHash : kEscape);
            } else {
                data.append(*s);
            }
        }
        if (data.size() != qsizetype(length)) return fail(), QByteArray();
        return data;
    }
    void fail() { ok_ = false; }

private:
    template <typename T>
    T take() {
        T v{};
        if (!ok_ || left() < qsizetype(sizeof v)) return fail(), v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

quint32 styleOf(const FontSpec& f) {
    return quint32(f.italic) | quint32(f.underline) << 1 | quint32(f.strikeOut) << 2;
}

// The fonts and pictures of a page, each kept once.
struct Tables {
    QVector<FontSpec> fonts;
    QVector<QByteArray> pictures;
    int lastFont = -1;

    quint32 font(const FontSpec& f) {
        if (lastFont >= 0 && fonts[lastFont] == f) return quint32(lastFont);
        auto found = std::find(fonts.cbegin(), fonts.cend(), f);
        if (found == fonts.cend()) found = fonts.insert(fonts.cend(), f);
        lastFont = int(found - fonts.cbegin());
        return quint32(lastFont);
    }
    quint32 picture(const QByteArray& data) {
        auto found = std::find(pictures.cbegin(), pictures.cend(), data);
        if (found == pictures.cend()) found = pictures.insert(pictures.cend(), data);
        return quint32(found - pictures.cbegin());
    }
};

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

QByteArray encodePage(const PageImage& page) {
    Tables tables;
    // Items first, into their own buffer, so the tables are complete before
    // they are written ahead of them.
    Writer items(page.items.size() * 64);
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item)) {
            items.u8(kText);
            items.point(t->origin);
            items.rect(t->clip);
            items.coordinate(int(tables.font(t->font)));
            items.text(t->text.toUtf8());
        } else if (const auto* b = std::get_if<Box>(&item)) {
            items.u8(kBox);
            items.rect(b->rect);
            items.i32(b->fill);
        } else if (const auto* l = std::get_if<Line>(&item)) {
            items.u8(kLine);
            items.point(l->from);
            items.point(l->to);
            items.coordinate(l->thickness);
            items.i32(l->colour);
        } else if (const auto* i = std::get_if<Image>(&item)) {
            items.u8(kImage);
            items.rect(i->rect);
            items.coordinate(int(tables.picture(i->data)));
        }
    }

    Writer out(kHeaderBytes + items.size() + 64 * tables.fonts.size());
    for (const char c : kMagic) out.u8(quint8(c));
    out.u16(kVersion);
    out.u16(page.landscape ? 1 : 0);
    out.i32(std::clamp(page.width, -kMaxCoordinate, kMaxCoordinate));
    out.i32(std::clamp(page.height, -kMaxCoordinate, kMaxCoordinate));
    const qsizetype sizeAt = out.size();
    out.u32(0);
    out.u32(quint32(tables.fonts.size()));
    out.u32(quint32(tables.pictures.size()));
    out.u32(quint32(page.items.size()));
    for (const FontSpec& f : tables.fonts) {
        out.text(f.name.toUtf8());
        out.i32(f.sizePt);
        out.i32(f.colour);
        out.i32(f.weight);
        out.u32(styleOf(f));
    }
    for (const QByteArray& data : tables.pictures) out.picture(data);
    out.append(items);
    const quint32 size = qToLittleEndian(quint32(out.size()));
    std::memcpy(out.data() + sizeAt, &size, sizeof size);
    return out.take();
}

std::optional<PageImage> decodePage(const QByteArray& bytes, QString* error) {
    const auto bad = [&](const QString& why) -> std::optional<PageImage> {
        fail(error, why);
        return std::nullopt;
    };
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return bad(QStringLiteral("Not a page file"));
    Reader in(bytes);
    in.bytes(4);
    if (in.u16() != kVersion) return bad(QStringLiteral("Unsupported page file version"));
    PageImage page;
    page.landscape = (in.u16() & 1) != 0;
    page.width = in.i32();
    page.height = in.i32();
    const quint32 size = in.u32();
    const quint32 fontCount = in.u32();
    const quint32 pictureCount = in.u32();
    const quint32 itemCount = in.u32();
    const QString damaged = QStringLiteral("Damaged page file");
    if (size != quint32(bytes.size())) return bad(damaged);
    if (fontCount > quint32(in.left() / kMinFontBytes) ||
        pictureCount > quint32(in.left() / kMinPictureBytes) ||
        itemCount > quint32(in.left() / kMinItemBytes))
        return bad(damaged);

    QVector<FontSpec> fonts(fontCount);
    for (FontSpec& f : fonts) {
        f.name = in.text();
        f.sizePt = in.i32();
        f.colour = in.i32();
        f.weight = in.i32();
        const quint32 style = in.u32();
        f.italic = style & 1;
        f.underline = style & 2;
        f.strikeOut = style & 4;
    }
    QVector<QByteArray> pictures(pictureCount);
    for (QByteArray& data : pictures) data = in.picture();
    if (!in.ok() || itemCount > quint32(in.left() / kMinItemBytes)) return bad(damaged);

    page.items.reserve(itemCount);
    for (quint32 k = 0; k < itemCount && in.ok(); ++k) {
        switch (in.u8()) {
            case kText: {
                TextRun r;
                r.origin = in.point();
                r.clip = in.rect();
                const quint32 font = quint32(in.coordinate());
                if (font >= fontCount) return bad(damaged);
                r.font = fonts[font];
                r.text = in.text();
                page.items.push_back(std::move(r));
                break;
            }
            case kBox: {
                Box b;
                b.rect = in.rect();
                b.fill = in.i32();
                page.items.push_back(b);
                break;
            }
            case kLine: {
                Line l;
                l.from = in.point();
                l.to = in.point();
                l.thickness = in.coordinate();
                l.colour = in.i32();
                page.items.push_back(l);
                break;
            }
            case kImage: {
                Image i;
                i.rect = in.rect();
                const quint32 picture = quint32(in.coordinate());
                if (picture >= pictureCount) return bad(damaged);
                i.data = pictures[picture];
                page.items.push_back(std::move(i));
                break;
            }
            default:
                return bad(damaged);
        }
    }
    if (!in.ok() || !in.atEnd()) return bad(damaged);
    return page;
}

bool writePageFile(const PageImage& page, const QString& path, QString* error) {
    // Written beside its place and renamed over it, so a reader never sees
    // half a page. Page files are working files of one print: they are not
    // forced to the disk (that would cost more than drawing the page).
    const QByteArray bytes = encodePage(page);
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size()) return fail(error, file.errorString());
    return replaceFile(file, path, error);
}

bool replaceFile(QTemporaryFile& file, const QString& path, QString* error) {
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    const QFileInfo old(path);
    file.setPermissions(old.exists() ? old.permissions()
                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return true;
}

std::optional<PageImage> readPageFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    if (file.size() > kMaxPageFileBytes) {
        fail(error, QStringLiteral("Not a page file"));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    return decodePage(bytes, error);
}

}  // namespace vesk::pages
