// The store's faults with real files: what cannot be written is named, what is refused stays
// untouched, and a killed or contested writer leaves every run whole or absent.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/DamagedRuns.h"
#include "store/SqliteStore.h"
#include "store/StoreTempDir.h"
#include "store/StoreTestSupport.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

constexpr char Host[] = "shop.taobao.com";
constexpr uid_t Nobody = 65534;

CollectionRun Sized(int count, int variant = 0)
{
    std::vector<Product> products;
    for (int i = 0; i < count; ++i)
        products.push_back(Item(std::to_string(700000 + i), std::to_string(10 + (i + variant) % 50)));
    return ShopRun(std::move(products));
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Sql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

StoreResult<std::int64_t> RecordAt(const std::string& path, const CollectionRun& run)
{
    auto history = OpenStore(path, "3.8");
    return history.ok() ? history.value()->record(run) : history.error();
}

// Every recorded run reads back with as many products as it recorded; the number of runs.
size_t CheckWholeRuns(const std::string& path)
{
    auto history = OpenStore(path, "3.8");
    EXPECT_TRUE(history.ok()) << (history.ok() ? "" : history.error().cause);
    if (!history.ok())
        return 0;
    const auto runs = history.value()->runs(Host);
    EXPECT_TRUE(runs.ok());
    for (const RunSummary& run : runs.value()) {
        const auto products = ProductsOf(*history.value(), Host, run.number);
        EXPECT_TRUE(products.ok());
        EXPECT_EQ(products.value().size(), size_t(run.productCount)) << "run " << run.number;
    }
    return runs.value().size();
}

// Runs `work` in a child process as `uid` (when root); its exit status, or -1 when killed.
template <typename Work>
int InChild(Work work, std::optional<uid_t> uid = std::nullopt)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (uid && (::setgid(*uid) != 0 || ::setuid(*uid) != 0))
            ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StoreFaults, AReadOnlyFolderIsNamed)
{
    StoreTempDir dir;
    const std::string existing = dir.file("existing.sqlite");
    ASSERT_TRUE(RecordAt(existing, Sized(3)).ok());
    ::chmod(dir.path.c_str(), 0555);
    ::chmod(existing.c_str(), 0444);
    const bool root = ::geteuid() == 0;
    for (const std::string& path : {existing, dir.file("new.sqlite")}) {
        // Root writes through permissions: the attempt is made as nobody.
        const int kind = InChild([&] {
            const auto recorded = RecordAt(path, Sized(3));
            return recorded.ok() ? 0 : 10 + int(recorded.error().kind);
        }, root ? std::optional(Nobody) : std::nullopt);
        EXPECT_TRUE(kind == 10 + int(StoreFailure::ReadOnly) || kind == 10 + int(StoreFailure::CannotOpen))
            << path << ": " << kind;
    }
    ::chmod(dir.path.c_str(), 0700);
    EXPECT_EQ(CheckWholeRuns(existing), 1u);
}

TEST(StoreFaults, AFullDiskIsNamedAndTheStoreStaysWhole)
{
    StoreTempDir dir;
    const std::string mountPoint = dir.file("small");
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "no small tmpfs here (mounting needs root): the full disk is not tested";
    struct Unmount {
        std::string point;
        ~Unmount() { ::umount2(point.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string path = mountPoint + "/korvel.sqlite";
    ASSERT_TRUE(RecordAt(path, Sized(50)).ok());
    const auto recorded = RecordAt(path, Sized(20000, 1));
    ASSERT_FALSE(recorded.ok());
    EXPECT_EQ(recorded.error().kind, StoreFailure::Full) << recorded.error().cause;
    EXPECT_EQ(CheckWholeRuns(path), 1u);
}

// A database address is never taken for a file name (which made a folder named "postgresql:"):
// the file store refuses it, the store opener connects to it, and neither repeats its password.
TEST(StoreFaults, ADatabaseAddressIsNoFile)
{
    StoreTempDir dir;
    const std::string uri = "postgresql://user:secret@127.0.0.1:1/db";
    const auto asFile = store::SqliteStore::Open(uri, "3.8");
    ASSERT_FALSE(asFile.ok());
    EXPECT_EQ(asFile.error().kind, StoreFailure::CannotOpen);
    EXPECT_EQ(asFile.error().cause.find("secret"), std::string::npos);
    const auto recorded = RecordAt(uri, Sized(3));
    ASSERT_FALSE(recorded.ok());
    EXPECT_EQ(recorded.error().cause.find("secret"), std::string::npos);
    EXPECT_FALSE(fs::exists("postgresql:"));
}

TEST(StoreFaults, ATruncatedFileIsCorrupt)
{
    StoreTempDir dir;
    const std::string path = dir.file();
    ASSERT_TRUE(RecordAt(path, Sized(5000)).ok());
    fs::resize_file(path, fs::file_size(path) / 2);
    auto history = OpenStore(path, "3.8");
    if (!history.ok()) {
        EXPECT_EQ(history.error().kind, StoreFailure::Corrupt);
        return;
    }
    const auto products = ProductsOf(*history.value(), Host, 1);
    const auto recorded = history.value()->record(Sized(5000, 1));
    ASSERT_FALSE(products.ok() && recorded.ok());
    EXPECT_EQ((products.ok() ? recorded.error() : products.error()).kind, StoreFailure::Corrupt);
}

TEST(StoreFaults, RefusedFilesAreNeverModified)
{
    StoreTempDir dir;
    const std::string newer = dir.file("newer.sqlite");
    ASSERT_TRUE(RecordAt(newer, Sized(3)).ok());
    Sql(newer, "PRAGMA user_version = 99");
    const std::string foreign = dir.file("foreign.sqlite");
    Sql(foreign, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')");
    const std::string text = dir.file("notes.txt");
    std::ofstream(text) << std::string(4096, 'x');
    const std::pair<std::string, StoreFailure> cases[] = {
        {newer, StoreFailure::NewerVersion}, {foreign, StoreFailure::NotAStore}, {text, StoreFailure::NotAStore}};
    for (const auto& [path, kind] : cases) {
        const std::string before = Bytes(path);
        const auto recorded = RecordAt(path, Sized(3));
        ASSERT_FALSE(recorded.ok()) << path;
        EXPECT_EQ(recorded.error().kind, kind) << path;
        EXPECT_FALSE(recorded.error().cause.empty());
        EXPECT_EQ(Bytes(path), before) << path;
    }
}

TEST(StoreFaults, AProcessKilledWhileRecordingLeavesWholeRuns)
{
    StoreTempDir dir;
    const std::string path = dir.file();
    ASSERT_TRUE(RecordAt(path, Sized(10)).ok());
    for (const int waitMs : {150, 400, 900}) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int variant = 0;; ++variant)
                (void)RecordAt(path, Sized(20000, variant));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_GE(CheckWholeRuns(path), 1u);
    }
    Sql(path, "PRAGMA integrity_check");
}

TEST(StoreFaults, TwoWritersAtOnceBothSucceed)
{
    StoreTempDir dir;
    const std::string path = dir.file();
    ASSERT_TRUE(RecordAt(path, Sized(1)).ok());
    // Both writers are forked from this thread before either is waited for: a fork from a second
    // thread could copy a lock the first held and hang the child.
    auto start = [&](int offset) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0; i < 5; ++i) {
                if (!RecordAt(path, Sized(2000, offset + i)).ok())
                    ::_exit(1);
            }
            ::_exit(0);
        }
        return child;
    };
    const pid_t writers[] = {start(0), start(100)};
    for (const pid_t writer : writers) {
        int status = -1;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(CheckWholeRuns(path), 11u);
}

// A damaged run is the history's fault, reported as such by every reading of it; the earlier run
// still reads.
TEST(StoreFaults, ADamagedRunIsReportedNotFatal)
{
    for (const RunDamage& damage : RunDamages) {
        StoreTempDir dir;
        const std::string path = dir.file();
        ASSERT_TRUE(RecordAt(path, Sized(5)).ok());
        ASSERT_TRUE(RecordAt(path, Sized(5, 1)).ok());
        Sql(path, damage.sqlite);
        auto history = OpenStore(path, "3.8");
        ASSERT_TRUE(history.ok()) << damage.name;
        const auto changes = history.value()->changes(Host);
        ASSERT_FALSE(changes.ok()) << damage.name;
        EXPECT_EQ(changes.error().kind, StoreFailure::Corrupt) << damage.name;
        const auto products = ProductsOf(*history.value(), Host, 2);
        ASSERT_FALSE(products.ok()) << damage.name;
        EXPECT_EQ(products.error().kind, StoreFailure::Corrupt) << damage.name;
        EXPECT_TRUE(ProductsOf(*history.value(), Host, 1).ok()) << damage.name;
    }
}

}  // namespace
}  // namespace korvel::test
