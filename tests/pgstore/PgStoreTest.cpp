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
    ASSERT_TRUE(store->begin("day", {"a.tmall.com", "b.tmall.com"}, BatchStart::Continue));
    for (const CollectionRun& run : std::vector{SampleRun("a.tmall.com", RunEnd::Incomplete, 25), SampleRun("b.tmall.com", RunEnd::Failed, 0)}) {
        const auto id = store->record("day", run, ShopOutcome::Incomplete);
        ASSERT_TRUE(id) << store->lastError();
        const auto back = store->loadRun(run.shopHost, *id);
        ASSERT_TRUE(back) << store->lastError();
        ExpectSameRun(*back, run);
    }
    EXPECT_FALSE(store->loadRun("a.tmall.com", 2));
    EXPECT_NE(store->lastError().find("run 2 of a.tmall.com"), std::string::npos) << store->lastError();
}

TEST_F(PgStoreTest, RunningAShardAgainChangesNoRowCount)
{
    const std::vector<std::string> hosts = {"a.tmall.com", "b.tmall.com", "c.tmall.com"};
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->begin("day", hosts, BatchStart::Continue));
    const auto a = store->record("day", SampleRun("a.tmall.com", RunEnd::Complete, 3), ShopOutcome::Complete);
    ASSERT_TRUE(a);
    ASSERT_TRUE(store->markDelivered("day", "a.tmall.com"));
    ASSERT_TRUE(store->record("day", SampleRun("b.tmall.com", RunEnd::Failed, 0), ShopOutcome::Blocked));
    const long long before = rows();
    // The retried task: the same list, and a late second attempt at a recorded shop.
    store = open();
    const auto states = store->begin("day", hosts, BatchStart::Continue);
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 3u);
    EXPECT_EQ((*states)[0].stage, ShopStage::Delivered);
    EXPECT_EQ((*states)[0].outcome, ShopOutcome::Complete);
    EXPECT_EQ((*states)[0].run, *a);
    EXPECT_EQ((*states)[1].stage, ShopStage::Recorded);
    EXPECT_EQ((*states)[1].outcome, ShopOutcome::Blocked);
    EXPECT_EQ((*states)[2].stage, ShopStage::Pending);
    EXPECT_EQ(store->record("day", SampleRun("a.tmall.com", RunEnd::Complete, 3), ShopOutcome::Complete), a);
    EXPECT_EQ(rows(), before);
}

TEST_F(PgStoreTest, RetryFailedAndFreshTouchOnlyTheirShops)
{
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->begin("day", {"a.tmall.com", "b.tmall.com", "other.tmall.com"}, BatchStart::Continue));
    ASSERT_TRUE(store->record("day", SampleRun("a.tmall.com", RunEnd::Complete, 1), ShopOutcome::Complete));
    ASSERT_TRUE(store->record("day", SampleRun("b.tmall.com", RunEnd::Incomplete, 1), ShopOutcome::Incomplete));
    ASSERT_TRUE(store->record("day", SampleRun("other.tmall.com", RunEnd::Failed, 0), ShopOutcome::Failed));
    auto states = store->begin("day", {"a.tmall.com", "b.tmall.com"}, BatchStart::RetryFailed);
    ASSERT_TRUE(states);
    EXPECT_EQ((*states)[0].stage, ShopStage::Recorded);
    EXPECT_EQ((*states)[1].stage, ShopStage::Pending);
    states = store->begin("day", {"a.tmall.com"}, BatchStart::Fresh);
    EXPECT_EQ((*states)[0].stage, ShopStage::Pending);
    // Another shard's shop stays as it was; the history keeps every run.
    states = store->begin("day", {"other.tmall.com"}, BatchStart::Continue);
    EXPECT_EQ((*states)[0].outcome, ShopOutcome::Failed);
    EXPECT_EQ(count("run"), 3);
}

TEST_F(PgStoreTest, ShardsStartingAtOnceAgreeOnTheSchema)
{
    std::atomic<int> opened{0};
    std::vector<std::thread> shards;
    for (int shard = 0; shard < 4; ++shard) {
        shards.emplace_back([&] {
            std::string error;
            if (PgStore::Open(uri_, "9.9", error))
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
    std::string error;
    EXPECT_FALSE(PgStore::Open(uri_, "9.9", error));
    EXPECT_NE(error.find("later Korvel"), std::string::npos) << error;
    // Nothing listens there; the password is not repeated.
    EXPECT_FALSE(PgStore::Open("postgresql://korvel:s3cret@127.0.0.1:1/korvel", "9.9", error));
    EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
}

}  // namespace
}  // namespace korvel::pg
