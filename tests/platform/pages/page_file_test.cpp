// Page files: what is written comes back, damaged files are refused without
// harm, and the page count patched over "#??#" leaves the file readable.
#include "platform/pages/page_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "page_fixtures.h"

namespace vesk::test {
namespace {

using namespace vesk::pages;

// One page holding every kind of item, with what tends to break a format:
// Cyrillic, empty texts and clips, negative positions, no-colour values,
// a landscape page, and pictures whose bytes hold '#' and the escape byte.
PageImage everyKind() {
    // The page is A4 on its side, in thousandths of an inch. Tests reach items by position, so new
    // items belong after the fourth.
    PageImage page;
    page.width = 11693;
    page.height = 8268;
    page.landscape = true;
    FontSpec bold = font("Times New Roman", 14, 700);
    bold.italic = bold.underline = true;
    // Colours are 0x00BBGGRR, so this one is red 0x99, green 0x66, blue 0x33.
    bold.colour = 0x00336699;
    FontSpec struck = font("Courier New Cyr", 8);
    struck.strikeOut = true;
    page.addText(run(100, 200, u"Платёжное поручение № 17"_qs, font("Arial Cyr"),
                     QRect(100, 200, 3000, 180)));
    page.addText(run(-50, 0, QString(), bold));
    page.addText(run(7000, 5000, u"Итого: 1 234,56 ₽ «ёЁ»"_qs, bold));
    // The page count test patches this text and looks it up as items[3], so it has to stay the
    // fourth item.
    page.addText(run(10, 20, u"Лист 1 из #??#"_qs, struck, QRect()));
    page.addBox(Box{QRect(0, 0, 11693, 8268), 0x00F0F0F0});
    page.addBox(Box{QRect(5, 5, 0, 0), -1});
    page.addLine(Line{QPoint(100, 100), QPoint(4000, 100), 54, 0});
    page.addLine(Line{QPoint(100, -30), QPoint(100, 900), 0, -1});
    page.addImage(Image{QRect(500, 500, 1000, 700), encodeJpeg(quarters(16))});
    // The length is given because the bytes end in a zero, which would be lost if the literal were
    // read as a C string: 4 for the mark, 2 escape bytes, then '#', 1 and 0 make 9.
    page.addImage(Image{QRect(2000, 500, 100, 100), QByteArray("#??#\x7f\x7f#\x01\x00", 9)});
    page.addImage(Image{QRect(0, 0, 10, 10), QByteArray()});
    page.addImage(Image{QRect(500, 500, 1000, 700), encodeJpeg(quarters(16))});  // shared
    return page;
}

// googletest builds a new fixture for each test, so each has an empty folder of its own and file
// names may repeat between tests. The folder goes when the fixture does.
class PageFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray bytesOf(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on with
    // the failure recorded.
    void writeBytes(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(PageFile, EveryItemComesBackAsWritten) {
    const PageImage page = everyKind();
    QString error;
    ASSERT_TRUE(writePageFile(page, path("p1.vpg"), &error)) << error.toStdString();
    const auto back = readPageFile(path("p1.vpg"), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, page);

    const PageImage empty;
    ASSERT_TRUE(writePageFile(empty, path("empty.vpg")));
    // An empty result never equals a page, so this one comparison catches both a refused file and
    // a wrong page.
    EXPECT_EQ(readPageFile(path("empty.vpg")), empty);

    // A picture is the smallest item there is.
    PageImage pictures;
    // Item counts that could not fit in the file are refused. With nothing but pictures, a bound
    // that reckoned with a larger item would turn this sound file away.
    pictures.addImage(Image{QRect(0, 0, 10, 10), QByteArray()});
    pictures.addImage(Image{QRect(20, 0, 10, 10), QByteArray()});
    ASSERT_TRUE(writePageFile(pictures, path("pictures.vpg")));
    EXPECT_EQ(readPageFile(path("pictures.vpg"), &error), pictures) << error.toStdString();
}

TEST_F(PageFile, AFullPageOfTextStaysSmall) {
    // Fonts and pictures are kept once per page, not once per item.
    const QByteArray bytes = encodePage(fullTextPage());
    // For 400 runs this leaves about 163 bytes each, with the tables included.
    EXPECT_LT(bytes.size(), 64 * 1024);
    PageImage logos;
    const QByteArray logo = encodeJpeg(quarters(64));
    for (int i = 0; i < 20; ++i) logos.addImage(Image{QRect(i * 100, 0, 90, 90), logo});
    // Twenty copies may cost one logo plus 2048 bytes, about 100 bytes for each item; a second
    // stored logo has to fit in that too.
    EXPECT_LT(encodePage(logos).size(), logo.size() + 2048);
}

TEST_F(PageFile, PageCountPatchedOverTheMarkKeepsTheFileReadable) {
    // The print run writes the count byte for byte over every "#??#" in the
    // finished file; only the texts that hold the mark may change.
    PageImage page = everyKind();
    page.addText(run(0, 0, u"#??#"_qs, font("Arial")));
    ASSERT_TRUE(writePageFile(page, path("count.vpg")));
    QFile file(path("count.vpg"));
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    int patched = 0;
    // The search runs over the copy read before patching, so the writes do not disturb it, and it
    // goes on behind the four bytes just found.
    for (qsizetype at = bytes.indexOf("#??#"); at >= 0; at = bytes.indexOf("#??#", at + 4)) {
        file.seek(at);
        // The count is padded with spaces to the mark's four bytes. A shorter or longer one would
        // break the stored text length and the offsets after it.
        file.write("12  ", 4);
        ++patched;
    }
    // Closing flushes the patches to disk before the file is read again by name.
    file.close();
    // The two are the fourth item and the run added above. The picture that starts with the same
    // four bytes is stored escaped.
    EXPECT_EQ(patched, 2) << "the mark in a picture's bytes must not be found";

    const auto back = readPageFile(path("count.vpg"));
    ASSERT_TRUE(back);
    PageImage expected = page;
    std::get<TextRun>(expected.items[3]).text = u"Лист 1 из 12  "_qs;
    std::get<TextRun>(expected.items.last()).text = u"12  "_qs;
    EXPECT_EQ(*back, expected);
}

// Sets a little-endian number of `width` bytes at `at`.
QByteArray withU32(QByteArray bytes, qsizetype at, quint32 value, int width = 4) {
    // The lowest byte goes first: 1000 is 0x3E8 and becomes E8 03 00 00. The array came by value,
    // so the caller's good bytes stay good.
    for (int i = 0; i < width; ++i) bytes[at + i] = char(value >> (8 * i));
    return bytes;
}
QByteArray withU24(QByteArray bytes, qsizetype at, quint32 value) {
    return withU32(std::move(bytes), at, value, 3);
}

// Each case changes one thing in a sound page, so it is refused for that reason and no other. The
// offsets below follow the written layout and must be worked out anew when the format or this page
// changes.
TEST_F(PageFile, DamagedOrForeignFilesAreRefused) {
    PageImage page;
    page.addText(run(1, 2, u"Текст"_qs, font("Arial")));
    page.addImage(Image{QRect(0, 0, 5, 5), QByteArray("#ab", 3)});
    const QByteArray good = encodePage(page);
    // header 32 bytes; the font record of "Arial" 25; the picture 8 + 4.
    const qsizetype picture = 32 + 25, items = picture + 12;
    // In the text item one byte of kind, 6 and 12 bytes come before the font index, which is 3
    // bytes wide: the index is at 88 and the text length at 91.
    const qsizetype textFont = items + 1 + 6 + 12, textLength = textFont + 3;
    // The picture is the last item and its index ends it, so the index is found from the end.
    const qsizetype imageIndex = good.size() - 3;
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QByteArray badEscape = good;
    // This is the second byte of the escaped '#', at 66.
    badEscape[picture + 8 + 1] = '\x05';
    QByteArray unknownKind = good;
    unknownKind[items] = char(9);
    // The case with trailing bytes also raises the size in the header, so it is the leftover byte
    // that is refused and not a size that disagrees.
    struct Case {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"empty", QByteArray()},
        {"wrong magic", wrongMagic},
        {"a later version", withU32(good, 4, 3)},
        {"size beyond the file", withU32(good, 16, quint32(good.size() + 1))},
        {"trailing bytes", withU32(good + "x", 16, quint32(good.size() + 1))},
        {"more fonts than could fit", withU32(good, 20, 0xFFFFFFF0)},
        {"more pictures than could fit", withU32(good, 24, 0x7FFFFFFF)},
        {"more items than could fit", withU32(good, 28, 100000)},
        {"more items than written", withU32(good, 28, 3)},
        {"font name beyond the file", withU32(good, 32, 0xFFFFFF00)},
        {"picture length beyond the file", withU32(good, picture + 4, 1000)},
        {"picture longer than stored", withU32(good, picture, 20)},
        {"broken escape", badEscape},
        {"unknown item", unknownKind},
        {"font index beyond the table", withU24(good, textFont, 1)},
        {"text length beyond the file", withU32(good, textLength, 0x7FFFFFFF)},
        {"picture index beyond the table", withU24(good, imageIndex, 1)},
    };
    ASSERT_TRUE(decodePage(good)) << "the base of the cases must be sound";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(decodePage(c.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // These are all the proper beginnings of the file, from no bytes to one byte short.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decodePage(good.left(n))) << "cut to " << n << " bytes";
}

TEST_F(PageFile, RandomDamageNeverCrashes) {
    const QByteArray good = encodePage(everyKind());
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    QRandomGenerator random(12);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = good;
        const int flips = 1 + int(random.bounded(4));
        // A new byte may equal the old one and a position may come twice, so a round can leave the
        // page sound. That is why the result is not checked.
        for (int i = 0; i < flips; ++i)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        (void)decodePage(bytes);  // a page or nothing, never a crash or a huge allocation
    }
}

TEST_F(PageFile, FilesOnDisk) {
    QString error;
    EXPECT_FALSE(readPageFile(path("missing.vpg"), &error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(writePageFile(everyKind(), path("cut.vpg")));
    // The bytes are read before writeBytes opens the same file and empties it.
    writeBytes(path("cut.vpg"), bytesOf(path("cut.vpg")).chopped(7));
    EXPECT_FALSE(readPageFile(path("cut.vpg"), &error));

    // The text is longer than the 32 bytes of the header, so its shortness alone cannot be what
    // refuses it.
    writeBytes(path("foreign.vpg"), "%PDF-1.4 not a page at all, but long enough to be read");
    EXPECT_FALSE(readPageFile(path("foreign.vpg"), &error));

    // A page that cannot be written leaves no file and says why.
    error.clear();
    EXPECT_FALSE(writePageFile(everyKind(), path("no/such/folder/p.vpg"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace vesk::test
