// The report archive: LZSS round trips, archives made, cancelled and
// broken off, and its two windows.
#include "printing/archive.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <random>

#include "data/globals.h"
#include "platform/fiber/scheduler.h"
#include "platform/ini/ini.h"
#include "platform/pages/page_file.h"
#include "platform/storage/paths.h"
#include "platform/ui/window.h"
#include "printing/archive_lzss.h"
#include "printing/archive_tables.h"
#include "reports/preview/print_pages.h"
#include "support/answers.h"
#include "support/data_folder.h"
#include "support/driver.h"
#include "support/scratch_files.h"
#include "support/station.h"

namespace vesk::test {
namespace {

// The decoder of the archive's LZSS stream.
QByteArray lzssDecompress(QByteArrayView packed) {
    // The ring size must be a power of two, since positions wrap by masking with N - 1.
    constexpr int N = kLzssRing;
    constexpr int F = kLzssLookAhead;
    quint8 ring[N];
    // The compressor may refer to blanks that precede the data, so the decoder has to start with
    // the same blanks and the same write position, 4096 - 18 = 4078. Any other start would shift
    // each reference.
    std::fill(ring, ring + N - F, quint8(' '));
    int r = N - F;
    QByteArray out;
    unsigned flags = 0;
    qsizetype at = 0;
    // Gives the next byte, or false at the end of the stream. The end may come wherever a byte is
    // due, and it ends the decoding without an error.
    auto next = [&](int& c) {
        if (at >= packed.size()) return false;
        c = quint8(packed[at++]);
        return true;
    };
    for (;;) {
        int c;
        // The ones set in the high byte count the items: a flag byte 0x07 becomes 0xff07, and
        // after eight shifts bit 8 is clear, which calls for the next flag byte. Starting from 0
        // loads the first one at once.
        if (((flags >>= 1) & 0x100) == 0) {
            if (!next(c)) break;
            flags = unsigned(c) | 0xff00;
        }
        // A set bit means a literal byte. It goes to the output and into the ring, so that later
        // references can find it.
        if (flags & 1) {
            if (!next(c)) break;
            out.append(char(c));
            ring[r] = quint8(c);
            r = (r + 1) & (N - 1);
        } else {
            int low, high;
            if (!next(low) || !next(high)) break;
            // A reference packs a 12-bit position and a 4-bit length into two bytes: ee f3 is
            // position 0xfee, or 4078, and length 3 + 2 + 1 = 6.
            const int position = low | ((high & 0xf0) << 4);
            const int length = (high & 0x0f) + kLzssThreshold + 1;
            // The copy must go byte by byte, because it may read what it has just written: six
            // bytes taken from three back repeat those three twice.
            for (int k = 0; k < length; ++k) {
                const quint8 b = ring[(position + k) & (N - 1)];
                out.append(char(b));
                ring[r] = b;
                r = (r + 1) & (N - 1);
            }
        }
    }
    return out;
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on each
// run and platform.
QByteArray randomBytes(int size, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char& c : b) c = char(gen() & 0xff);
    return b;
}

// The numbers in the rows depend on n and do not overlap between pages: page 1 has 30 to 59, page
// 2 has 60 to 89. A page stored in the wrong place is therefore noticed.
pages::PageImage sheet(int n) {
    pages::PageImage page;
    const pages::FontSpec body{QStringLiteral("Arial Cyr"), 9, 0, 400};
    for (int row = 0; row < 30; ++row) {
        const int y = 1000 + row * 240;
        page.addLine({QPoint(500, y), QPoint(7700, y), 5, 0});
        page.addText({QPoint(540, y + 30),
                      QStringLiteral("%1  ООО «Ромашка»  1 234,%2").arg(n * 30 + row).arg(row),
                      body,
                      {}});
    }
    return page;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failure here is recorded and leaves this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable file gives a marker instead of an empty array, so it cannot pass for an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(Lzss, EveryKindOfFileDecodesToItsOriginal) {
    DataFolder dir;
    const QString pagePath = dir.file(QStringLiteral("page.vpg"));
    ASSERT_TRUE(pages::writePageFile(sheet(1), pagePath));
    struct Case {
        const char* what;
        QByteArray data;
    };
    std::vector<Case> cases = {
        {"one byte", QByteArray("A")},
        {"one blank", QByteArray(" ")},
        {"blanks", QByteArray(20000, ' ')},
        {"random", randomBytes(100000, 7)},
        {"a page file", readFile(pagePath)},
        {"repeats past the ring",
         QByteArray("0123456789abcdefgh").repeated(1000) + randomBytes(5000, 9)},
        {"empty", QByteArray()},
        {"a run far longer than the look-ahead", QByteArray(5000, 'x')},
        {"zeros", QByteArray(9000, '\0')},
        {"runs between random bytes",
         randomBytes(100, 3) + QByteArray(40, 'q') + randomBytes(3, 4) + QByteArray(19, 'q')},
    };
    // Sizes where the look-ahead meets the ring's end and the mirror past it.
    for (const int size :
         {17, 18, 19, 4077, 4078, 4095, 4096, 4097, 4096 + 17, 4096 + 18, 4096 + 19, 2 * 4096 + 18})
        for (const bool random : {false, true})
            cases.push_back({random ? "random, ring-edge size" : "text, ring-edge size",
                             random ? randomBytes(size, unsigned(size))
                                    : QByteArray("Оплата по счету 17 ").repeated(size).left(size)});
    // The same two file names serve each case, so each target also overwrites the one before it.
    for (const Case& c : cases) {
        const QString source = dir.file(QStringLiteral("source"));
        const QString target = dir.file(QStringLiteral("target"));
        writeFile(source, c.data);
        ASSERT_EQ(LzssCompressFile(source, target), 0) << c.what;
        const QByteArray packed = readFile(target);
        // Compressing through files and in memory has to give the same bytes. Decoding is checked
        // separately, since two equal streams could both be wrong.
        EXPECT_EQ(packed, lzssCompress(c.data)) << c.what;
        EXPECT_EQ(lzssDecompress(packed), c.data) << c.what << ", " << c.data.size() << " bytes";
    }
}

TEST(Lzss, ALongerTargetIsReplacedWhole) {
    DataFolder dir;
    const QString source = dir.file(QStringLiteral("source"));
    const QString target = dir.file(QStringLiteral("target"));
    // The old target is far longer than either result, so any part of it left behind would show in
    // the comparison.
    writeFile(target, randomBytes(50000, 5));
    for (const QByteArray& data : {QByteArray("short"), QByteArray()}) {
        writeFile(source, data);
        ASSERT_EQ(LzssCompressFile(source, target), 0);
        EXPECT_EQ(readFile(target), lzssCompress(data));
    }
}

TEST(Lzss, TheStreamIsTheArchiveFormat) {
    // One byte: a flag byte with bit 0 set, then the byte.
    EXPECT_EQ(lzssCompress("A"), QByteArray("\x01"
                                            "A",
                                            2));
    // Blanks match the blanks the ring starts with: references only.
    const QByteArray blanks = lzssCompress(QByteArray(36, ' '));
    // 36 blanks are two matches of the full 18 bytes: one flag byte and two references of two
    // bytes make 5.
    ASSERT_EQ(blanks.size(), 5);
    EXPECT_EQ(quint8(blanks[0]), 0x00);
    // The low four bits hold the length less 3, so a full match of 18 is stored as 15.
    EXPECT_EQ(quint8(blanks[2]) & 0x0f, kLzssLookAhead - 3);
    EXPECT_EQ(quint8(blanks[4]) & 0x0f, kLzssLookAhead - 3);
    // 4096 blanks need 228 references and 29 flag bytes, 485 bytes in all, well under the limit of
    // 682. Shorter matches would go over it.
    EXPECT_LT(lzssCompress(QByteArray(4096, ' ')).size(), 4096 / 6);
}

// Archives are reproducible: the same pages give the same bytes. Every item
// is the longest match there is, and among equal lengths the nearest.
TEST(Lzss, TheSameInputGivesTheSameStream) {
    // Three literals, then six bytes from ring position 4078 (0xfee).
    EXPECT_EQ(lzssCompress("abcabcabc").toHex(' '), "07 61 62 63 ee f3");
    // The third "xyz" matches both earlier ones equally: the nearer one, at
    // 4082 (0xff2), is taken.
    EXPECT_EQ(lzssCompress("xyzAxyzBxyzC").toHex(' '), "af 78 79 7a 41 ee f0 42 f2 f0 43");
    // A longer text that wraps the ring twice: its size is that of the
    // longest matches throughout, its digest taken once.
    QByteArray text;
    std::mt19937 gen(11);
    while (text.size() < 3 * kLzssRing) {
        // The two numbers are drawn in separate statements because the order of calls inside one
        // expression is not fixed, and another order would give another text and digest.
        const int number = int(gen() % 5000);
        const int blanks = int(gen() % 30);
        text += QByteArray::number(number) + " ООО «Ромашка» " + QByteArray(blanks, ' ');
    }
    const QByteArray packed = lzssCompress(text);
    EXPECT_EQ(lzssDecompress(packed), text);
    // Decoding alone would accept any valid stream. The size and the digest also pin down which
    // matches were chosen, so a different search order shows up here.
    EXPECT_EQ(packed.size(), 2006);
    EXPECT_EQ(QCryptographicHash::hash(packed, QCryptographicHash::Sha1).toHex().toStdString(),
              "0189abfd247ab362825b58a45a3b1dcad654119c");
}

// Checks every item of `packed` against all the places the decoder could
// copy from: a reference is the longest match within reach, the nearest of
// equals, and a literal stands only where no match of 3 bytes exists.
void expectLongestNearestMatches(const QByteArray& data, const QByteArray& packed) {
    // The first data byte goes to ring position 4078, and `seen` puts it at the same index. An
    // index into `seen` modulo the ring size is therefore its ring position.
    constexpr int start = kLzssRing - kLzssLookAhead;
    // The same number in another role: the farthest a reference may go back. The remaining 18
    // places of the ring belong to the look-ahead.
    constexpr int reach = kLzssRing - kLzssLookAhead;
    const QByteArray seen = QByteArray(start, ' ') + data;  // what the ring has held
    // Counts the equal bytes from two places on. The earlier run may reach into the later one, as
    // it does in the decoder's copy, and the limit keeps the later one inside the data.
    auto common = [&](qsizetype a, qsizetype b, int limit) {
        int n = 0;
        while (n < limit && seen[a + n] == seen[b + n]) ++n;
        return n;
    };
    qsizetype at = start;
    qsizetype in = 0;
    int items = 0;
    while (in < packed.size()) {
        const quint8 flags = quint8(packed[in++]);
        // The last flag byte may stand for fewer than eight items, so the end of the stream is
        // checked for each item as well.
        for (int k = 0; k < 8 && in < packed.size(); ++k, ++items) {
            // Near the end of the data a match cannot be longer than what is left.
            const int limit = int(std::min<qsizetype>(kLzssLookAhead, seen.size() - at));
            int best = 0;
            qsizetype nearest = 0;
            // The search goes from the nearest place outwards and replaces the best only by a
            // longer match, so the nearest of equal matches is the one kept.
            for (qsizetype from = at - 1; from >= std::max<qsizetype>(0, at - reach); --from) {
                const int n = common(from, at, limit);
                if (n > best) best = n, nearest = from;
            }
            if (flags & (1 << k)) {
                // A literal costs one byte and a reference two, so a match of up to two bytes is
                // left as literals.
                ASSERT_LE(best, kLzssThreshold) << "a literal where a match was, item " << items;
                ++in;
                ++at;
            } else {
                const int position = quint8(packed[in]) | (quint8(packed[in + 1]) & 0xf0) << 4;
                const int length = (quint8(packed[in + 1]) & 0x0f) + kLzssThreshold + 1;
                in += 2;
                ASSERT_EQ(length, best) << "item " << items;
                // The index becomes a ring position by the remainder: index 4078 stays 4078, and
                // 4096 is position 0 again.
                ASSERT_EQ(position, int(nearest % kLzssRing)) << "item " << items;
                at += length;
            }
        }
    }
    // The items together must cover the data exactly, with nothing left over at the end.
    EXPECT_EQ(at, seen.size());
}

TEST(Lzss, EveryItemIsTheLongestNearestMatch) {
    QByteArray text;
    std::mt19937 gen(5);
    while (text.size() < 9000) {
        const int number = int(gen() % 300);
        text += "Оплата " + QByteArray::number(number) + QByteArray(int(gen() % 25), ' ');
    }
    QByteArray fewSymbols = randomBytes(9000, 2);
    // With three symbols there are matches almost everywhere, many of equal length, which puts the
    // choice of the nearest to the test.
    for (char& c : fewSymbols) c = "ab "[quint8(c) % 3];
    // A pattern found again just at the edge of reach, and just past it.
    QByteArray pattern;
    // These bytes run from 0x80 to 0x91 and do not occur among the letters of the filler, so the
    // second pattern can match nothing but the first.
    for (int i = 0; i < kLzssLookAhead; ++i) pattern += char(0x80 + i);
    QByteArray filler = randomBytes(kLzssRing, 6);
    for (char& c : filler) c = char('a' + quint8(c) % 26);
    // 4096 - 18 - 18 = 4060 filler bytes after the 18 of the pattern put the two patterns 4078
    // apart, exactly the reach. One more filler byte makes it 4079, and the second pattern must be
    // written as literals.
    const int edge = kLzssRing - kLzssLookAhead - kLzssLookAhead;
    for (const QByteArray& data :
         {text, fewSymbols, randomBytes(5000, 8), QByteArray(30, ' ') + QByteArray(4100, 'z'),
          pattern + filler.left(edge) + pattern, pattern + filler.left(edge + 1) + pattern})
        expectLongestNearestMatches(data, lzssCompress(data));
}

TEST(Lzss, MissingFilesFail) {
    DataFolder dir;
    // A source that cannot be read and a target in a folder that does not exist both give -1.
    EXPECT_EQ(LzssCompressFile(dir.file(QStringLiteral("none")), dir.file(QStringLiteral("t"))),
              -1);
    writeFile(dir.file(QStringLiteral("s")), "abc");
    EXPECT_EQ(
        LzssCompressFile(dir.file(QStringLiteral("s")), dir.file(QStringLiteral("no/such/t"))), -1);
    // A missing file has size -1, which keeps it apart from an empty one.
    EXPECT_EQ(ArchiveFileSize(dir.file(QStringLiteral("none"))), -1);
    EXPECT_EQ(ArchiveFileSize(dir.file(QStringLiteral("s"))), 3);
}

// An archive folder of its own and ten page files.
class ArchiveTest : public ::testing::Test {
protected:
    // The archive code finds its folder through the ini file, so the path and the entry must be in
    // place before an archive is started. The folder name ends in a slash because file names are
    // appended to it directly.
    void SetUp() override {
        LayoutIniPath = data_.file(QStringLiteral("vesk.ini"));
        archiveFolder_ = data_.file(QStringLiteral("archive")) + QLatin1Char('/');
        putIni(u"Environment", u"DataArchiv", archiveFolder_, LayoutIniPath);
        for (int n = 1; n <= 10; ++n) {
            const QString path = data_.file(QStringLiteral("p%1.vpg").arg(n));
            // A fatal failure in SetUp makes the framework skip the test body, so no test runs
            // with fewer than ten pages.
            ASSERT_TRUE(pages::writePageFile(sheet(n), path));
            pages_.append(path);
        }
    }
    // The three tables and the ini path are globals shared by the tests, and some tests leave a
    // table open. Closing them here, which happens after a failed assertion too, comes before
    // data_ is destroyed along with the fixture.
    void TearDown() override {
        MainArchivFile.close();
        SubArchivFile.close();
        PageArchivFile.close();
        LayoutIniPath.clear();
    }

    // The archive list's records as (report, archive, pages).
    QList<std::tuple<int, int, int>> listed() {
        // The table opens whatever file its name variable holds, so that is set first. A list that
        // cannot be opened gives an empty result, the same as a list without records; tests for
        // "nothing left" rely on that.
        QList<std::tuple<int, int, int>> out;
        ArchiveListFileName = archiveFolder_ + QStringLiteral("ArchRptS.ARF");
        if (SubArchivFile.open() != 0) return out;
        // File order gives the records in the order in which they are stored, and next returns 0
        // as long as there is one.
        SubArchivFile.setFileOrder();
        while (SubArchivFile.next() == 0)
            out.append(
                {SubArchivFile->CODEPROC, SubArchivFile->NUMBERARCHIV, SubArchivFile->NUMBERPAGE});
        SubArchivFile.close();
        return out;
    }
    // The stored pages of an archive's page file.
    QList<QByteArray> storedPages(const QString& pageFile) {
        // Gives the images as they are stored, so those of a compressed archive still have to be
        // decoded. A missing file gives an empty list.
        QList<QByteArray> out;
        ArchivePageFileName = pageFile;
        if (PageArchivFile.open() != 0) return out;
        // Reading by this key puts the pages into page order, which lets callers compare them with
        // pages_ by index.
        PageArchivFile.setKey(PageArchivFile.key(QStringLiteral("ARP:KEYPAGE")));
        while (PageArchivFile.next() == 0) out.append(PageArchivFile->IMAGE);
        PageArchivFile.close();
        return out;
    }
    QString pageFile(int report, int archive) const {
        // Both numbers are padded to eight digits: report 1, archive 2 is 00000001/00000002.ARF.
        return archiveFolder_ + QStringLiteral("%1/%2.ARF")
                                    .arg(report, 8, 10, QLatin1Char('0'))
                                    .arg(archive, 8, 10, QLatin1Char('0'));
    }

    DataFolder data_;
    QString archiveFolder_;
    QStringList pages_;
};

// Runs one archive job on a thread of its own and returns what identifies that thread. The -1 put
// into the result beforehand marks a job still running, since the job itself ends with 0 or 1. The
// caller's variable must outlive the thread.
int archiveOnThread(const QStringList& pages, quint8 mode, quint8 ask, const QString& description,
                    int* result) {
    *result = -1;
    // The arguments are captured by value, so the caller's lists may go away while the thread is
    // still running. For the result it is the pointer that is copied.
    return runOnNewThread([=] {
        *result = ArchiveReport(pages, 0, mode, ask, QStringLiteral("Реестр"), description);
    });
}

TEST_F(ArchiveTest, PagesAreStoredAndTheSecondArchiveGetsTheNextNumber) {
    int result = -1;
    // Mode 2 stores the pages compressed and mode 1 stores them as they are, as the PACK fields at
    // the end confirm. The ask argument of 0 means no dialog.
    archiveOnThread(pages_, 2, 0, QStringLiteral("Первый"), &result);
    ASSERT_TRUE(runUntil([&] { return result != -1; }, 20000));
    EXPECT_EQ(result, 1);
    archiveOnThread(pages_.mid(0, 2), 1, 0, QStringLiteral("Второй"), &result);
    ASSERT_TRUE(runUntil([&] { return result != -1; }, 20000));
    EXPECT_EQ(result, 1);
    // Both archives carry the same report name and so share report number 1; the archive number is
    // what goes up.
    EXPECT_EQ(listed(), (QList<std::tuple<int, int, int>>{{1, 1, 10}, {1, 2, 2}}));

    // The first is compressed, the second as it is; both give back the pages.
    const QList<QByteArray> packed = storedPages(pageFile(1, 1));
    ASSERT_EQ(packed.size(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lzssDecompress(packed[i]), readFile(pages_[i])) << i;
    const QList<QByteArray> plain = storedPages(pageFile(1, 2));
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[1], readFile(pages_[1]));

    ArchiveListFileName = archiveFolder_ + QStringLiteral("ArchRptS.ARF");
    ASSERT_EQ(SubArchivFile.open(), 0);
    SubArchivFile.setFileOrder();
    ASSERT_EQ(SubArchivFile.next(), 0);
    EXPECT_EQ(SubArchivFile->PACK, 1);
    EXPECT_EQ(SubArchivFile->INFO, QStringLiteral("Первый"));
    // For compressed pages the ratio lies strictly between 0 and 100, and 0 marks an archive that
    // was not compressed.
    EXPECT_GT(SubArchivFile->COEFFPACK, 0);
    EXPECT_LT(SubArchivFile->COEFFPACK, 100);
    ASSERT_EQ(SubArchivFile.next(), 0);
    EXPECT_EQ(SubArchivFile->PACK, 0);
    EXPECT_EQ(SubArchivFile->COEFFPACK, 0);
}

// The list record tells the printer the user chose, here a file.
TEST_F(ArchiveTest, TheRecordKeepsThePrinterSetupTheUserChose) {
    const QString pdf = data_.file(QStringLiteral("out.pdf"));
    // The printer is reached through a global function, so the file name has to be set before the
    // archive job reads it.
    reportPrinter().setOutputFileName(pdf);
    int result = -1;
    archiveOnThread(pages_.mid(0, 1), 1, 0, QStringLiteral("В файл"), &result);
    ASSERT_TRUE(runUntil([&] { return result != -1; }, 20000));
    // The name is cleared again because the printer is not part of the fixture and its setting
    // would reach later tests.
    reportPrinter().setOutputFileName(QString());
    EXPECT_EQ(result, 1);
    ArchiveListFileName = archiveFolder_ + QStringLiteral("ArchRptS.ARF");
    ASSERT_EQ(SubArchivFile.open(), 0);
    SubArchivFile.setFileOrder();
    ASSERT_EQ(SubArchivFile.next(), 0);
    EXPECT_EQ(SubArchivFile->PRINTTOFILE, 1);
    EXPECT_EQ(SubArchivFile->PRINTTONAME.trimmed(), pdf);
    SubArchivFile.close();
}

// Cancelled or broken off on page 3 of 10: no record and no page file.
TEST_F(ArchiveTest, AnArchiveLeftUnfinishedLeavesNothing) {
    // The first pass removes a healthy archive after two pages, as a cancel does; the second fails
    // on page 3. The second also compresses, so both ways of storing are covered.
    for (bool brokenOff : {false, true}) {
        ReportArchive::Setup setup;
        setup.pages = pages_;
        setup.name = QStringLiteral("Реестр");
        setup.compress = brokenOff;
        // Pages are counted from 1 but the list from 0, so index 2 is page 3.
        if (brokenOff) setup.pages[2] = data_.file(QStringLiteral("gone.vpg"));
        Answers answers;
        ReportArchive archive(setup);
        ASSERT_TRUE(archive.open());
        // The page file exists as soon as the archive is open, so its absence at the end proves
        // that it was removed.
        EXPECT_TRUE(QFileInfo::exists(storage::hostPath(archive.pageFileName())));
        EXPECT_TRUE(archive.storePage(1));
        EXPECT_TRUE(archive.storePage(2));
        if (brokenOff) {
            // The answer must be waiting before the call, because the message comes up while
            // storePage is running.
            answers.push(Button::OK);
            EXPECT_FALSE(archive.storePage(3));
            EXPECT_EQ(answers.lastShown().number, 30);
        }
        // Both passes go through the same cleanup, so a failed page does not remove the archive by
        // itself; the caller has to.
        archive.remove();
        archive.release();
        EXPECT_TRUE(listed().isEmpty()) << brokenOff;
        EXPECT_FALSE(QFileInfo::exists(storage::hostPath(archive.pageFileName()))) << brokenOff;
        // The folder was made for this archive alone and has to go with it.
        EXPECT_FALSE(QFileInfo::exists(storage::hostPath(archive.reportFolder()))) << brokenOff;
    }
}

// A station killed after 3 of 10 pages: its record counts the pages its
// page file holds, and no other file of it is left.
TEST_F(ArchiveTest, AnArchiveKilledMidwayClaimsNoMorePagesThanItHolds) {
    {
        Station there(data_.path());
        ASSERT_TRUE(there.started());
        // The second argument is the number of pages to store; the whole list of ten is passed
        // along, so the station stops partway on purpose.
        ASSERT_EQ(there.run(QStringLiteral("archive-part"),
                            QStringList{LayoutIniPath, QStringLiteral("3")} + pages_),
                  0);
        // Killing the process gives it no chance to tidy up, so what is on the disk is what it had
        // written by then.
        there.kill();
    }
    // The record says 3, not the 10 pages planned. It has to be brought up to date with the pages
    // as they are stored, because nothing can correct it afterwards.
    EXPECT_EQ(listed(), (QList<std::tuple<int, int, int>>{{1, 1, 3}}));
    const QList<QByteArray> stored = storedPages(pageFile(1, 1));
    ASSERT_EQ(stored.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lzssDecompress(stored[i]), readFile(pages_[i])) << i;
    // Any second table file in the report's folder would be left over from the interrupted work.
    const QStringList left = QDir(archiveFolder_ + QStringLiteral("00000001"))
                                 .entryList({QStringLiteral("*.ARF")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("00000001.ARF")});
}

// Pages are compressed in memory: a program killed meanwhile leaves no
// temporary file, and none is needed (here the temporary folder is a file,
// so nothing can be made in it).
TEST_F(ArchiveTest, CompressedPagesNeedNoTemporaryFile) {
    writeFile(data_.file(QStringLiteral("not a folder")), "x");
    const TemporaryFolderAt tmp(data_.file(QStringLiteral("not a folder")));
    Answers none;  // a message fails the test
    int result = -1;
    archiveOnThread(pages_.mid(0, 2), 2, 0, QStringLiteral("Сжатый"), &result);
    ASSERT_TRUE(runUntil([&] { return result != -1; }, 20000));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(listed(), (QList<std::tuple<int, int, int>>{{1, 1, 2}}));
    const QList<QByteArray> stored = storedPages(pageFile(1, 1));
    ASSERT_EQ(stored.size(), 2);
    // The second page is checked because it shows that compression in memory also works when
    // repeated.
    EXPECT_EQ(lzssDecompress(stored[1]), readFile(pages_[1]));
}

TEST_F(ArchiveTest, TheProgressWindowCancelsAndAPageErrorRemovesTheArchive) {
    {
        // Started by hand, so that the test takes the window's ticks one by one.
        int result = -1;
        // The thread gets a copy of its own, so it does not reach into the fixture; the result is
        // captured by reference and is read after the thread has moved on.
        const QStringList pages = pages_;
        const int thread = start(
            [&result, pages] {
                result = ArchiveReport(pages, 0, 1, 0, QStringLiteral("Реестр"),
                                       QStringLiteral("Отмена"));
            },
            25000);
        // The window is looked up straight after the start, which works because the thread has
        // already run as far as opening it.
        Window* w = findWindow(QStringLiteral("Archive:Progress"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QStringLiteral("Архивация отчета"));
        EXPECT_EQ(w->text(QStringLiteral("pageLine")),
                  QStringLiteral("Архивируется страница 1 из 10"));
        EXPECT_EQ(w->text(QStringLiteral("percentLine")), QStringLiteral("Выполнено 0%"));
        while (!w->text(QStringLiteral("pageLine")).contains(QStringLiteral("страница 3 из"))) {
            // Waiting for events lets the timer ticks come in without spinning, and running the
            // ready threads then lets the archive act on them. Both are needed for progress. Going
            // one step at a time stops the loop at page 3, with work still to do.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            runReadyThreads();
        }
        // Page 3 of 10 shows 3 * 100 / 10 = 30 percent, while the window opens with 0.
        EXPECT_EQ(w->text(QStringLiteral("percentLine")), QStringLiteral("Выполнено 30%"));
        // The file must exist at this point, or the check for its removal below would prove
        // nothing.
        EXPECT_TRUE(QFileInfo::exists(pageFile(1, 1)));
        // The cancel is posted to the window as an event, so it takes effect when the thread next
        // runs; that is why the test then waits for the thread to end.
        w->post(Event::Accepted, QStringLiteral("cancel"));
        ASSERT_TRUE(runUntil([&] { return !threadAlive(thread); }));
        // A cancelled archive returns 0, the same as one broken off by an error.
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pageFile(1, 1)));
        EXPECT_FALSE(QFileInfo::exists(archiveFolder_ + QStringLiteral("00000001")));
    }
    {
        QStringList broken = pages_;
        broken[2] = data_.file(QStringLiteral("gone.vpg"));
        Answers answers;
        // Queued before the thread starts, because the missing third page raises its message while
        // the job is running.
        answers.push(Button::OK);
        int result = -1;
        archiveOnThread(broken, 1, 0, QStringLiteral("Ошибка"), &result);
        ASSERT_TRUE(runUntil([&] { return result != -1; }));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(answers.lastShown().number, 30);
        // The message has to name the file that could not be read, not just say that something
        // failed.
        EXPECT_TRUE(answers.lastShown().text.contains(QStringLiteral("gone.vpg")));
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pageFile(1, 2)));
    }
}

TEST_F(ArchiveTest, TheDialogAsksForTheDescriptionAndOffersCompressionOnlyInMode2) {
    // Mode 2 goes first and is carried through, then mode 1 is cancelled, so the list must end up
    // with a single record.
    for (quint8 mode : {quint8(2), quint8(1)}) {
        int result = -1;
        const int thread = archiveOnThread(pages_.mid(0, 1), mode, 1, QString(), &result);
        Window* w = findWindow(QStringLiteral("Archive:Ask"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QStringLiteral("Архивация отчета"));
        // In mode 2 compression is offered and ticked beforehand; in mode 1 the box is both
        // disabled and clear.
        EXPECT_EQ(w->enabled(QStringLiteral("compress")), mode == 2);
        EXPECT_EQ(w->checked(QStringLiteral("compress")), mode == 2);
        if (mode == 1) {
            press(QStringLiteral("cancel"));
            // No waiting here: the thread has finished by the time the press returns.
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(threadAlive(thread));
            continue;
        }
        // The job was started with an empty description, so the text found in the record later can
        // only come from this field.
        type(QStringLiteral("description"), QStringLiteral("Реестр за декабрь"));
        press(QStringLiteral("run"));
        ASSERT_TRUE(runUntil([&] { return result != -1; }));
        EXPECT_EQ(result, 1);
    }
    ArchiveListFileName = archiveFolder_ + QStringLiteral("ArchRptS.ARF");
    ASSERT_EQ(SubArchivFile.open(), 0);
    SubArchivFile.setFileOrder();
    ASSERT_EQ(SubArchivFile.next(), 0);
    EXPECT_EQ(SubArchivFile->INFO, QStringLiteral("Реестр за декабрь"));
    EXPECT_EQ(SubArchivFile->PACK, 1);
    // The cancelled second dialog must not have added a record.
    EXPECT_NE(SubArchivFile.next(), 0);
}

TEST_F(ArchiveTest, ABadArchiveFolderIsAMessageAndNoArchive) {
    // A plain file stands where the folder should be, so nothing can be created below it.
    writeFile(data_.file(QStringLiteral("plain")), "not a folder");
    // Replaces the entry that SetUp made, and so has to come before the job starts.
    putIni(u"Environment", u"DataArchiv", data_.file(QStringLiteral("plain")) + QStringLiteral("/"),
           LayoutIniPath);
    Answers answers;
    answers.push(Button::OK);
    int result = -1;
    archiveOnThread(pages_, 1, 0, QStringLiteral("Куда"), &result);
    // The result is there at once, because the message is answered from the queue and the job ends
    // before its first wait.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answers.lastShown().number, 30);
    // No pages: nothing at all.
    EXPECT_EQ(ArchiveReport({}, 0, 2, 1, QStringLiteral("Реестр"), QString()), 0);
}

}  // namespace
}  // namespace vesk::test
