// A picture or a value from a template costs work in proportion to its size.
// The work is counted as the bytes the formatter allocates (every text it
// builds or copies is allocated): a formatter that rebuilds its text once
// per digit allocates in proportion to the square of the size.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/picture/picture.h"

namespace {
bool counting = false;
size_t allocated = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the allocator: it tells of every allocation through its
// hooks, and replacing malloc beside it would mix two heaps.
// The sanitizer's run time offers the hooks; GCC ships no header for them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*,
                                                                              size_t),
                                                         void (*onRelease)(const volatile void*));

namespace {
void onAllocation(const volatile void*, size_t n) {
    if (counting) allocated += n;
}
void onRelease(const volatile void*) {}
const int hooked = __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease);
}  // namespace
#else
// Every allocation of this program passes through here; only the ones made
// while counting are added up.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

extern "C" void* malloc(size_t n) {
    if (counting) allocated += n;
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t count, size_t n) {
    if (counting) allocated += count * n;
    return __libc_calloc(count, n);
}
extern "C" void* realloc(void* p, size_t n) {
    if (counting) allocated += n;
    return __libc_realloc(p, n);
}
extern "C" void free(void* p) {
    __libc_free(p);
}
#endif

namespace vesk {
namespace {

template <class F>
size_t bytesAllocatedBy(F&& work) {
    allocated = 0;
    counting = true;
    work();
    counting = false;
    return allocated;
}

struct CostCase {
    const char* picture;  // "%1" stands for the size
    const char* value;    // "%1" stands for a run of digits as long as the size
    bool decimal;         // the value is a number, else a text
};

void PrintTo(const CostCase& c, std::ostream* os) {
    *os << c.picture << " with " << c.value;
}

class PictureCost : public ::testing::TestWithParam<CostCase> {};

// Per character of the size, far above what a single pass needs and far
// below what a pass per digit costs at these sizes.
constexpr size_t kBytesPerCharacter = 200;

TEST_P(PictureCost, FormattingAndReadingBackGrowLinearlyWithTheSize) {
    const CostCase& c = GetParam();
    for (int size : {2000, 20000}) {
        const QString picture = QString::fromLatin1(c.picture).arg(size);
        const QString digits = QString(size / 2, u'7');
        const QString valueText = QString::fromLatin1(c.value).arg(digits);
        const Value value =
            c.decimal ? Value(Decimal::parse(valueText).value_or(Decimal())) : Value(valueText);
        const Picture parsed = Picture::parse(picture);
        ASSERT_TRUE(parsed.isValid()) << picture.toStdString();
        QString shown;
        const size_t formatting = bytesAllocatedBy([&] { shown = format(value, parsed); });
        const size_t reading = bytesAllocatedBy([&] { (void)deformat(shown, parsed); });
        const size_t parsing =
            bytesAllocatedBy([&] { (void)Picture::parse(picture + QStringLiteral("B")); });
        ASSERT_GT(formatting, size_t(size)) << "the count sees the formatted text";
        EXPECT_LE(formatting, kBytesPerCharacter * size) << "format, size " << size;
        EXPECT_LE(reading, kBytesPerCharacter * size) << "deformat, size " << size;
        EXPECT_LE(parsing, kBytesPerCharacter * size) << "parse, size " << size;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pictures, PictureCost, ::testing::Values(
    CostCase{"@n0%1_", "5", true},          // zero fill, blank grouping
    CostCase{"@n0%1", "5", true},           // zero fill, no grouping
    CostCase{"@n-0%1.2", "-12.5", true},    // zero fill, comma grouping, decimals
    CostCase{"@n*%1", "5", true},           // asterisk fill
    CostCase{"@n%1", "%1", true},           // digits as many as fit
    CostCase{"@n$-%1_", "-%1", true},       // currency, sign and grouping
    CostCase{"@e%1.%1", "1.5", true},       // scientific
    CostCase{"@s%1", "%1%1%1", false}));    // text, cut to its size
// clang-format on

}  // namespace
}  // namespace vesk
