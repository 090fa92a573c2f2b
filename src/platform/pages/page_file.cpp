#include "platform/pages/page_file.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace vesk::pages {

namespace {
constexpr quint32 kMagic = 0x56504731;  // "VPG1"

void writeFont(QDataStream& out, const FontSpec& f) {
    out << f.name.toUtf8() << qint32(f.sizePt) << qint32(f.colour) << qint32(f.weight)
        << quint8(f.italic) << quint8(f.underline) << quint8(f.strikeOut);
}
bool readFont(QDataStream& in, FontSpec& f) {
    QByteArray name;
    qint32 size, colour, weight;
    quint8 italic, underline, strike;
    in >> name >> size >> colour >> weight >> italic >> underline >> strike;
    f = {QString::fromUtf8(name), size, colour, weight, bool(italic), bool(underline), bool(strike)};
    return in.status() == QDataStream::Ok;
}

struct ItemWriter {
    QDataStream& out;
    void operator()(const TextRun& r) const {
        out << quint8(0) << r.origin << r.text.toUtf8() << r.clip;
        writeFont(out, r.font);
    }
    void operator()(const Box& b) const { out << quint8(1) << b.rect << qint32(b.fill); }
    void operator()(const Line& l) const {
        out << quint8(2) << l.from << l.to << qint32(l.thickness) << qint32(l.colour);
    }
    void operator()(const Image& i) const { out << quint8(3) << i.rect << i.data; }
};
}  // namespace

bool writePageFile(const PageImage& page, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << qint32(page.width) << qint32(page.height) << quint8(page.landscape)
        << quint32(page.items.size());
    const ItemWriter write{out};
    for (const PageItem& item : page.items) std::visit(write, item);
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<PageImage> readPageFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, count = 0;
    qint32 width = 0, height = 0;
    quint8 landscape = 0;
    in >> magic >> width >> height >> landscape >> count;
    const auto bad = [&]() -> std::optional<PageImage> {
        if (error) *error = QStringLiteral("not a page file");
        return std::nullopt;
    };
    if (in.status() != QDataStream::Ok || magic != kMagic || count > file.size()) return bad();
    PageImage page;
    page.width = width;
    page.height = height;
    page.landscape = landscape != 0;
    page.items.reserve(int(count));
    for (quint32 k = 0; k < count; ++k) {
        quint8 kind = 0;
        in >> kind;
        switch (kind) {
        case 0: {
            TextRun r;
            QByteArray text;
            in >> r.origin >> text >> r.clip;
            r.text = QString::fromUtf8(text);
            if (!readFont(in, r.font)) return bad();
            page.items.push_back(std::move(r));
            break;
        }
        case 1: {
            Box b;
            qint32 fill;
            in >> b.rect >> fill;
            b.fill = fill;
            page.items.push_back(b);
            break;
        }
        case 2: {
            Line l;
            qint32 t, c;
            in >> l.from >> l.to >> t >> c;
            l.thickness = t;
            l.colour = c;
            page.items.push_back(l);
            break;
        }
        case 3: {
            Image i;
            in >> i.rect >> i.data;
            page.items.push_back(std::move(i));
            break;
        }
        default:
            return bad();
        }
        if (in.status() != QDataStream::Ok) return bad();
    }
    return page;
}

}  // namespace vesk::pages
