#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PgTestDatabase.h"

namespace korvel::pg {
namespace {

using batch::BatchStart;
using batch::ShopOutcome;
using batch::ShopStage;

TEST_F(PgStoreTest, RunsReadBackByteForByte)
{
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->beginBatch("day", {"a.tmall.com", "b.tmall.com"}, BatchStart::Continue).ok());
    for (const CollectionRun& run : std::vector{SampleRun("a.tmall.com", RunEnd::Incomplete, 25),
                                                SampleRun("b.tmall.com", RunEnd::Failed, 0)}) {
        const auto id = store->recordInBatch("day", run, ShopOutcome::Incomplete);
        ASSERT_TRUE(id.ok()) << id.error().cause;
        const auto back = store->run(run.shopHost, id.value());
        ASSERT_TRUE(back.ok()) << back.error().cause;
        ExpectSameRun(back.value(), run);
    }
    const auto missing = store->run("a.tmall.com", 2);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().cause.find("run 2 of a.tmall.com"), std::string::npos) << missing.error().cause;
}

TEST_F(PgStoreTest, RunningAShardAgainChangesNoRowCount)
{
    const std::vector<std::string> hosts = {"a.tmall.com", "b.tmall.com", "c.tmall.com"};
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->beginBatch("day", hosts, BatchStart::Continue).ok());
    const auto a =
        store->recordInBatch("day", SampleRun("a.tmall.com", RunEnd::Complete, 3), ShopOutcome::Complete);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(store->markDelivered("day", "a.tmall.com").ok());
    ASSERT_TRUE(
        store->recordInBatch("day", SampleRun("b.tmall.com", RunEnd::Failed, 0), ShopOutcome::Blocked).ok());
    const long long before = rows();
    // The retried task: the same list, and a late second attempt at a recorded shop.
    store = open();
    const auto states = store->beginBatch("day", hosts, BatchStart::Continue);
    ASSERT_TRUE(states.ok());
    ASSERT_EQ(states.value().size(), 3u);
    EXPECT_EQ(states.value()[0].stage, ShopStage::Delivered);
    EXPECT_EQ(states.value()[0].outcome, ShopOutcome::Complete);
    EXPECT_EQ(states.value()[0].run, a.value());
    EXPECT_EQ(states.value()[1].stage, ShopStage::Recorded);
    EXPECT_EQ(states.value()[1].outcome, ShopOutcome::Blocked);
    EXPECT_EQ(states.value()[2].stage, ShopStage::Pending);
    EXPECT_EQ(
        store->recordInBatch("day", SampleRun("a.tmall.com", RunEnd::Complete, 3), ShopOutcome::Complete)
            .value(),
        a.value());
    EXPECT_EQ(rows(), before);
}

TEST_F(PgStoreTest, RetryFailedAndFreshTouchOnlyTheirShops)
{
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(
        store->beginBatch("day", {"a.tmall.com", "b.tmall.com", "other.tmall.com"}, BatchStart::Continue)
            .ok());
    ASSERT_TRUE(
        store->recordInBatch("day", SampleRun("a.tmall.com", RunEnd::Complete, 1), ShopOutcome::Complete)
            .ok());
    ASSERT_TRUE(
        store->recordInBatch("day", SampleRun("b.tmall.com", RunEnd::Incomplete, 1), ShopOutcome::Incomplete)
            .ok());
    ASSERT_TRUE(
        store->recordInBatch("day", SampleRun("other.tmall.com", RunEnd::Failed, 0), ShopOutcome::Failed)
            .ok());
    auto states = store->beginBatch("day", {"a.tmall.com", "b.tmall.com"}, BatchStart::RetryFailed);
    ASSERT_TRUE(states.ok());
    EXPECT_EQ(states.value()[0].stage, ShopStage::Recorded);
    EXPECT_EQ(states.value()[1].stage, ShopStage::Pending);
    states = store->beginBatch("day", {"a.tmall.com"}, BatchStart::Fresh);
    EXPECT_EQ(states.value()[0].stage, ShopStage::Pending);
    // Another shard's shop stays as it was; the history keeps every run.
    states = store->beginBatch("day", {"other.tmall.com"}, BatchStart::Continue);
    EXPECT_EQ(states.value()[0].outcome, ShopOutcome::Failed);
    EXPECT_EQ(count("run"), 3);
}

TEST_F(PgStoreTest, ShardsStartingAtOnceAgreeOnTheSchema)
{
    std::atomic<int> opened{0};
    std::vector<std::thread> shards;
    for (int shard = 0; shard < 4; ++shard) {
        shards.emplace_back([&] {
            if (PgStore::Open(uri_, "9.9").ok())
                ++opened;
        });
    }
    for (std::thread& shard : shards)
        shard.join();
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(count("korvel_schema"), 1);
}

TEST_F(PgStoreTest, RefusesWhatItCannotUse)
{
    ASSERT_TRUE(open());
    Connection(uri_, 10).exec("UPDATE korvel_schema SET version = version + 1");
    const auto newer = PgStore::Open(uri_, "9.9");
    ASSERT_FALSE(newer.ok());
    EXPECT_NE(newer.error().cause.find("later Korvel"), std::string::npos) << newer.error().cause;
    // Nothing listens there; the password is not repeated.
    const auto unreachable = PgStore::Open("postgresql://korvel:s3cret@127.0.0.1:1/korvel", "9.9");
    ASSERT_FALSE(unreachable.ok());
    EXPECT_NE(unreachable.error().cause.find("cannot connect"), std::string::npos)
        << unreachable.error().cause;
    EXPECT_EQ(unreachable.error().cause.find("s3cret"), std::string::npos) << unreachable.error().cause;
}

}  // namespace
}  // namespace korvel::pg
