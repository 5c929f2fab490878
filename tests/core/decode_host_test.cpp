#include "core/host/decode_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

#include "core/browse/picture_budget.h"

namespace lumvex {
namespace {

// A helper that does what each test tells it: answer, crash, hang past the deadline, answer
// nonsense, or never start.
struct FakeHelper : HelperLink {
    enum class Does { Answer, Crash, Hang, Garble, Killed };
    bool startable = true;
    int starts = 0, ends = 0;
    bool running = false;
    bool atLimit = false;
    bool fault = true;
    std::deque<Does> script;  // one step per request; Answer when empty
    std::vector<HostRequest> seen;
    int lastDeadline = 0;
    std::function<void()> during;  // runs while the request is under way
    HostAnswer reply{HostStatus::Bitmap, 4, 3, 8, 6, 4 * 3 * 4, 77};

    bool start() override {
        ++starts;
        running = startable;
        return startable;
    }
    std::optional<std::vector<std::byte>> exchange(const std::vector<std::byte>& request, int deadlineMs) override {
        EXPECT_TRUE(running) << "a request to a helper that is not running";
        lastDeadline = deadlineMs;
        if (during) std::exchange(during, nullptr)();
        seen.push_back(*DecodeRequest(request));
        const Does d = script.empty() ? Does::Answer : script.front();
        if (!script.empty()) script.pop_front();
        switch (d) {
            case Does::Answer: return EncodeAnswer(reply);
            case Does::Crash: running = false; fault = true; return std::nullopt;
            case Does::Killed: running = false; fault = false; return std::nullopt;
            case Does::Hang: return std::nullopt;  // the deadline passed
            case Does::Garble: {
                std::vector<std::byte> b = EncodeAnswer(reply);
                b[12] = std::byte{0xFF};  // width and bytes no longer agree
                return b;
            }
        }
        return std::nullopt;
    }
    void end() override {
        ++ends;
        running = false;
    }
    bool reachedMemoryLimit() override { return atLimit; }
    bool lastEndWasFault() override { return fault; }
    std::vector<bool> takenLent;
    bool takeFails = false;
    uint64_t takeSection(uint64_t section, bool lent) override {
        takenLent.push_back(lent);
        return takeFails ? 0 : section + 1000;
    }
};

HostRequest Req(const std::string& path, HostOp op = HostOp::Engine) { return {op, path, 1, true, {640, 480}}; }

TEST(DecodeHost, RequestsRoundTripAndMalformedOnesAreRejected) {
    const HostRequest r{HostOp::PictureLoader, "C:\\照片\\a.jpg", 3, true, {1920, 1080}};
    const std::optional<HostRequest> back = DecodeRequest(EncodeRequest(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->op, r.op);
    EXPECT_EQ(back->path, r.path);
    EXPECT_EQ(back->quarterTurns, 3);
    EXPECT_TRUE(back->mirror);
    EXPECT_EQ(back->target.width, 1920);
    EXPECT_EQ(back->target.height, 1080);

    std::vector<std::byte> bytes = EncodeRequest(r);
    const std::vector<std::function<void(std::vector<std::byte>&)>> spoil = {
        [](auto& b) { b.pop_back(); },                       // shorter than its length says
        [](auto& b) { b.resize(8); },                        // no header
        [](auto& b) { b[0] = std::byte{0}; },                // not a request
        [](auto& b) { b[8] = std::byte{9}; },                // no such decoder
        [](auto& b) { b[16] = std::byte{2}; },               // mirror neither yes nor no
        [](auto& b) { b[23] = std::byte{0x80}; },            // negative target
        [](auto& b) { b.back() = std::byte{0}; },            // a path with a NUL in it
        [](auto& b) { b.resize(kMaxRequestBytes + 1); },     // too long to be a request
    };
    for (size_t i = 0; i < spoil.size(); ++i) {
        std::vector<std::byte> b = bytes;
        spoil[i](b);
        EXPECT_FALSE(DecodeRequest(b)) << "case " << i;
    }
}

TEST(DecodeHost, SectionsGivenBackTravelWithARequestAndAreCheckedOnArrival) {
    HostRequest r = Req("C:\\a.jpg");
    r.returned = {7, 0x1234567890ull};
    const std::optional<HostRequest> back = DecodeRequest(EncodeRequest(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->returned, r.returned);
    EXPECT_EQ(back->path, r.path);
    // Never more than a request may carry.
    r.returned.assign(kMaxReturnedSections + 5, 3);
    EXPECT_EQ(DecodeRequest(EncodeRequest(r))->returned.size(), kMaxReturnedSections);

    r.returned = {7};
    const std::vector<std::byte> bytes = EncodeRequest(r);
    for (const uint8_t count : {uint8_t{2}, uint8_t{200}}) {  // more names than the message holds
        std::vector<std::byte> b = bytes;
        b[28] = std::byte{count};
        EXPECT_FALSE(DecodeRequest(b)) << int(count);
    }
}

TEST(DecodeHost, AnswersThatDoNotAddUpAreRejected) {
    const HostAnswer good{HostStatus::Bitmap, 6000, 4000, 6000, 4000, 6000ull * 4000 * 4, 5};
    ASSERT_TRUE(DecodeAnswer(EncodeAnswer(good), kMaxMetafileBytes));
    struct Case {
        HostAnswer a;
        bool ok;
    } cases[] = {
        {{HostStatus::Bitmap, 6000, 4000, 6000, 4000, 6000ull * 4000 * 4 - 1, 5}, false},  // bytes short of its pixels
        {{HostStatus::Bitmap, 0, 4000, 6000, 4000, 0, 5}, false},
        {{HostStatus::Bitmap, -6, 4, 6, 4, 96, 5}, false},
        {{HostStatus::Bitmap, 1500, 1000, 6000, 4000, 1500ull * 1000 * 4, 5}, true},  // shrunk on load
        {{HostStatus::Bitmap, 1500, 1000, 0, 4000, 1500ull * 1000 * 4, 5}, false},    // no full size
        {{HostStatus::Bitmap, 2, 2, 2, 2, 16, 0}, false},                               // no memory named
        {{HostStatus::Metafile, 0, 0, 0, 0, 4096, 5}, true},
        {{HostStatus::Metafile, 0, 0, 0, 0, kMaxMetafileBytes + 1, 5}, false},
        {{HostStatus::Metafile, 0, 0, 0, 0, 0, 5}, false},
        {{static_cast<HostStatus>(7), 2, 2, 2, 2, 16, 5}, false},
        // The smaller copy's pixels follow the bitmap's in the same memory.
        {{HostStatus::Bitmap, 6000, 4000, 6000, 4000, (6000ull * 4000 + 1200 * 800) * 4, 5, 1200, 800}, true},
        {{HostStatus::Bitmap, 6000, 4000, 6000, 4000, 6000ull * 4000 * 4, 5, 1200, 800}, false},  // copy's bytes missing
        {{HostStatus::Bitmap, 6, 4, 6, 4, (24 + 7 * 4) * 4, 5, 7, 4}, false},                      // copy not smaller
        {{HostStatus::Bitmap, 6, 4, 6, 4, 24 * 4, 5, 0, 2}, false},                                // half a size
        {{HostStatus::Bitmap, 6, 4, 6, 4, (24 - 2) * 4, 5, -1, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeAnswer(EncodeAnswer(c.a), kMaxMetafileBytes).has_value(), c.ok)
            << int(c.a.status) << " " << c.a.width << "x" << c.a.height << " " << c.a.bytes << " " << c.a.reducedWidth
            << "x" << c.a.reducedHeight;
    // A lent bitmap's section keeps its name for the way back; a metafile's bytes, checked
    // once, are never lent.
    HostAnswer lent = good;
    lent.lent = true;
    const std::optional<HostAnswer> lentBack = DecodeAnswer(EncodeAnswer(lent), kMaxMetafileBytes);
    ASSERT_TRUE(lentBack);
    EXPECT_TRUE(lentBack->lent);
    EXPECT_EQ(lentBack->lentId, 5u);
    EXPECT_FALSE(DecodeAnswer(EncodeAnswer({HostStatus::Metafile, 0, 0, 0, 0, 4096, 5, 0, 0, true}), kMaxMetafileBytes));
    std::vector<std::byte> odd = EncodeAnswer(lent);
    odd[36] = std::byte{2};  // neither lent nor not
    EXPECT_FALSE(DecodeAnswer(odd, kMaxMetafileBytes));
    // Nothing decoded names no memory, whatever else the helper wrote.
    const std::optional<HostAnswer> none =
        DecodeAnswer(EncodeAnswer({HostStatus::Nothing, 5, 5, 5, 5, 100, 9}), kMaxMetafileBytes);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->section, 0u);
}

TEST(DecodeHost, StartsOnceAndServesEveryLaterRequest) {
    FakeHelper helper;
    DecodeHost host(helper, 1234);
    EXPECT_EQ(helper.starts, 0);  // nothing until asked
    host.warmUp();
    for (int i = 0; i < 3; ++i) {
        const DecodeHost::Result r = host.decode(Req("a" + std::to_string(i) + ".jpg"));
        EXPECT_EQ(r.outcome, DecodeHost::Outcome::Answered);
        EXPECT_EQ(r.answer.section, 1077u);  // taken over by the viewer
        EXPECT_EQ(r.answer.fullWidth, 8);
    }
    EXPECT_EQ(helper.starts, 1);
    EXPECT_EQ(helper.lastDeadline, 1234);
    EXPECT_EQ(host.restarts(), 0u);
}

TEST(DecodeHost, LentSectionsGoBackWithTheNextRequestOnlyToTheHelperThatLentThem) {
    FakeHelper helper;
    helper.reply.lent = true;
    helper.reply.lentId = helper.reply.section;
    DecodeHost host(helper);
    const DecodeHost::Result first = host.decode(Req("a.jpg"));
    ASSERT_EQ(first.outcome, DecodeHost::Outcome::Answered);
    EXPECT_TRUE(first.answer.lent);
    EXPECT_EQ(helper.takenLent, std::vector<bool>{true});  // the helper keeps its reference
    EXPECT_TRUE(helper.seen.back().returned.empty());

    host.giveBack(first.generation, 77);
    host.decode(Req("b.jpg"));
    EXPECT_EQ(helper.seen.back().returned, std::vector<uint64_t>{77});
    host.decode(Req("c.jpg"));
    EXPECT_TRUE(helper.seen.back().returned.empty()) << "each goes back once";

    // Names of a helper that has gone mean nothing to its replacement (which may use them).
    helper.script = {FakeHelper::Does::Crash};
    host.decode(Req("hostile.jpg"));
    host.giveBack(first.generation, 77);
    const DecodeHost::Result next = host.decode(Req("d.jpg"));
    EXPECT_TRUE(helper.seen.back().returned.empty());
    EXPECT_NE(next.generation, first.generation);

    // One the viewer could not take goes straight back.
    helper.takeFails = true;
    EXPECT_EQ(host.decode(Req("e.jpg")).answer.status, HostStatus::Nothing);
    helper.takeFails = false;
    host.decode(Req("f.jpg"));
    EXPECT_EQ(helper.seen.back().returned, std::vector<uint64_t>{77});
}

TEST(DecodeHost, DeadHungOrRavingHelperFailsOnlyTheOpenInFlightAndIsReplaced) {
    for (FakeHelper::Does fault : {FakeHelper::Does::Crash, FakeHelper::Does::Hang, FakeHelper::Does::Garble}) {
        FakeHelper helper;
        helper.script = {FakeHelper::Does::Answer, fault};
        DecodeHost host(helper);
        EXPECT_EQ(host.decode(Req("before.jpg")).outcome, DecodeHost::Outcome::Answered);
        EXPECT_EQ(host.decode(Req("hostile.jpg")).outcome, DecodeHost::Outcome::Failed) << int(fault);
        EXPECT_EQ(helper.ends, 1) << "the faulty helper is ended, hung ones included";
        // The request queued behind it (a neighbour's) is served by a fresh helper.
        const DecodeHost::Result next = host.decode(Req("next.jpg"));
        EXPECT_EQ(next.outcome, DecodeHost::Outcome::Answered);
        EXPECT_EQ(helper.starts, 2);
        EXPECT_EQ(host.restarts(), 1u);
        EXPECT_FALSE(host.inProcess());
    }
}

TEST(DecodeHost, AFileThatTookAHelperDownIsNotHandedToTheNextOne) {
    FakeHelper helper;
    helper.script = {FakeHelper::Does::Crash};
    DecodeHost host(helper);
    EXPECT_EQ(host.decode(Req("hostile.webp", HostOp::Engine)).outcome, DecodeHost::Outcome::Failed);
    // The GDI+ and picture-loader steps that follow for the same file fail at once.
    EXPECT_EQ(host.decode(Req("hostile.webp", HostOp::GdiPlus)).outcome, DecodeHost::Outcome::Failed);
    EXPECT_EQ(host.decode(Req("hostile.webp", HostOp::PictureLoader)).outcome, DecodeHost::Outcome::Failed);
    EXPECT_EQ(helper.seen.size(), 1u);
    EXPECT_EQ(helper.starts, 1);  // no helper was started for them
}

TEST(DecodeHost, AHelperKilledFromOutsidePutsNoBlameOnItsFile) {
    FakeHelper helper;
    helper.script = {FakeHelper::Does::Killed};
    DecodeHost host(helper);
    EXPECT_EQ(host.decode(Req("neighbour.jpg")).outcome, DecodeHost::Outcome::Failed);
    EXPECT_EQ(host.restarts(), 1u);
    // Opened again, it goes to the new helper.
    EXPECT_EQ(host.decode(Req("neighbour.jpg")).outcome, DecodeHost::Outcome::Answered);
    EXPECT_EQ(helper.starts, 2);
}

TEST(DecodeHost, NoHelperMeansInProcessSilentlyAndForGood) {
    FakeHelper helper;
    helper.startable = false;
    DecodeHost host(helper);
    host.warmUp();
    EXPECT_TRUE(host.inProcess());
    EXPECT_EQ(host.decode(Req("a.jpg")).outcome, DecodeHost::Outcome::InProcess);
    EXPECT_EQ(host.decode(Req("b.jpg")).outcome, DecodeHost::Outcome::InProcess);
    EXPECT_EQ(helper.starts, 1);  // not tried again per picture
    EXPECT_TRUE(helper.seen.empty());
}

TEST(DecodeHost, AHelperThatReachedItsMemoryLimitIsReplacedAfterItsAnswer) {
    FakeHelper helper;
    helper.atLimit = true;
    helper.reply = HostAnswer{};  // the allocation was refused: nothing decoded
    DecodeHost host(helper);
    const DecodeHost::Result r = host.decode(Req("huge.png"));
    EXPECT_EQ(r.outcome, DecodeHost::Outcome::Answered);
    EXPECT_EQ(r.answer.status, HostStatus::Nothing);
    EXPECT_EQ(helper.ends, 1);
    helper.atLimit = false;
    EXPECT_EQ(host.decode(Req("huge.png")).outcome, DecodeHost::Outcome::Answered);  // not held against the file
    EXPECT_EQ(helper.starts, 2);
}

TEST(DecodeHost, ARequestFromTheThreadThatWaitsForOneFailsInsteadOfWaitingForItself) {
    FakeHelper helper;
    DecodeHost host(helper);
    DecodeHost::Outcome nested = DecodeHost::Outcome::Answered;
    helper.during = [&] { nested = host.decode(Req("other.jpg")).outcome; };
    EXPECT_EQ(host.decode(Req("a.jpg")).outcome, DecodeHost::Outcome::Answered);
    EXPECT_EQ(nested, DecodeHost::Outcome::Failed);
    EXPECT_EQ(host.decode(Req("other.jpg")).outcome, DecodeHost::Outcome::Answered);  // not held against it
}

TEST(DecodeHost, HelperMemoryLimitCoversTheLargestAdmittedPicture) {
    const uint64_t machine = 8ull << 30;
    const uint64_t limit = HelperMemoryLimit(machine);
    EXPECT_GE(limit, PictureLimitFor(machine).maxPixels * 4 * 3);
    EXPECT_LE(limit, machine);
    EXPECT_GT(HelperMemoryLimit(0), 0u);  // unknown memory: the picture limit's own bound
}

}  // namespace
}  // namespace lumvex
