// Two stations entering documents into one data folder at once: the
// station helper enters its documents beside the test.

#include <gtest/gtest.h>

#include <set>

#include "browse/form_rules.h"
#include "data/globals.h"
#include "data/tables.h"
#include "directories/directories.h"
#include "documents/documents_procedures.h"
#include "documents/update_treb.h"
#include "documents/update_vesk.h"
#include "documents_fixture.h"
#include "platform/fiber/scheduler.h"
#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "support/driver.h"
#include "support/station.h"

namespace vesk {
namespace {

using namespace test;

constexpr int kDocumentsEach = 25;

// Another station may take the number first, three times running: then
// the station tries again, as a user answers "Retry".
class RetryNumbering : public Answerer {
public:
    RetryNumbering() : previous_(answerer()) { setAnswerer(this); }
    ~RetryNumbering() override { setAnswerer(previous_); }
    Answer answer(const Question& q) override {
        Answer a;
        if (q.number == 25) {
            a.button = Button::Retry;
            return a;
        }
        unexpected << q.text;
        a.button = q.defaultButton ? q.defaultButton : Button::OK;
        return a;
    }
    QStringList unexpected;

private:
    Answerer* previous_;
};

// Enters `count` documents through the form, each saved with OK.
int enterDocuments(bool requests, int count) {
    int completed = 0;
    for (int i = 0; i < count; ++i) {
        Outcome outcome = Outcome::None;
        runOnNewThread([&] {
            if (requests)
                VESK_TREB.clear();
            else
                VESK_PORUCH.clear();
            RequestedAction.get() = Request::Insert;
            if (requests)
                UpdateTreb();
            else
                UpdateVesk();
            outcome = ActionOutcome.get();
        });
        press(QStringLiteral("ok"));
        runUntil([&] { return outcome != Outcome::None; });
        if (outcome == Outcome::Completed) ++completed;
    }
    return completed;
}

class TwoStationsTest : public DocumentsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoStationsTest, NoNumberIsTakenTwice) {
    const bool requests = GetParam();
    Station station(data_.path());
    station.answerRetry();  // numbering that fails is tried again
    station.start(QStringLiteral("enter-documents"),
                  {requests ? QStringLiteral("TREB") : QStringLiteral("VESK"),
                   QString::number(kDocumentsEach)});
    ASSERT_TRUE(station.waitUntilSaid(QStringLiteral("ready")));

    RetryNumbering retry;
    const int here = enterDocuments(requests, kDocumentsEach);
    EXPECT_EQ(station.finish(), kDocumentsEach) << station.said().join(u'\n').toStdString();
    for (const QString& q : station.asked()) EXPECT_TRUE(q.startsWith("25|")) << q.toStdString();
    EXPECT_TRUE(retry.unexpected.isEmpty()) << retry.unexpected.join(u'\n').toStdString();
    EXPECT_EQ(here, kDocumentsEach);

    // Every document saved has a number of its own, and none was lost.
    const std::vector<quint32> numbers = requests ? requestNumbers() : orderNumbers();
    ASSERT_EQ(numbers.size(), std::size_t(2 * kDocumentsEach));
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], quint32(i + 1));
}

INSTANTIATE_TEST_SUITE_P(OrdersAndRequests, TwoStationsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Requests" : "Orders"; });

}  // namespace
}  // namespace vesk
