#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "pgstore/Pg.h"
#include "pgstore/PgStore.h"
#include "support/TestEnvironment.h"

namespace korvel::pg {
namespace {

using batch::BatchStart;
using batch::ShopOutcome;
using batch::ShopStage;

constexpr const char* Tables[] = {"shop", "run", "lost_page", "run_items", "product", "state", "repeat_row",
                                   "batch", "batch_shop"};

class PgStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* admin = std::getenv("KORVEL_TEST_PG_URI");
        if (admin == nullptr || *admin == '\0') {
            if (test::ServersRequired())
                FAIL() << "KORVEL_TEST_PG_URI is not set";
            GTEST_SKIP() << "no PostgreSQL: KORVEL_TEST_PG_URI is not set (scripts/test starts one)";
        }
        admin_ = admin;
        static std::atomic<int> counter{0};
        database_ = "korvel_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        Connection(admin_, 10).exec(("CREATE DATABASE " + database_).c_str());
        uri_ = admin_.substr(0, admin_.rfind('/') + 1) + database_;
    }
    void TearDown() override
    {
        if (!database_.empty())
            Connection(admin_, 10).exec(("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)").c_str());
    }

    std::unique_ptr<PgStore> open()
    {
        std::string error;
        auto store = PgStore::Open(uri_, "9.9", error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    long long count(const char* table)
    {
        return Connection(uri_, 10).exec((std::string("SELECT count(*) FROM ") + table).c_str()).integer(0, 0);
    }
    long long rows()
    {
        long long total = 0;
        for (const char* table : Tables)
            total += count(table);
        return total;
    }

    std::string admin_, database_, uri_;
};

CollectionRun SampleRun(const std::string& host, RunEnd end, int products)
{
    CollectionRun run;
    run.shopHost = host;
    run.family = ShopFamily::Tmall;
    run.started = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'765'000'000'123));
    run.ended = run.started + std::chrono::seconds(42);
    run.end = end;
    run.pageCount = 3;
    run.pagesCollected = end == RunEnd::Complete ? 3 : 2;
    if (end == RunEnd::Incomplete)
        run.lostPages.push_back({2, "\xB3\xAC\xCA\xB1"});
    if (end == RunEnd::Failed)
        run.failureCause = "HTTP 403";
    for (int i = 1; i <= products; ++i) {
        // GBK bytes, COPY's own specials and empty fields survive byte for byte.
        run.products.push_back({std::to_string(1000 + i), "//img/" + std::to_string(i) + ".jpg",
                                "\xB5\xEA\t\\N\n\\x" + std::string(1, '\0') + "&amp;", " 9.90 ", "", "5", "0",
                                1 + i / 10, i});
    }
    return run;
}

void ExpectSameRun(const CollectionRun& got, const CollectionRun& want)
{
    EXPECT_EQ(got.shopHost, want.shopHost);
    EXPECT_EQ(got.family, want.family);
    EXPECT_EQ(got.started, want.started);
    EXPECT_EQ(got.ended, want.ended);
    EXPECT_EQ(got.end, want.end);
    EXPECT_EQ(got.pageCount, want.pageCount);
    EXPECT_EQ(got.pagesCollected, want.pagesCollected);
    EXPECT_EQ(got.failureCause, want.failureCause);
    ASSERT_EQ(got.lostPages.size(), want.lostPages.size());
    for (size_t i = 0; i < got.lostPages.size(); ++i)
        EXPECT_EQ(got.lostPages[i].cause, want.lostPages[i].cause);
    ASSERT_EQ(got.products.size(), want.products.size());
    for (size_t i = 0; i < got.products.size(); ++i) {
        const Product& a = got.products[i];
        const Product& b = want.products[i];
        EXPECT_EQ(std::tie(a.id, a.picture, a.title, a.salePrice, a.marketPrice, a.sold, a.reviews, a.page, a.position),
                  std::tie(b.id, b.picture, b.title, b.salePrice, b.marketPrice, b.sold, b.reviews, b.page, b.position));
    }
}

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
